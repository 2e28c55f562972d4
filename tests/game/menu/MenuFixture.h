/*
 * Gives menu tests a MenuManager wired to real widgets, vehicles, tracks and a profile, without
 * the game's own menu scene. The constructor resets the static game state and registers the
 * scenes; a test may then write preferences, and LoadMenu builds the scene and runs one frame so
 * that the menu starts up with them. After that the test calls the menu through `menu` and reads
 * the results with the small helpers at the end. Preferences meant for the start-up must be
 * written before LoadMenu.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "content/menu/MenuContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UIFactory.h"
#include "game/menu/MenuManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveUserData.h"
#include "game/race/RaceLinks.h"
#include "game/ui/AudioManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace menutest {

// The renderer's list of released GPU ids must outlive the interface's static atlases.
inline const bool gpuReleaseListFirst = [] {
    // Statics are destroyed in the reverse order of their construction, so this call has to run
    // before the atlases are made. The bool exists only so that the lambda runs during static
    // initialisation.
    std::vector<uint64_t> none;
    eng::GpuResource::TakeReleased(none);
    return true;
}();

// No pixels are written: tests tell swatches apart by name or by pointer. Each call makes a new
// texture, even for a name used before.
inline std::shared_ptr<eng::Texture> Swatch(const std::string& name) {
    auto t = std::make_shared<eng::Texture2D>(2, 2, eng::TextureFormat::RGBA32, false, name);
    t->Apply();
    return t;
}

struct MenuOptions {
    int vehicles = 6;
    bool audio = true;  // an AudioManager with a "Button" record
};

// A headless menu: a MenuManager with real widgets on a canvas, the six trucks as display objects
// (a box collider each, their own body and rim materials), the game's track list, two paints and
// two rims, a profile with the catalogue and a real store in a temporary folder. "Track # 2",
// "Free Mode", "Durby Mode0" and "Main Menu" are stub scenes.
class MenuFixture : public test::EngineTest {
protected:
    MenuFixture() {
        // EXPECT and not ASSERT, because a failing ASSERT returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
        using game::PlayerData;
        // These values are static and survive from one test to the next in the same process.
        // Without the reset, coins, tracks or a chosen level from an earlier test would leak into
        // this one.
        PlayerData::startingCurrency = PlayerData::startingTrophies = PlayerData::startingAds = 0;
        PlayerData::currency = PlayerData::Trophies = PlayerData::ads = 0;
        game::MenuManager::menuTracks.clear();
        game::MenuManager::trackIndex = 0;
        game::RaceLinks::selectedLevelName = nullptr;
        // Each stub only creates an object called Stub plus the scene's name, by which a test can
        // tell where the menu went. The captured pointer refers to a string literal and stays good
        // after the loop.
        for (const char* s : {"Track # 2", "Free Mode", "Durby Mode0", "Main Menu"})
            eng::SceneManager::Register(s, [s](eng::Scene&) { eng::GameObject::Create(std::string("Stub ") + s); });
        content::MenuContent::Register();
    }
    ~MenuFixture() override {
        game::RaceLinks::selectedLevelName = nullptr;
        // The time scale is global, so a changed value would alter the pace of the next test.
        eng::Time::SetTimeScale(1.0f);
        eng::PreferenceStore::Close();
    }

    game::MenuManager& LoadMenu(const MenuOptions& o = {}) {
        LoadScene(
            [&](eng::Scene&) {
                // Everything is created and filled inside the callback, before the scene's hooks
                // run, so the components start with their data in place.
                auto* profileGo = eng::GameObject::Create("SaveUserData");
                content::FillCatalogue(*profileGo->AddComponent<game::SaveUserData>());
                if (o.audio) {
                    auto* audioGo = eng::GameObject::Create("AudioManager");
                    auto* audio = audioGo->AddComponent<game::AudioManager>();
                    game::AudioManager::AudioSources click;
                    click.name = "Button";
                    // 2205 samples at 22050 per second are 0.1 s of sound. That is long enough to
                    // be found playing right after a handler, but it must be stopped before the
                    // next handler is checked.
                    click.clip = eng::AudioClip::Create("Click", std::vector<float>(2205, 0.1f), 1, 22050);
                    audio->vfxSounds.push_back(click);
                }
                auto* go = eng::GameObject::Create("Menu");
                menu = go->AddComponent<game::MenuManager>();
                Build(*menu, o);
            },
            "Main Menu");
        // One frame lets the menu finish starting, so tests see its first state and labels already
        // set.
        RunFrames(1);
        return *menu;
    }

    void Build(game::MenuManager& m, const MenuOptions& o) {
        std::vector<game::MenuVehicle> vehicles = content::MenuContent::Vehicles();
        // Keeps the first o.vehicles entries. A number above the content's own count would append
        // default entries with no name or price, and a negative one would turn into a huge size.
        vehicles.resize(static_cast<size_t>(o.vehicles));
        for (size_t i = 0; i < vehicles.size(); ++i) {
            auto* truck = eng::GameObject::Create("Display " + std::to_string(i));
            // The collider sits on this child, not on the truck object, so a ray from the pointer
            // hits Body and the menu has to work out which truck it belongs to.
            auto* body = eng::GameObject::Create("Body", &truck->transform());
            body->AddComponent<eng::BoxCollider>();
            vehicles[i].vehicle = truck;
            // Each truck has its own materials, so painting one leaves the others alone. The
            // Factory body texture marks a body that has not been painted.
            vehicles[i].vehicleBody = std::make_shared<eng::Material>("Standard", "Body" + std::to_string(i));
            vehicles[i].vehicleBody->SetMainTexture(Swatch("Factory body"));
            vehicles[i].VehicleRims = std::make_shared<eng::Material>("Standard", "Rims" + std::to_string(i));
        }
        // The local list must not be read after the move, which is why the loop below counts with
        // o.vehicles.
        m.menuVehicles = std::move(vehicles);
        game::MenuManager::menuTracks = content::MenuContent::Tracks();
        // Item 0 costs nothing and item 1 costs 1000, so both a free and a paid upgrade are at
        // hand.
        for (int k = 0; k < 2; ++k) {
            game::VisualUpgrade paint;
            paint.name = "Paint" + std::to_string(k);
            paint.ID = k;
            paint.price = k * 1000;
            // Copied before any textures are added: the rim takes over the ID and price but starts
            // with an empty list. Copied after the inner loop it would carry the paint swatches
            // too.
            game::VisualUpgrade rim = paint;
            rim.name = "Rim" + std::to_string(k);
            // One texture per vehicle, in the same order as menuVehicles, so a vehicle's index
            // also finds its swatch.
            for (int i = 0; i < o.vehicles; ++i) {
                paint.visualUpgrade.push_back({"truck", Swatch("paint" + std::to_string(k))});
                rim.visualUpgrade.push_back({"truck", Swatch("rim" + std::to_string(k))});
            }
            m.bodyColors.push_back(paint);
            m.rims.push_back(rim);
        }

        auto* canvas = eng::UIFactory::CreateCanvas("Menu", 10);
        eng::Transform* root = &canvas->transform();
        auto panel = [&](const char* name) { return &eng::UIFactory::CreatePanel(name, root, eng::Color::black())->gameObject(); };
        auto text = [&](const char* name) { return eng::UIFactory::CreateText(name, root, "", 30, eng::Color::white()); };
        auto button = [&](const char* name) { return eng::UIFactory::CreateButton(name, root, name, eng::Color::white()); };
        auto bar = [&](const char* name) { return eng::UIFactory::CreateImage(name, root, eng::Color::white()); };
        m.mainPanel = panel("Main");
        m.vehicleSelectPanel = panel("VehicleSelect");
        m.trackSelectPanel = panel("TrackSelect");
        m.customizePanel = panel("Customize");
        m.settingsPanel = panel("Settings");
        m.loadingPanel = panel("Loading");
        m.customizationPanel = panel("Customization");
        m.royalPassPanel = panel("RoyalPass");
        m.colorsPanel = panel("Colours");
        m.coinsDisplay = panel("Coins");
        m.vehicleStats = panel("Stats");
        m.lockIcon = panel("Lock");
        m.cartIcon = panel("Cart");
        m.promptPanel = panel("Prompt");
        // The prompt is closed by hand, so a test that finds it active knows the menu opened it.
        m.promptPanel->SetActive(false);
        // All these texts share the object name Label, so tests have to reach them through the
        // menu's members and not by a name lookup.
        for (auto* t : {&m.currencyText, &m.trophiesText, &m.levelText, &m.titleText, &m.vehicleNameText,
                        &m.trackNameText, &m.raceTypeText, &m.lapsText, &m.opponentsText, &m.difficultyText,
                        &m.bestTimeText, &m.trackLengthText, &m.rewardText, &m.itemPriceText, &m.itemAdsText,
                        &m.promptTitle, &m.promptText})
            *t = text("Label");
        m.speedBar = bar("Speed");
        m.accelerationBar = bar("Acceleration");
        m.handlingBar = bar("Handling");
        m.brakingBar = bar("Braking");
        m.trackImage = bar("Picture");
        m.selectVehicleButton = button("SELECT");
        m.buyVehicleButton = button("BUY VEHICLE");
        m.tryFreeButton = button("TRY");
        m.customizeButton = button("CUSTOMIZE");
        m.raceButton = button("RACE");
        m.buyTrackButton = button("BUY TRACK");
        m.applyButton = button("APPLY");
        m.buyButton = button("BUY");
        m.acceptButton = button("YES");
        m.cancelButton = button("NO");
        m.nextArrow = button(">");
        m.previousArrow = button("<");
        m.masterVolumeSlider = eng::UIFactory::CreateSlider("Master", root, 0, 1, 1);
        // The price labels need the canvas, which did not exist yet when the paints and rims were
        // made above.
        for (int k = 0; k < 2; ++k) {
            m.bodyColors[static_cast<size_t>(k)].priceText = text("PaintPrice");
            m.rims[static_cast<size_t>(k)].priceText = text("RimPrice");
        }
        play = button("PLAY");
        // The menu has no member for PLAY, so the fixture keeps its own reference and registers
        // the button as the one to focus on the main screen.
        m.defaultSelections[static_cast<size_t>(game::MenuManager::State::Main)] = play.get();
    }

    // Looks at the object's own flag and not at its parents'. An unset reference counts as hidden,
    // so a false result can also mean that nothing was assigned.
    static bool Active(const eng::Ref<eng::GameObject>& g) { return g && g->activeSelf(); }
    template <class T>
    static bool Shown(const eng::Ref<T>& w) {
        return w && w->gameObject().activeSelf();
    }
    // The marker keeps a label that was never assigned apart from one whose text is empty.
    static std::string Label(const eng::Ref<eng::Text>& t) { return t ? t->text() : "<none>"; }

    // The "Button" record's source, or null when the audio manager made none.
    eng::AudioSource* ClickSource() const {
        game::AudioManager* a = game::AudioManager::instance;
        return a ? a->SourceOf("Button") : nullptr;
    }

    test::TempDir dir{"dustbowl-menu"};
    // Null until LoadMenu has run. The scene owns the component, so the pointer must not be used
    // after another scene has loaded.
    game::MenuManager* menu = nullptr;
    eng::Ref<eng::Button> play;
};

}  // namespace menutest
