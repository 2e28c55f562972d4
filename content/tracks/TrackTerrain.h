#pragma once
#include "content/kit/Palette.h"
#include "content/kit/TerrainData.h"
#include "content/tracks/RoadIndex.h"
#include "content/tracks/TrackLayout.h"

namespace content {

// Shapes the land round a track: its own hills far from the road, rising to a rim at the edge of
// the map, eased down to lie just under the road along it (so the road never sinks into a hill),
// and painted with texture layers: the road's surface under it, dirt (or gravel) on the shoulders,
// gravel traps outside the sharp bends where the plan has them, the theme's sand, grass or mud
// elsewhere. Painted for the eye in the shoulder's colour under the road too (the road is drawn
// over it, and a cell's edge showing past the road's edge must not look like road), fading into
// the land beyond. Marks the road samples that end up high above the ground as bridges.
class TrackTerrain {
public:
    static constexpr float kUnderRoad = 0.25f;   // how far the ground sits below the road surface
    static constexpr float kMargin = 170.0f;     // land beyond the road's extent
    static constexpr int kMaxCells = 110;        // per side

    static constexpr float kShoulderFade = 14.0f;  // the shoulder's paint fades into the land over this

    static TerrainData Build(TrackLayout& layout, const RoadIndex& roads, const Palette& palette);
    // What the ground along the road's edges is made of.
    static SurfaceLayer ShoulderLayer(const TrackPlan& plan);
    // Width of the gravel trap on the side of the road a point lies (0 for none).
    static float RunOff(const TrackLayout& layout, const RoadIndex::Hit& h);

private:
    static float FarHeight(const TrackLayout& layout, const std::vector<int>& coarse, float x, float z,
                           const TerrainData& t);
};

}  // namespace content
