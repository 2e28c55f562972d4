#pragma once
#include <vector>

#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/scene/ProvingGroundPlan.h"
#include "engine/math/Vector2.h"

namespace content {

// A test piece: the solid that is also its collider, so a wheel meets what is drawn, and the paint
// on it, lifted clear of the surface and left out of the collider so it is no step to a tyre.
struct Piece {
    MeshData solid;
    MeshData paint;
};

// The pavement and test pieces of the Proving Ground as vertex data in world coordinates, with the
// pavement's top at y = 0.
struct ProvingGroundPieces {
    static constexpr float kStripChunk = 100.0f;  // the strip is cut in lengths this long for culling

    // The drag strip: asphalt with edge lines, a dashed centre line, a chequered start line and a
    // white bar every 100 m.
    static std::vector<MeshData> Strip(const ProvingGroundPlan& plan, const Palette& palette);
    // The yard's concrete slabs with the skid pad's rings and an arrow before each test lane.
    static MeshData Yard(const ProvingGroundPlan& plan);
    static Piece Slope(const SlopePlan& slope);
    static Piece Jump(const JumpPlan& jump);
    static Piece Kicker(const KickerPlan& kicker);
    static MeshData Bumps(const BumpsPlan& bumps);
    static MeshData Wall(const WallPlan& wall);
    // The site's office by the start: two floors, a glass band, a board on the roof whose face (-z)
    // stands kSignHeight up and kSignFace in front of the origin.
    static MeshData ControlTower();
    static constexpr float kSignHeight = 10.4f;
    static constexpr float kSignFace = 0.2f;
    // A floodlight mast, its lamps facing -z.
    static MeshData LightMast(float height);
    // A yellow board on a post, its face (-z) kBoardFace in front of its origin, kBoardHeight up.
    static MeshData DistanceBoard();
    static constexpr float kBoardHeight = 3.0f;
    static constexpr float kBoardFace = 0.09f;

    // Where the slope's faces start and end along z: foot, top of the climb, end of the top, far foot.
    static float SlopeRun(const SlopePlan& slope);
    // A solid standing on y = 0 across x (centre, width) whose side view is the outline (z, y),
    // given from one end to the other; an end above the ground gets a vertical face.
    static void AddProfile(MeshData& m, float x, float width, const std::vector<eng::Vector2>& outline,
                           eng::Color top, eng::Color side);
};

}  // namespace content
