#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/Skidmark.h"
#include "game/vehicles/SurfaceManager.h"
#include "game/vehicles/Wheels.h"
#include "tests/support/EngineTest.h"
#include "tests/support/rigs/GroundRig.h"
#include "tests/support/rigs/WheelTruckRig.h"

namespace vehicletest {

// Five grounds the tests drive on: as terrain layers 0..4 and as friction materials of the same names.
struct TestGround {
    const char* name;
    game::SurfaceType type;
    bool marks;
    bool penalty;
};
inline constexpr std::array<TestGround, 5> kTestGrounds{{
    {"Asphalt", game::SurfaceType::OnRoad, true, false},
    {"Dirt", game::SurfaceType::OffRoad, true, false},
    {"Sand", game::SurfaceType::OffRoad, true, false},
    {"Grass", game::SurfaceType::OffRoad, false, true},
    {"Mud", game::SurfaceType::OffRoad, true, false},
}};

// A headless scene with a terrain painted in bands (layer k from x = 40k to 40k + 40), a surface
// table covering its layers and the same grounds as friction materials, and a skid-mark mesh.
class SurfaceFixture : public test::EngineTest {
protected:
    static constexpr float kBand = 40.0f;

    SurfaceFixture() {
        eng::Log::SetQuiet(true);
        for (const TestGround& g : kTestGrounds) {
            std::string name = g.name;
            eng::Resources::RegisterTemplate("TestPuffs/" + name, [name] {
                eng::GameObject* go = eng::GameObject::Create("Puff" + name);
                auto* ps = go->AddComponent<eng::ParticleSystem>();
                ps->playOnAwake = false;
                ps->rateOverTime = 0.0f;
                return go;
            });
            materials[&g - kTestGrounds.data()] = std::make_shared<eng::PhysicMaterial>(name);
            clips[&g - kTestGrounds.data()] =
                eng::AudioClip::Create("Skid" + name, std::vector<float>(4410, 0.1f), 1, 44100);
        }
    }
    ~SurfaceFixture() override { eng::Log::SetQuiet(false); }

    // The terrain: 200 x 200 m, flat at height 0, one texture-weight cell per band across x.
    static eng::TerrainCollider* BuildTerrain() {
        auto data = std::make_shared<eng::TerrainData>();
        data->SetResolution(17, 0.0f);
        data->size = {kBand * 5.0f, 10.0f, kBand * 5.0f};
        data->SetAlphamapSize(5, 2, 5);
        for (int x = 0; x < 5; ++x)
            for (int z = 0; z < 2; ++z) data->SetAlphamapWeight(x, z, x, 1.0f);
        eng::GameObject* go = eng::GameObject::Create("Terrain");
        go->SetLayer(eng::LayerMask::Ground);
        auto* t = go->AddComponent<eng::TerrainCollider>();
        t->SetTerrainData(data);
        return t;
    }

    game::SurfaceManager* BuildManager() const {
        auto* m = eng::GameObject::Create("SurfaceManager")->AddComponent<game::SurfaceManager>();
        for (size_t i = 0; i < kTestGrounds.size(); ++i) {
            const TestGround& g = kTestGrounds[i];
            game::TerrainSurface t;
            t.surfaceName = std::string("Terrain ") + g.name;
            t.surfaceType = g.type;
            t.texture = static_cast<int>(i);
            t.skidParticle = eng::Resources::Load(std::string("TestPuffs/") + g.name);
            t.skidSound = clips[i];
            t.allowSkidmark = g.marks;
            t.isPenaltySurface = g.penalty;
            m->terrainSurfaceTypes.push_back(t);
            game::PhysicMaterialSurface p;
            p.surfaceName = std::string("Material ") + g.name;
            p.surfaceType = g.type;
            p.physicMaterial = materials[i];
            p.skidParticle = t.skidParticle;
            p.skidSound = clips[i];
            p.allowSkidmark = g.marks;
            p.isPenaltySurface = g.penalty;
            m->physicMaterialSurface.push_back(p);
        }
        return m;
    }

    static game::Skidmark* BuildSkidmarks() {
        return eng::GameObject::Create("Skidmarks")->AddComponent<game::Skidmark>();
    }

    // A slab of ground with friction material `material`, its top at 0, centred on `centre`.
    static eng::GameObject* BuildSlab(eng::Vector3 centre, std::shared_ptr<eng::PhysicMaterial> material) {
        eng::GameObject* g = test::rigs::BuildFlatGround(30.0f, 60.0f, 0.0f, std::move(material));
        g->transform().SetPosition(g->transform().position() + centre);
        return g;
    }

    // A four-wheel body with a Wheels and a skid sound on each wheel; nothing drives it, so only the
    // off-road rule or the test sets shouldEmit.
    static test::rigs::WheelTruck BuildRig(eng::Vector3 at, float yaw = 0.0f) {
        test::rigs::WheelTruckPlan plan;
        plan.position = at + eng::Vector3{0.0f, 0.45f, 0.0f};
        plan.yaw = yaw;
        test::rigs::WheelTruck rig = test::rigs::BuildWheelTruck(plan);
        for (eng::WheelCollider* w : rig.wheels) {
            w->gameObject().AddComponent<eng::AudioSource>();
            w->gameObject().AddComponent<game::Wheels>();
        }
        return rig;
    }
    static game::Wheels& WheelsOf(const test::rigs::WheelTruck& rig, int i) {
        return *rig.wheels[static_cast<size_t>(i)]->GetComponent<game::Wheels>();
    }
    // Centre of terrain band `layer`, well inside it.
    static eng::Vector3 BandCentre(int layer) {
        return {kBand * (static_cast<float>(layer) + 0.5f), 0.0f, 60.0f};
    }

    std::array<std::shared_ptr<eng::PhysicMaterial>, 5> materials;
    std::array<std::shared_ptr<eng::AudioClip>, 5> clips;
};

}  // namespace vehicletest
