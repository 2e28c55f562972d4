/*
 * Sets up a small race scene by hand and replaces the race's outside links with recorders, so a
 * test can check how a race ended by reading plain vectors and counters. A test first connects the
 * recorders it needs with the Use methods, then calls LoadRace to build the managers and racers,
 * then Start to put the race into its running state. From there the game code calls the recorders
 * through the pointers in RaceLinks. Those pointers, the player's currency and trophies, the time
 * scale and the log setting are shared by the whole process, so the constructor and destructor
 * reset them around each test.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/PlayerData.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace outcomestest {

// Records what the race shows on its screens.
struct RecordingScreens : game::RaceLinks::Screens {
    // SetFailRace adds one entry to both fail vectors and SetRewardText one to all three reward
    // vectors, so equal indexes belong to the same call. Empty strings are stored too, which keeps
    // the vectors the same length.
    std::vector<std::string> info, failTitles, failReasons, rewardCurrency, rewardVehicle, rewardTrack,
        finishedTexts;
    int panelHides = 0;
    std::vector<float> fades;
    void SetCountDownText(const std::string&) override {}
    void RaceInfo(const std::string& text, float, eng::Color) override { info.push_back(text); }
    void RefreshInRaceStandings() override {}
    void UpdateUIPanels() override {}
    void SetFailRace(const std::string& title, const std::string& reason) override {
        failTitles.push_back(title);
        failReasons.push_back(reason);
    }
    void SetRewardText(const std::string& currency, const std::string& vehicle,
                       const std::string& track) override {
        rewardCurrency.push_back(currency);
        rewardVehicle.push_back(vehicle);
        rewardTrack.push_back(track);
    }
    void DisableRacePanelChildren() override { ++panelHides; }
    void SetFinishedText(const std::string& word) override { finishedTexts.push_back(word); }
    void ScreenFadeOut(float speed) override { fades.push_back(speed); }
};

struct RecordingAnalytics : game::RaceLinks::Analytics {
    std::vector<std::string> progressions, resources;
    void DesignEvent(const std::string&) override {}
    void ProgressionComplete(const std::string& a, const std::string& b) override {
        // Both arguments go into one string, so a single comparison checks the pair: "A" and "B"
        // are kept as "A|B".
        progressions.push_back(a + "|" + b);
    }
    void ResourceSource(const std::string& currency, int amount, const std::string& itemType,
                        const std::string& item) override {
        // The four arguments are joined in call order, so a source of 250 reads
        // "currency|250|itemType|item".
        resources.push_back(currency + "|" + std::to_string(amount) + "|" + itemType + "|" + item);
    }
};

struct RecordingReplay : game::RaceLinks::Replay {
    int frames = 0, stops = 0, playbacks = 0;
    std::vector<eng::GameObject*> recorded;
    void GetRacersAndStartRecording(const std::vector<game::Statistics*>&) override {}
    void StopRecording() override { ++stops; }
    // The test chooses the length of the recording by setting frames. StopRecording does not
    // change it, so at 0 the race sees an empty recording even after a stop.
    int TotalFrames() const override { return frames; }
    void StartPlayback() override { ++playbacks; }
    std::vector<eng::GameObject*> RecordedRacers() const override { return recorded; }
};

struct RecordingCameras : game::RaceLinks::Cameras {
    int cinematic = 0;
    void ActivateStartingGridCamera() override {}
    void ActivatePlayerCamera() override {}
    void ActivateCinematicCamera() override { ++cinematic; }
};

// A racer's ghost playback, counted.
class CountingGhost : public eng::Behaviour, public game::RaceLinks::Ghost {
public:
    int starts = 0;
    void CacheValues() override {}
    void UseCachedValues() override {}
    void ClearValues() override {}
    void StartGhost() override { ++starts; }
};

// A race manager with no grid (nobody spawns by itself), a rank manager, a real store in a temporary
// folder, and racers built by hand: a body, two parts with colliders, Statistics and a tracker.
class OutcomesFixture : public test::EngineTest {
protected:
    // The store must be open before a test loads a scene that may read it. Currency and trophies
    // are static and would otherwise carry over from the test before, so a reward check can count
    // from 0.
    OutcomesFixture() {
        eng::Log::SetQuiet(true);
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
        game::PlayerData::currency = 0;
        game::PlayerData::Trophies = 0;
    }
    // The links point at members of this fixture, so they are cleared here, before those members
    // are destroyed. The store is closed while dir still exists, because members go only after
    // this body has run.
    ~OutcomesFixture() override {
        game::RaceLinks::screens = nullptr;
        game::RaceLinks::analytics = nullptr;
        game::RaceLinks::replay = nullptr;
        game::RaceLinks::cameras = nullptr;
        game::RaceLinks::selectedLevelName = nullptr;
        eng::Time::SetTimeScale(1.0f);
        eng::PreferenceStore::Close();
        eng::Log::SetQuiet(false);
    }

    void UseScreens() { game::RaceLinks::screens = &screens; }
    void UseAnalytics() { game::RaceLinks::analytics = &analytics; }
    void UseReplay() { game::RaceLinks::replay = &replay; }
    void UseCameras() { game::RaceLinks::cameras = &cameras; }

    // The scene: the managers, and the racers named (the first tagged "Player" when playerFirst).
    void LoadRace(const std::vector<std::string>& names, bool playerFirst = true,
                  game::RaceManager::RaceType type = game::RaceManager::RaceType::Circuit) {
        LoadScene([&](eng::Scene&) {
            eng::GameObject* managerObject = eng::GameObject::Create("RaceManager");
            eng::GameObject* carTemplate = eng::GameObject::Create("Unused Template");
            // Gives playerCar an object to refer to while keeping that object inactive, apart from
            // the racers under test.
            carTemplate->SetActive(false);
            race = managerObject->AddComponent<game::RaceManager>();
            race->playerCar = carTemplate;
            race->raceType = type;
            eng::GameObject::Create("RankManager")->AddComponent<game::RankManager>();
            // The order of names is kept, so racers[i] is names[i]. Racers stand 6 units apart on
            // x: three names give 0, 6 and 12. With playerFirst false, all of them are tagged
            // "Opponent".
            for (size_t i = 0; i < names.size(); ++i)
                racers.push_back(MakeRacer(names[i], playerFirst && i == 0, static_cast<float>(i) * 6.0f));
        });
    }

    static eng::GameObject* MakeRacer(const std::string& name, bool player, float x) {
        eng::GameObject* racer = eng::GameObject::Create(name);
        racer->SetTag(player ? "Player" : "Opponent");
        racer->transform().SetPosition({x, 1.0f, 0.0f});
        auto* body = racer->AddComponent<eng::Rigidbody>();
        // A kinematic body is not moved by gravity or collisions, so a racer stays where the test
        // puts it.
        body->SetIsKinematic(true);
        // Two separate children let the layer checks notice a change that reaches only one part.
        for (const char* part : {"Body", "Cab"}) {
            eng::GameObject* child = eng::GameObject::Create(part, &racer->transform());
            child->AddComponent<eng::BoxCollider>();
        }
        auto* stats = racer->AddComponent<game::Statistics>();
        stats->racerDetails.racerName = name;
        racer->AddComponent<game::ProgressTracker>();
        return racer;
    }

    // Hands the race over as the start signal would, without the countdown.
    void Start() {
        // LoadRace must have run, since race is used without a check. One frame passes before the
        // racers are counted and the state is switched. The started flag is set directly here,
        // without calling StartRace.
        RunFrames(1);
        if (game::RankManager::instance) game::RankManager::instance->RefreshRacerCount();
        race->SwitchRaceState(game::RaceManager::RaceState::Racing);
        race->raceStarted = true;
        // Only an elimination race gets its list filled, in the order of racers; for other types
        // the loop changes nothing.
        for (eng::GameObject* r : racers)
            if (race->raceType == game::RaceManager::RaceType::Elimination)
                race->eliminationList.push_back(r->GetComponent<game::Statistics>());
    }

    static game::Statistics& Stats(eng::GameObject* racer) {
        return *racer->GetComponent<game::Statistics>();
    }
    // Every descendant's layer, depth first, the racer's own object left out.
    static std::vector<int> PartLayers(const eng::GameObject& racer) {
        std::vector<int> out;
        Collect(racer.transform(), out);
        return out;
    }
    // Adds a child's layer before going down into it, and finishes that branch before the next
    // sibling. If Body had a child X, the result would be Body, X, Cab.
    static void Collect(const eng::Transform& t, std::vector<int>& out) {
        for (int i = 0; i < t.childCount(); ++i) {
            out.push_back(t.GetChild(i)->gameObject().layer());
            Collect(*t.GetChild(i), out);
        }
    }
    // The racer's own layer does not count, as PartLayers leaves it out. A racer with no parts
    // gives false, so an empty list can't pass as a match.
    static bool AllOn(const eng::GameObject& racer, int layer) {
        for (int l : PartLayers(racer))
            if (l != layer) return false;
        return !PartLayers(racer).empty();
    }

    // Declared first, so it is created before the other members here and destroyed after them.
    test::TempDir dir;
    RecordingScreens screens;
    RecordingAnalytics analytics;
    RecordingReplay replay;
    RecordingCameras cameras;
    // Null until LoadRace has run.
    game::RaceManager* race = nullptr;
    std::vector<eng::GameObject*> racers;
};

}  // namespace outcomestest
