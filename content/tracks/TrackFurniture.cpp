/*
 * Builds the track's arches, gates, ramps and boards out of boxes, tubes and flat quads. Each
 * method is independent and returns a fresh mesh around a local origin at ground level, so the
 * caller places it with a position and rotation. Painted details are separate faces set slightly
 * proud of the solid behind them, because faces in the same plane would flicker.
 */
#include "content/tracks/TrackFurniture.h"

#include <cmath>

#include "content/geometry/MeshShapes.h"
#include "engine/math/Mathf.h"

namespace content {

using eng::Color;
using eng::Mathf;
using eng::Vector3;

namespace {
const Color kPillar{0.85f, 0.42f, 0.12f, 1.0f};  // the game's orange
const Color kDark{0.10f, 0.10f, 0.11f, 1.0f};
const Color kLight{0.95f, 0.95f, 0.93f, 1.0f};
}  // namespace

MeshData TrackFurniture::FinishArch(float span, float height) {
    MeshData m;
    float hs = span * 0.5f;
    for (int side = -1; side <= 1; side += 2) {
        // The extra 1.6 of height is split between both ends: the pillar sinks 0.8 below the
        // origin, to hide uneven ground, and runs 0.8 up into the beam.
        m.Append(MeshShapes::Box({side * hs, height * 0.5f, 0.0f}, {1.6f, height + 1.6f, 1.6f}, kPillar));
        m.Append(MeshShapes::Box({side * hs, 0.3f, 0.0f}, {2.2f, 0.6f, 2.2f}, kDark));
    }
    // The beam: a dark box with a chequered banner on both faces.
    float beamH = 1.8f;
    m.Append(MeshShapes::Box({0.0f, height + beamH * 0.5f, 0.0f}, {span + 1.6f, beamH, 1.0f}, kDark));
    int cols = static_cast<int>(span / 1.2f);
    // Squares are stretched to fill the span exactly: a span of 17 gives 14 columns about 1.21
    // wide.
    float w = span / cols;
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < cols; ++c) {
            Color col = (row + c) % 2 == 0 ? kLight : kDark;
            float x0 = -hs + c * w, x1 = x0 + w;
            float y0 = height + 0.2f + row * 0.7f, y1 = y0 + 0.7f;
            // Front (-z, facing the oncoming trucks) and back faces.
            m.AddFlatQuad({x0, y0, -0.52f}, {x0, y1, -0.52f}, {x1, y1, -0.52f}, {x1, y0, -0.52f}, col);
            // The corners run in the opposite order to the front's, so this face looks along +z.
            m.AddFlatQuad({x1, y0, 0.52f}, {x1, y1, 0.52f}, {x0, y1, 0.52f}, {x0, y0, 0.52f}, col);
        }
    return m;
}

MeshData TrackFurniture::GateFrame(float span, float height, Color color) {
    MeshData m;
    float hs = span * 0.5f;
    for (int side = -1; side <= 1; side += 2)
        m.Append(MeshShapes::Box({side * hs, height * 0.5f, 0.0f}, {0.7f, height, 0.7f}, color));
    // As wide as the posts' outer faces, with its underside resting on their tops.
    m.Append(MeshShapes::Box({0.0f, height + 0.4f, 0.0f}, {span + 0.7f, 0.8f, 0.6f}, color));
    // A light stripe under the beam reads at a distance.
    m.Append(MeshShapes::Box({0.0f, height - 0.1f, 0.0f}, {span - 0.7f, 0.2f, 0.4f}, kLight));
    return m;
}

MeshData TrackFurniture::NeonPipes(float radius, Color color) {
    MeshData m;
    int segments = 16;
    for (int k = 0; k < segments; ++k) {
        // Half a turn only: the arch starts and ends at y = 0, at x = +-radius, where GateBase
        // puts its blocks.
        float a0 = Mathf::PI * k / segments, a1 = Mathf::PI * (k + 1) / segments;
        Vector3 p0{std::cos(a0) * radius, std::sin(a0) * radius, 0.0f};
        Vector3 p1{std::cos(a1) * radius, std::sin(a1) * radius, 0.0f};
        Vector3 mid = (p0 + p1) * 0.5f;
        // The slight extra length makes neighbouring tubes overlap, closing the gaps at the bends.
        float len = Vector3::Distance(p0, p1) + 0.05f;
        Pose pose;
        pose.position = mid;
        // With an even number of segments no chord points exactly along -x, where the turn from +x
        // would have no single axis.
        pose.rotation = eng::Quaternion::FromToRotation(Vector3::right(), (p1 - p0).normalized());
        m.Append(MeshShapes::CylinderX(0.22f, len, 6, color), pose);
    }
    return m;
}

MeshData TrackFurniture::GateBase(float radius) {
    MeshData m;
    for (int side = -1; side <= 1; side += 2)
        m.Append(MeshShapes::Box({side * radius, 0.2f, 0.0f}, {1.0f, 0.4f, 1.0f}, kDark));
    return m;
}

MeshData TrackFurniture::Ramp(float width, float length, float height) {
    MeshData m = MeshShapes::Wedge(width, length, height, Color{0.55f, 0.52f, 0.48f, 1.0f});
    // Chevrons painted on the slope, lifted a little off it.
    float slope = std::atan2(height, length);
    int bands = 5;
    for (int b = 0; b < bands; ++b) {
        // Each band paints 40% of its fifth of the slope, the first from 3% to 11% of the length.
        float t0 = (b + 0.15f) / bands, t1 = (b + 0.55f) / bands;
        Color c = b % 2 == 0 ? Color{0.95f, 0.78f, 0.1f, 1.0f} : kDark;
        float hw = width * 0.5f - 0.2f;
        auto at = [&](float x, float t) {
            return Vector3{x, height * t + 0.03f * std::cos(slope), length * t - 0.03f * std::sin(slope)};
        };
        m.AddFlatQuad(at(-hw, t0), at(-hw, t1), at(hw, t1), at(hw, t0), c);
    }
    return m;
}

MeshData TrackFurniture::MarkerBoard(Color color) {
    MeshData m;
    m.Append(MeshShapes::Box({0.0f, 0.9f, 0.0f}, {0.15f, 1.8f, 0.15f}, kDark));
    m.Append(MeshShapes::Box({0.0f, 1.9f, 0.0f}, {1.2f, 0.8f, 0.12f}, color));
    // Lies against the board's -z face, which is at -0.06.
    m.Append(MeshShapes::Box({0.0f, 1.9f, -0.07f}, {0.8f, 0.2f, 0.02f}, kLight));
    return m;
}

}  // namespace content
