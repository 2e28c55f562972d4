/*
 * Checks how RaceManager::ConfigureCarManager applies the saved choices to a vehicle: wheel
 * materials, decal colour, nitro effect and on-screen controls. Most tests load a race with a
 * catalogue-filled profile, store choices through profile_, make a truck from its prefab and pass
 * it to the manager themselves. The choices have to be stored before that call, which is where
 * they are applied. The last test makes no such call and relies on the manager's own spawning.
 */
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/catalogue/Catalogue.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/profile/SaveUserData.h"
#include "tests/game/race/ManagerFixture.h"

using game::RaceManager;
using game::SaveUserData;
using Controller = game::VehicleDriveSettings::MobileControllerType;

namespace {

// The player's real truck dressed by the race manager from a profile holding the game's catalogue.
class CarLookTest : public managertest::ManagerFixture {
protected:
    CarLookTest() { content::RegisterScenes(); }
    // The controller type is static, so a value set by one test would otherwise carry over into
    // the next.
    ~CarLookTest() override { game::VehicleDriveSettings::mobileControllerType = Controller::TouchScreen; }

    // With false no profile is created and profile_ stays null, so such a test must not use it.
    RaceManager& LoadWithProfile(bool profile = true) {
        managertest::SceneOptions o;
        if (profile)
            o.first = [this] {
                profile_ = eng::GameObject::Create("SaveUserData")->AddComponent<SaveUserData>();
                content::FillCatalogue(*profile_);
            };
        o.settings = [](RaceManager& m) { m.showStartingGrid = true; };
        RaceManager& m = LoadRace(o);
        RunFrames(1);
        return m;
    }
    // Each call makes a new instance of the prefab, so a test can compare a dressed truck with an
    // untouched one.
    static eng::GameObject& Truck(const char* name = "PlayerVehicles/Buggy0") {
        return *eng::Instantiate(*eng::Resources::Load(name), eng::Vector3{0, 0, 200},
                                 eng::Quaternion::identity());
    }
    // Returns one entry for each child of Wheels, in child order, so the size is the wheel count
    // even where an entry is null.
    static std::vector<eng::MeshRenderer*> WheelRenderers(eng::GameObject& truck) {
        std::vector<eng::MeshRenderer*> out;
        eng::Transform* holder = truck.transform().Find("Wheels");
        for (eng::Transform* wheel : holder->children())
            out.push_back(wheel->gameObject().GetComponentInChildren<eng::MeshRenderer>(true));
        return out;
    }
    SaveUserData* profile_ = nullptr;
};

TEST_F(CarLookTest, TheSavedRimDecalAndNitroDressTheTruck) {
    RaceManager& m = LoadWithProfile();
    profile_->setSelectedRim(2);
    profile_->setSelectedNos(1);
    // A value of 1.5 lies above the usual range on purpose, to show that brightness beyond 1
    // survives.
    profile_->setNosColor(1, 0.5f, 1.0f, 1.5f);
    // The decal colour is stored by truck index, not by decal index. No truck was selected here,
    // so the index is the default 0.
    profile_->setDecalColor(profile_->getSelectedCar(), 0.25f, 1.0f, 1.0f);
    eng::GameObject& truck = Truck();
    m.ConfigureCarManager(truck);

    const auto tyre = eng::Resources::LoadAsset<eng::Material>("TyreMaterials/Buggy0");
    // Ties rim index 2 to the Gold material, so reordering the catalogue's rims changes what this
    // test expects.
    const auto rim = eng::Resources::LoadAsset<eng::Material>("RimMaterials/Gold");
    EXPECT_EQ(m.matArray[0], tyre);
    EXPECT_EQ(m.matArray[1], rim);
    const auto wheels = WheelRenderers(truck);
    ASSERT_EQ(wheels.size(), 4u);
    for (eng::MeshRenderer* r : wheels) {
        ASSERT_NE(r, nullptr);
        // A wheel has three material slots: the tyre first, then the same rim material twice.
        EXPECT_EQ(r->sharedMaterials(), (std::vector<std::shared_ptr<eng::Material>>{tyre, rim, rim}));
    }

    eng::GameObject* body = eng::GameObject::FindWithTag("mycar");
    ASSERT_NE(body, nullptr);
    auto* bodyRenderer =
        truck.transform().Find("Body/BodyMesh")->gameObject().GetComponent<eng::MeshRenderer>();
    // The decal is the second material of the body, so there must be at least two before index 1
    // is read.
    ASSERT_GE(bodyRenderer->sharedMaterials().size(), 2u);
    const eng::Color decal = bodyRenderer->sharedMaterials()[1]->GetColor("_Color");
    const eng::Color want = profile_->getDecalColorInColor(profile_->getSelectedCar());
    EXPECT_NEAR(decal.r, want.r, 1e-4f);
    EXPECT_NEAR(decal.g, want.g, 1e-4f);
    EXPECT_NEAR(decal.b, want.b, 1e-4f);
    // Compared with a newly made truck: a different material object means the colour went into a
    // copy. Tinting the shared material would recolour every truck that uses it.
    EXPECT_NE(bodyRenderer->sharedMaterials()[1], Truck()
                                                      .transform()
                                                      .Find("Body/BodyMesh")
                                                      ->gameObject()
                                                      .GetComponent<eng::MeshRenderer>()
                                                      ->sharedMaterials()[1])
        << "the decal colour is this truck's own";

    ASSERT_TRUE(m.nitroEffect);
    // The effect hangs under the mount with a local offset of almost zero, so it sits at the mount
    // and moves with the truck.
    EXPECT_EQ(m.nitroEffect->transform().parent(), &m.nitroMount->transform());
    EXPECT_EQ(m.nitroMount->name(), "AfterBurner");
    EXPECT_LT(m.nitroEffect->transform().localPosition().magnitude(), 1e-5f);
    std::vector<eng::ParticleSystem*> systems;
    m.nitroEffect->GetComponentsInChildren(systems, true);
    ASSERT_FALSE(systems.empty());
    // Hue 0.5 at full saturation is cyan, so value 1.5 gives (0, 1.5, 1.5). The last argument
    // keeps the channels from being cut to 1.
    const eng::Color nos = eng::Color::HSVToRGB(0.5f, 1.0f, 1.5f, true);
    for (eng::ParticleSystem* p : systems) {
        EXPECT_NEAR(p->startColor.g, nos.g, 1e-4f);
        EXPECT_GT(p->startColor.g, 1.0f) << "over-bright";
        EXPECT_EQ(p->startColor.a, 1.0f);
        // Dressing the truck sets the colour but must not start the effect.
        EXPECT_FALSE(p->isPlaying());
    }
}

TEST_F(CarLookTest, IndexesOutsideTheListsAreClampedOrSkipped) {
    RaceManager& m = LoadWithProfile();
    profile_->setSelectedRim(99);
    profile_->setSelectedNos(99);
    eng::GameObject& truck = Truck();
    m.ConfigureCarManager(truck);
    // The two lists treat index 99 differently: the rim falls back to the last one, while the
    // nitro is left out altogether.
    EXPECT_EQ(m.matArray[1], eng::Resources::LoadAsset<eng::Material>(profile_->rimMaterials.back()));
    EXPECT_FALSE(m.nitroEffect);

    // An empty list has no last entry to fall back to, so the wheel materials must not be touched
    // at all.
    profile_->tyre.resize(0);
    eng::GameObject& bare = Truck();
    const auto before = WheelRenderers(bare)[0]->sharedMaterials();
    m.ConfigureCarManager(bare);
    EXPECT_EQ(WheelRenderers(bare)[0]->sharedMaterials(), before) << "no tyre: the wheel keeps its look";
}

TEST_F(CarLookTest, APartlyBuiltVehicleIsDressedAsFarAsItGoes) {
    RaceManager& m = LoadWithProfile();
    eng::LogCapture log;
    // Has neither a body nor wheels, yet it still becomes the current car; the parts that were not
    // found stay null.
    eng::GameObject* empty = eng::GameObject::Create("Empty");
    m.ConfigureCarManager(*empty);
    EXPECT_EQ(m.currentCar.get(), empty);
    EXPECT_FALSE(m.nitroMount);
    EXPECT_FALSE(m.wheelHolder);

    // Has a Body without a mesh and two wheels instead of four, so neither the decal nor the wheel
    // loop may count on the full layout.
    eng::GameObject* odd = eng::GameObject::Create("Odd");
    eng::GameObject::Create("Body", &odd->transform());
    auto* holder = eng::GameObject::Create("Wheels", &odd->transform());
    for (int i = 0; i < 2; ++i) {
        auto* w = eng::GameObject::Create("Wheel", &holder->transform());
        eng::GameObject::Create("Mesh", &w->transform())->AddComponent<eng::MeshRenderer>();
    }
    m.ConfigureCarManager(*odd);
    // The renderer was added without materials, so the three found on the second wheel come from
    // the dressing.
    EXPECT_EQ(holder->transform()
                  .GetChild(1)
                  ->GetChild(0)
                  ->gameObject()
                  .GetComponent<eng::MeshRenderer>()
                  ->sharedMaterials()
                  .size(),
              3u);
    EXPECT_EQ(log.countOf(eng::LogLevel::Error), 0);
}

TEST_F(CarLookTest, TheControlsSettingPicksTheOnScreenControls) {
    RaceManager& m = LoadWithProfile();
    const std::pair<int, Controller> cases[] = {
        {0, Controller::TouchScreen}, {1, Controller::SteeringWheel}, {2, Controller::Gyro}};
    for (const auto& [setting, want] : cases) {
        // Every round starts from Gyro, so settings 0 and 1 pass only if the manager really
        // changes the value.
        game::VehicleDriveSettings::mobileControllerType = Controller::Gyro;
        profile_->setControlsSetting(setting);
        m.ConfigureCarManager(Truck());
        EXPECT_EQ(game::VehicleDriveSettings::mobileControllerType, want) << setting;
    }
}

TEST_F(CarLookTest, WithoutAProfileTheTruckStaysAsBuilt) {
    RaceManager& m = LoadWithProfile(false);
    eng::GameObject& truck = Truck();
    const auto before = WheelRenderers(truck)[0]->sharedMaterials();
    m.ConfigureCarManager(truck);
    // Without a profile the manager does not even record the car, unlike the empty vehicle above,
    // which was recorded because a profile existed.
    EXPECT_FALSE(m.currentCar);
    EXPECT_EQ(WheelRenderers(truck)[0]->sharedMaterials(), before);
}

TEST_F(CarLookTest, TheSpawnedPlayerIsDressed) {
    managertest::SceneOptions o;
    o.first = [this] {
        profile_ = eng::GameObject::Create("SaveUserData")->AddComponent<SaveUserData>();
        content::FillCatalogue(*profile_);
    };
    o.settings = [](RaceManager& m) {
        // The player's vehicle must be set while the scene is built, because this test never calls
        // ConfigureCarManager and depends on the spawn to do it.
        m.playerCar = eng::Resources::Load("PlayerVehicles/Buggy0");
        m.showStartingGrid = true;
    };
    RaceManager& m = LoadRace(o);
    RunFrames(1);
    EXPECT_EQ(m.currentCar.get(), m.playerVehicle());
    EXPECT_TRUE(m.nitroEffect);
}

}  // namespace
