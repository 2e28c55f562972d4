#pragma once
#include <string>

#include "content/tracks/TrackPlan.h"
#include "engine/math/Vector3.h"

namespace content {

// A rectangle of flat pavement in plan view.
struct PlanRect {
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;

    bool Contains(float x, float z, float margin = 0.0f) const {
        return x >= minX - margin && x <= maxX + margin && z >= minZ - margin && z <= maxZ + margin;
    }
    // Plan-view distance from the rectangle's edge (0 inside).
    float DistanceTo(float x, float z) const;
    eng::Vector3 centre() const { return {(minX + maxX) * 0.5f, 0.0f, (minZ + maxZ) * 0.5f}; }
};

// Every test piece runs along +z from its foot, centred on its lane at x.
struct SlopePlan {
    float x = -75.0f, footZ = 110.0f;
    float degrees = 10.0f;  // both faces
    float rise = 4.5f;
    float topLength = 14.0f;
    float width = 16.0f;
};

// A tabletop: a take-off, a flat table a short jump lands on, and a landing slope that a truck
// clearing the table meets at about the angle it comes down.
struct JumpPlan {
    float x = -110.0f, footZ = 100.0f;
    float takeoffLength = 12.0f, height = 2.8f;
    float tableLength = 10.0f;
    float landingLength = 22.0f;
    float width = 10.0f;
};

// A lone kicker onto the flat.
struct KickerPlan {
    float x = -145.0f, footZ = 100.0f;
    float length = 8.0f, height = 1.5f, width = 8.0f;
};

// A lane of washboard ripples, then big whoops.
struct BumpsPlan {
    float x = -40.0f, fromZ = 90.0f;
    int ripples = 14;
    float rippleHeight = 0.12f, rippleSpacing = 2.0f;
    int whoops = 10;
    float whoopHeight = 0.4f, whoopSpacing = 6.0f;
    float width = 12.0f;
};

// The crash wall across the top of the yard.
struct WallPlan {
    float centreX = -95.0f, z = 285.0f;
    float length = 110.0f, height = 2.6f, thickness = 1.2f;
};

// The Proving Ground: a test site for the trucks. A long drag strip for the 0-200 runs, a yard of
// pavement beside it with the skid pad and the test pieces, a loop road round it all with banked
// ends and a flat handling section, and open desert between. Pavement tops are at y = 0.
struct ProvingGroundPlan {
    std::string sceneName = "Proving Ground";
    PlanRect strip{-15.0f, 15.0f, -40.0f, 1100.0f};  // start line at z = 0, heading +z
    PlanRect yard{-230.0f, -15.0f, -40.0f, 300.0f};
    float startLineZ = 0.0f;
    eng::Vector3 spawn{0.0f, 0.3f, -10.0f};  // heading +z on the strip
    eng::Vector3 skidpadCentre{-180.0f, 0.0f, 35.0f};
    float skidpadRadius = 40.0f;
    SlopePlan slope;
    JumpPlan jump;
    KickerPlan kicker;
    BumpsPlan bumps;
    WallPlan wall;
    // The loop road; corners with z inside [flatFromZ, flatToZ] are left level.
    TrackPlan loop;
    float flatFromZ = 250.0f, flatToZ = 880.0f;
    // Where the hinge-joint trucks start, heading +z down the open lane towards the bump lane.
    eng::Vector3 hingeBay{-40.0f, 0.3f, 30.0f};
    float flattenMargin = 45.0f;  // the land eases from the pavement level to its own over this
    int props = 260;
    uint32_t seed = 1101;

    static ProvingGroundPlan Default();
};

}  // namespace content
