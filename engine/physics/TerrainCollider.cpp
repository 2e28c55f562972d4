/*
 * Hands shared terrain data to the physics shape and answers which texture layer lies under a
 * world point, by turning that point into the data's local metres.
 */
#include "engine/physics/TerrainCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace eng {

void TerrainCollider::SetTerrainData(std::shared_ptr<const TerrainData> data) {
    data_ = std::move(data);
    MarkShapeDirty();
}

int TerrainCollider::DominantLayerAt(const Vector3& worldPoint) const {
    if (!data_) return 0;
    const Vector3 origin = transform().position();
    const Vector3 s = transform().lossyScale();
    // Undoes the object's scale, ignoring its sign: 20 m from the origin at scale 2 or -2 gives
    // 10. A scale near zero gives 0 instead of a division.
    auto unscale = [](float v, float by) { return std::fabs(by) > 1e-9f ? v / std::fabs(by) : 0.0f; };
    return data_->DominantLayerAt(unscale(worldPoint.x - origin.x, s.x),
                                  unscale(worldPoint.z - origin.z, s.z));
}

ShapeDesc TerrainCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Terrain;
    d.terrain = data_;
    return d;
}

}  // namespace eng
