#pragma once
#include <vector>

#include "content/geometry/ClosedSpline.h"
#include "engine/core/Behaviour.h"

namespace content {

// Flies its object (a camera) round a closed path of key points, looking at a second path of
// targets, one lap every `lapSeconds`, starting at the first key.
class Flyover : public eng::Behaviour {
public:
    float lapSeconds = 40.0f;

    void SetPath(std::vector<eng::Vector3> eyes, std::vector<eng::Vector3> targets);
    // Where the camera is `seconds` into the flight.
    void PoseAt(float seconds, eng::Vector3& eye, eng::Vector3& target) const;
    void Start() override;
    void LateUpdate() override;

private:
    void Apply();
    ClosedSpline eyes_, targets_;
    float elapsed_ = 0.0f;
};

}  // namespace content
