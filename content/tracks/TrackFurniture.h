#pragma once
#include "content/geometry/MeshData.h"

namespace content {

// The built pieces that stand across or on a track, each in its own local frame (x across the
// road, y up, z along it): the finish arch, gate frames, the gate course's neon gate, ramps.
struct TrackFurniture {
    // Pillars at +-(span / 2) with a chequered beam `height` up.
    static MeshData FinishArch(float span, float height);
    // A lighter frame in one colour (time gates teal, speed traps orange).
    static MeshData GateFrame(float span, float height, eng::Color color);
    // The ring of tubes of a gate-course gate, about 7 m across.
    static MeshData NeonPipes(float radius, eng::Color color);
    // The base of a neon gate, which holds its lights.
    static MeshData GateBase(float radius);
    // A kicker ramp with yellow and black chevrons on its slope.
    static MeshData Ramp(float width, float length, float height);
    // A roadside marker board (the brake zones' 100-50 boards).
    static MeshData MarkerBoard(eng::Color color);
};

}  // namespace content
