#pragma once
#include <cstdint>

#include "content/geometry/MeshData.h"

namespace eng {
class RandomGenerator;
}

namespace content {

// Low-poly building blocks for every content builder. Each returns a fresh mesh at the origin.
struct MeshShapes {
    // Axis-aligned box centred on `center`.
    static MeshData Box(eng::Vector3 center, eng::Vector3 size, eng::Color color);
    // A six-sided block whose top face may be smaller or shifted: bottom face centred on
    // `bottom` with x/z extents `bottomSize`, top face likewise (cabs, hoods, raked screens).
    static MeshData Slab(eng::Vector3 bottom, eng::Vector2 bottomSize, eng::Vector3 top, eng::Vector2 topSize,
                         eng::Color color);
    // A bar of square section from a to b (frames, roll bars, suspension arms).
    static MeshData Bar(eng::Vector3 a, eng::Vector3 b, float thickness, eng::Color color);
    // A many-sided column standing on y = 0 (mesas, cacti, tyres in a stack, posts).
    static MeshData Prism(float bottomRadius, float topRadius, float height, int sides, eng::Color color,
                          bool capTop = true, float twistDegrees = 0.0f);
    // A cylinder along the X axis, centred on the origin (axles, exhausts, rims).
    static MeshData CylinderX(float radius, float length, int sides, eng::Color color);
    // A ramp rising along +Z from 0 to `height` over `length`, with a vertical drop at the end.
    static MeshData Wedge(float width, float length, float height, eng::Color color);
    // A ramp up and down again (a mound), symmetric about z = 0.
    static MeshData Mound(float width, float length, float height, float topLength, eng::Color color);
    // A lumpy boulder about `radius` in size, shaped by the generator.
    static MeshData Rock(float radius, eng::Color color, eng::RandomGenerator& rng);
    // A low-poly ball (lamps, heads, knobs).
    static MeshData Ball(float radius, int segments, eng::Color color);
    // A big treaded tyre along the X axis. Slots: 0 rubber, 1 rim face, 2 rim hub and spokes.
    static MeshData Tyre(float radius, float width, float treadDepth, int segments, int spokes,
                         eng::Color rubber, eng::Color rim, eng::Color hub);
};

}  // namespace content
