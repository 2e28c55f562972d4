#include "content/scene/ProvingGroundPlan.h"

#include <algorithm>
#include <cmath>

#include "content/tracks/RoundedPolygon.h"

namespace content {

float PlanRect::DistanceTo(float x, float z) const {
    float dx = std::max({minX - x, 0.0f, x - maxX});
    float dz = std::max({minZ - z, 0.0f, z - maxZ});
    return std::sqrt(dx * dx + dz * dz);
}

ProvingGroundPlan ProvingGroundPlan::Default() {
    ProvingGroundPlan p;
    TrackPlan& t = p.loop;
    t.sceneName = p.sceneName;
    t.title = "Proving Ground";
    // Round the site anticlockwise: four wide banked corners, and on the west side a zig-zag of
    // tight level ones for the handling runs.
    t.controlPoints = RoundedPolygon()
                          .Add(110, -140, 0, 120)
                          .Add(110, 1210, 0, 120)
                          .Add(-330, 1210, 0, 120)
                          .Add(-330, 820, 0, 50)
                          .Add(-440, 700, 0, 45)
                          .Add(-360, 560, 0, 40)
                          .Add(-440, 420, 0, 45)
                          .Add(-330, 300, 0, 50)
                          .Add(-330, -140, 0, 120)
                          .ControlPoints();
    t.roadWidth = 14.0f;
    t.roadSurface = SurfaceLayer::Asphalt;
    t.theme = TrackTheme::Desert;
    t.maxBankDegrees = 24.0f;  // the wide corners get about half of it
    t.gridSlots = 0;
    t.hilliness = 0.35f;
    t.props = 0;
    t.seed = p.seed;
    return p;
}

}  // namespace content
