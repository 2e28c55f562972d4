// What the wheels' feel for the ground adds to a frame: eight trucks sliding sideways on tarmac, every
// wheel reporting its slip, finding its surface, throwing smoke and laying marks into a mark mesh that
// is already full (every new section overwrites the oldest), and the mesh's once-a-frame update. The
// rest of the frame (physics, drives) runs outside the timed part. The figure to watch is the time
// per iteration: one frame's added cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/kit/ContentMaterials.h"
#include "content/kit/SurfaceLayer.h"
#include "content/surfaces/SceneSurfaces.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/Skidmark.h"
#include "game/vehicles/Wheels.h"
#include "tests/support/rigs/GroundRig.h"

namespace {

using namespace eng;

// Pushes every truck sideways at a drift's pace, turning the push round now and then so that they
// stay near where they started.
struct SlideDriver : Behaviour {
    std::vector<Ref<Rigidbody>> bodies;
    int steps = 0;
    void FixedUpdate() override {
        const float side = (steps++ / 100) % 2 == 0 ? 9.0f : -9.0f;
        for (const Ref<Rigidbody>& ref : bodies)
            if (Rigidbody* b = ref.get()) {
                const Transform& t = b->transform();
                b->SetVelocity(t.right() * side + t.forward() * 4.0f + Vector3{0.0f, b->velocity().y, 0.0f});
            }
    }
};

void BM_EightTrucksDriftingWithTheMarkMeshFull(benchmark::State& state) {
    Log::SetQuiet(true);
    content::RegisterScenes();
    constexpr int kTrucks = 8;
    Engine engine;
    std::vector<game::Wheels*> wheels;
    game::Skidmark* marks = nullptr;
    engine.LoadSceneNow("Skidpad", [&](Scene&) {
        test::rigs::BuildFlatGround(2000.0f, 2000.0f, 0.0f,
                                    content::ContentMaterials::Surface(content::SurfaceLayer::Asphalt));
        content::SceneSurfaces::Build(nullptr);
        auto* driver = GameObject::Create("Driver")->AddComponent<SlideDriver>();
        for (int i = 0; i < kTrucks; ++i) {
            const GameObject* original = Resources::Load("PlayerVehicles/Buggy" + std::to_string(i % 6));
            GameObject* truck =
                Instantiate(*original, Vector3{i * 40.0f - 140.0f, 0.3f, 0.0f}, Quaternion::identity());
            truck->GetComponent<game::CarDrive>()->externallyControlled = true;
            driver->bodies.emplace_back(truck->GetComponent<Rigidbody>());
        }
    });
    engine.RunFrames(60, 0.02);
    GameObject::FindObjectsOfType(wheels);
    marks = GameObject::FindObjectOfType<game::Skidmark>();
    // Full: a whole ring of sections, far off, already on the mesh.
    int last = -1;
    for (int i = 0; i < game::Skidmark::MAX_MARKS; ++i)
        last = marks->AddSkidMark({0.0f, 0.0f, 5000.0f + 1.5f * i}, Vector3::up(), 0.5f, last);
    engine.RunFrames(1, 0.02);
    // From here the engine leaves them be; the loop below does their frame's work itself.
    for (game::Wheels* w : wheels) w->SetEnabled(false);
    marks->SetEnabled(false);

    int laid = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Frame(0.02);
        const int before = marks->markIndex;
        state.ResumeTiming();
        for (game::Wheels* w : wheels) w->ReportSlip(0.4f, 0.25f);
        for (game::Wheels* w : wheels) w->Update();
        marks->LateUpdate();
        state.PauseTiming();
        laid += (marks->markIndex - before + game::Skidmark::MAX_MARKS) % game::Skidmark::MAX_MARKS;
        state.ResumeTiming();
    }
    state.counters["wheels"] = static_cast<double>(wheels.size());
    state.counters["sections_per_frame"] =
        benchmark::Counter(static_cast<double>(laid), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EightTrucksDriftingWithTheMarkMeshFull)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The ring on its own: one section added and the frame's mesh update, with the ring full.
void BM_AddSkidMarkAndUpdateFullRing(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    game::Skidmark* marks = nullptr;
    engine.LoadSceneNow(
        "Marks", [&](Scene&) { marks = GameObject::Create("Skidmarks")->AddComponent<game::Skidmark>(); });
    engine.RunFrames(1, 0.02);
    int last = -1;
    for (int i = 0; i < game::Skidmark::MAX_MARKS; ++i)
        last = marks->AddSkidMark({0.0f, 0.0f, 1.5f * i}, Vector3::up(), 0.5f, last);
    marks->LateUpdate();
    float z = 1.5f * game::Skidmark::MAX_MARKS;
    for (auto _ : state) {
        last = marks->AddSkidMark({0.0f, 0.0f, z}, Vector3::up(), 0.5f, last);
        z += 1.5f;
        marks->LateUpdate();
    }
}
BENCHMARK(BM_AddSkidMarkAndUpdateFullRing)->Unit(benchmark::kMicrosecond);

}  // namespace
