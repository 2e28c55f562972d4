/*
 * Registers four scenes that each build the race of "Track # 1" and then add one holder object.
 * The holder carries a PreviewDirector and, except for the grid, a RaceAutopilot. Each frame the
 * director keeps the on-screen controls visible; for the pause and the result it also adds up
 * racing time and then calls the race manager once.
 */
#include "content/scene/RaceScreensPreview.h"

#include <string>

#include "content/scene/RaceAutopilot.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/CarMobileControls.h"

namespace content {

namespace {

enum class Shown { Grid, Race, Pause, Result };

// Drives the race to the screen shown: a few seconds of racing, then the pause or the finish.
class PreviewDirector : public eng::Behaviour {
public:
    Shown shown = Shown::Race;
    float racingFor = 3.0f;

    void Update() override {
        if (auto* controls = game::CarMobileControls::instance) controls->showWithoutTouchScreen = true;
        game::RaceManager* race = game::RaceManager::instance;
        // The grid and race previews stop here every frame, as the race needs no further push to
        // show them.
        if (done_ || !race || !race->raceStarted || shown == Shown::Grid || shown == Shown::Race) return;
        if (race->raceState != game::RaceManager::RaceState::Racing) return;
        // Only frames in the Racing state count, so the countdown doesn't use up racingFor.
        raced_ += eng::Time::deltaTime();
        if (raced_ < racingFor) return;
        done_ = true;
        if (shown == Shown::Pause) {
            race->PauseRace();
            return;
        }
        eng::GameObject* player = eng::GameObject::FindWithTag("Player");
        game::Statistics* stats = player ? player->GetComponent<game::Statistics>() : nullptr;
        // A missing player, missing statistics or a rank still at 0 all end the race as first
        // place.
        race->EndRace(stats && stats->rank > 0 ? stats->rank : 1);
    }

private:
    float raced_ = 0.0f;
    bool done_ = false;
};

void Register(const char* name, Shown shown) {
    eng::SceneManager::Register(name, [shown](eng::Scene& scene) {
        const eng::SceneBuilder* track = eng::SceneManager::BuilderOf("Track # 1");
        if (!track) return;
        const bool grid = RaceScene::startingGrid;
        // The flag is static and shared by every race scene, so it is set before the builder runs
        // and put back straight after.
        RaceScene::startingGrid = shown == Shown::Grid;
        (*track)(scene);
        RaceScene::startingGrid = grid;
        eng::GameObject* holder = eng::GameObject::Create("HudPreview");
        holder->AddComponent<PreviewDirector>()->shown = shown;
        if (shown != Shown::Grid) holder->AddComponent<RaceAutopilot>()->quitWhenDone = false;
    });
}

}  // namespace

void RegisterRaceScreensPreview() {
    Register("HUD Preview Grid", Shown::Grid);
    Register("HUD Preview Race", Shown::Race);
    Register("HUD Preview Pause", Shown::Pause);
    Register("HUD Preview Result", Shown::Result);
}

}  // namespace content
