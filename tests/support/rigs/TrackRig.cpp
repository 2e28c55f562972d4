/*
 * Builds a repeatable driving scene: a bumpy mesh ground, a ring of boxes, a centred grid of
 * trucks and a circle of trigger gates. One height formula ties it together, since the mesh
 * samples it at its vertices and everything else is placed by it, with no query against the mesh.
 * A single seeded generator serves the boxes first and the truck headings second, so changing the
 * number of boxes also changes the headings.
 */
#include "tests/support/rigs/TrackRig.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"

namespace test::rigs {

using namespace eng;

// Stays within plus or minus bumpHeight and is zero along x = 0, whatever z is.
float RollingGroundHeight(float x, float z, float bumpHeight) {
    return bumpHeight * std::sin(x / 15.0f) * std::cos(z / 20.0f);
}

// Needs at least one cell, because the step divides by cells. Vertices go row by row along z,
// which the index arithmetic below relies on.
std::shared_ptr<TriangleMesh> MakeRollingGround(int cells, float size, float bumpHeight) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->name = "RollingGround";
    const int n = cells + 1;
    const float step = size / static_cast<float>(cells);
    const float half = size * 0.5f;
    mesh->vertices.reserve(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float px = -half + static_cast<float>(x) * step;
            const float pz = -half + static_cast<float>(z) * step;
            mesh->vertices.push_back({px, RollingGroundHeight(px, pz, bumpHeight), pz});
        }
    mesh->indices.reserve(static_cast<size_t>(cells) * static_cast<size_t>(cells) * 6);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const auto i = static_cast<uint32_t>(z * n + x);
            const auto row = static_cast<uint32_t>(n);
            // Both triangles wind so that their normals point up (+y). With 2 cells a row holds 3
            // vertices, and the first cell gives (0, 3, 1) and (1, 3, 4).
            mesh->AddTriangle(i, i + row, i + 1);
            mesh->AddTriangle(i + 1, i + row, i + row + 1);
        }
    return mesh;
}

TrackRig BuildTrackRig(const TrackRigPlan& plan) {
    TrackRig rig;
    RandomGenerator random(plan.seed);
    rig.track = GameObject::Create("Track");
    rig.track->SetLayer(LayerMask::Ground);
    rig.track->AddComponent<MeshCollider>()->SetSharedMesh(
        MakeRollingGround(plan.gridCells, plan.size, plan.bumpHeight));

    // Obstacles in a ring outside the trucks' area.
    for (int i = 0; i < plan.boxes; ++i) {
        const float angle = random.Range(0.0f, 2.0f * Mathf::PI);
        // At the default size of 400 this is 120 to 180 m, inside the mesh edge at 200.
        const float radius = random.Range(0.3f, 0.45f) * plan.size;
        const Vector3 size{random.Range(1.0f, 4.0f), random.Range(1.0f, 3.0f), random.Range(1.0f, 4.0f)};
        const float x = std::cos(angle) * radius, z = std::sin(angle) * radius;
        GameObject* box = GameObject::Create("Obstacle" + std::to_string(i));
        box->SetLayer(LayerMask::Ground);
        box->transform().SetPosition({x, RollingGroundHeight(x, z, plan.bumpHeight) + size.y * 0.5f, z});
        box->AddComponent<BoxCollider>()->SetSize(size);
        rig.boxes.push_back(box);
    }

    // Trucks on a square grid around the centre, each gate a trigger across a truck's path.
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(plan.trucks)))));
    // Eight trucks give side 3, so columns sit at -9, 0 and 9 m and the last row holds two.
    const float spacing = plan.truckSpacing;
    for (int i = 0; i < plan.trucks; ++i) {
        const float x = (static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1)) * spacing;
        const float z = (static_cast<float>(i / side) - 0.5f * static_cast<float>(side - 1)) * spacing;
        WheelTruckPlan truck;
        truck.name = "Truck" + std::to_string(i);
        truck.position = {x, RollingGroundHeight(x, z, plan.bumpHeight) + 0.45f, z};
        truck.yaw = random.Range(0.0f, 360.0f);
        rig.trucks.push_back(BuildWheelTruck(truck));
    }
    for (int i = 0; i < plan.triggers; ++i) {
        const float angle =
            2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(std::max(1, plan.triggers));
        // Three per side at 9 m gives 13.5 + 6 = 19.5 m, beyond the corner trucks at about 12.7.
        const float radius = 0.5f * static_cast<float>(side) * spacing + 6.0f;
        const float x = std::cos(angle) * radius, z = std::sin(angle) * radius;
        GameObject* gate = GameObject::Create("Gate" + std::to_string(i));
        // The negated angle turns the gate's thin x side along the radius, leaving its 12 m side
        // along the circle.
        gate->transform().SetPositionAndRotation({x, RollingGroundHeight(x, z, plan.bumpHeight) + 1.5f, z},
                                                 Quaternion::Euler(0.0f, -angle * Mathf::Rad2Deg, 0.0f));
        auto* trigger = gate->AddComponent<BoxCollider>();
        trigger->SetSize({1.0f, 3.0f, 12.0f});
        trigger->SetIsTrigger(true);
        rig.gates.push_back(gate);
    }
    return rig;
}

}  // namespace test::rigs
