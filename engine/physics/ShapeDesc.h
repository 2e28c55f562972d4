#pragma once
#include <memory>

#include "engine/math/Vector3.h"

namespace eng {

struct TriangleMesh;
struct TerrainData;

// What a collider asks the physics world to build, in the collider's local frame (before scale).
struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, Mesh, ConvexMesh, Terrain };
    Kind kind = Kind::None;
    Vector3 center;       // offset of the shape in the collider's frame
    Vector3 size;         // box: full size
    float radius = 0.0f;  // sphere, capsule
    float height = 0.0f;  // capsule: total height including both caps
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const TriangleMesh> mesh;
    std::shared_ptr<const TerrainData> terrain;
};

}  // namespace eng
