#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace content {

// A closed centripetal Catmull-Rom curve through control points, measured by arc length so that
// a point can be asked for at a distance along it (distances wrap round the loop).
class ClosedSpline {
public:
    ClosedSpline() = default;
    // At least three distinct points; repeated neighbours are dropped.
    explicit ClosedSpline(std::vector<eng::Vector3> controlPoints, int samplesPerSegment = 48);

    float length() const { return length_; }
    bool valid() const { return length_ > 0.0f; }
    const std::vector<eng::Vector3>& controlPoints() const { return points_; }

    eng::Vector3 PointAt(float distance) const;
    // Unit direction of travel at a distance.
    eng::Vector3 TangentAt(float distance) const;
    // Wraps any distance into 0..length.
    float Wrap(float distance) const;
    // Distance along the curve of the sample nearest to p, looking at the plan view only.
    float NearestDistanceXZ(eng::Vector3 p) const;

private:
    eng::Vector3 Evaluate(int segment, float t) const;

    std::vector<eng::Vector3> points_;
    // Dense polyline with its running length; queries interpolate along it.
    std::vector<eng::Vector3> samples_;
    std::vector<float> distances_;
    float length_ = 0.0f;
};

}  // namespace content
