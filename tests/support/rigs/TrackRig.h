#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/rigs/WheelTruckRig.h"

namespace eng {
class GameObject;
struct TriangleMesh;
}  // namespace eng

namespace test::rigs {

// A stand-in race track for measuring the physics: a rolling triangle-mesh ground, static boxes
// scattered around it, trigger gates where the trucks drive, and a grid of wheel-collider trucks.
struct TrackRigPlan {
    int trucks = 8;
    float truckSpacing = 9.0f;  // metres between grid neighbours (the bench's 12 m circles overlap at 9)
    int gridCells = 100;        // cells per side; two triangles each (100 gives 20,000)
    float size = 400.0f;        // metres per side
    float bumpHeight = 0.3f;
    int boxes = 50;
    int triggers = 20;
    uint32_t seed = 1;
};

struct TrackRig {
    eng::GameObject* track = nullptr;
    std::vector<eng::GameObject*> boxes;
    std::vector<eng::GameObject*> gates;
    std::vector<WheelTruck> trucks;
};

// A square grid mesh centred on the origin with smooth bumps; y = height at (x, z).
std::shared_ptr<eng::TriangleMesh> MakeRollingGround(int cells, float size, float bumpHeight);
float RollingGroundHeight(float x, float z, float bumpHeight);

TrackRig BuildTrackRig(const TrackRigPlan& plan = {});

}  // namespace test::rigs
