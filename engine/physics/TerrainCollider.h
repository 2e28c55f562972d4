#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

namespace eng {

// A static heightfield whose corner sits at the object's position (rotation is ignored, as
// terrains are axis aligned). The data also carries the texture-weight grid wheels look up.
class TerrainCollider final : public Collider {
public:
    std::shared_ptr<const TerrainData> terrainData() const { return data_; }
    void SetTerrainData(std::shared_ptr<const TerrainData> data);
    // The dominant texture layer under a world point (see TerrainData::DominantLayerAt).
    int DominantLayerAt(const Vector3& worldPoint) const;
    ShapeDesc Describe() const override;

private:
    std::shared_ptr<const TerrainData> data_;
};

}  // namespace eng
