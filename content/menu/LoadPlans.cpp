/*
 * Registers the work each scene needs before it is built, as steps with a cost, along with the
 * loading titles and a JSON start-up report. Register only fills tables and callbacks; the loading
 * itself sits in lambdas that run later. Tracks prepare their land and then the trucks, arenas
 * only the trucks, and the menu its six garage trucks and its music.
 */
#include "content/menu/LoadPlans.h"

#include <cstdio>
#include <string>
#include <vector>

#include "content/arenas/ArenaPlans.h"
#include "content/scene/TrackScene.h"
#include "content/tracks/TrackPlans.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/hud/RaceUI.h"
#include "game/profile/SaveUserData.h"
#include "game/ui/LoadingScreen.h"

namespace content {

using eng::LoadStep;
using game::LoadingScreen;

namespace {

// The player's truck (the profile's choice) and the rivals' templates, built into the store ahead.
LoadStep Trucks(float cost) {
    // The profile is read when the step runs, not when it is registered, so a truck chosen in
    // between is the one loaded.
    return {"trucks", cost, [] {
                std::string player = "PlayerVehicles/Buggy0";
                if (const game::SaveUserData* p = game::SaveUserData::instance) {
                    const int i = p->getSelectedCar();
                    // No profile, or an index outside carPrefabs such as -1, leaves the default
                    // Buggy0 in place.
                    if (i >= 0 && i < static_cast<int>(p->carPrefabs.size()))
                        player = p->carPrefabs[static_cast<size_t>(i)];
                }
                eng::Resources::Load(player);
                for (int i = 0; i < 4; ++i) eng::Resources::Load("AIVehicles/Buggy" + std::to_string(i));
            }};
}

std::vector<LoadStep> MenuSteps() {
    std::vector<LoadStep> steps;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "GarageVehicles/Buggy" + std::to_string(i);
        // The name is captured by value, since the step runs after this pass of the loop is over.
        // The costs add up to 6 x 15 + 20 = 110 with the music.
        steps.push_back({"truck " + std::to_string(i), 15.0f, [name] { eng::Resources::Load(name); }});
    }
    steps.push_back({"music", 20.0f, [] { eng::Resources::LoadAsset<eng::AudioClip>("Music/MenuGroove"); }});
    return steps;
}

// Four decimals, so 1.5 becomes 1.5000; snprintf cuts longer text to fit the buffer.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// A backslash goes before each quote or backslash, so a"b comes out as "a\"b".
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Left out until a load has been shown. Realtime is the engine's clock (the simulated one when
// headless); the wall figure counts from the program's start.
std::string StartUpReport() {
    // A negative figure means not measured yet. If only one of the two is measured, the report is
    // written and the other keeps its negative value.
    if (LoadingScreen::lastLoad.seconds < 0.0 && LoadingScreen::firstInteractiveAt < 0.0) return {};
    std::string j = "{\"menuInteractiveSeconds\": " + Number(LoadingScreen::firstInteractiveAt);
    j += ", \"wallMenuInteractiveSeconds\": " + Number(LoadingScreen::firstInteractiveWall);
    j += ", \"lastLoad\": {\"scene\": " + Quoted(LoadingScreen::lastLoad.scene) +
         ", \"requestToFirstFrameSeconds\": " + Number(LoadingScreen::lastLoad.seconds) + "}}";
    return j;
}

}  // namespace

void LoadPlans::Register() {
    game::RaceUI::loadingScreen = [](const std::string& scene) { LoadingScreen::LoadLevel(scene); };

    LoadingScreen::titles["Main Menu"] = "MAIN MENU";
    for (const TrackPlan& plan : TrackPlans::All()) {
        LoadingScreen::titles[plan.sceneName] = plan.title;
        // The plan is copied into both lambdas, because they run after this loop and its reference
        // have ended.
        eng::SceneManager::SetLoadSteps(plan.sceneName, [plan] {
            return std::vector<LoadStep>{{"land and road", 30.0f, [plan] { TrackScene::Prepare(plan); }},
                                         Trucks(40.0f)};
        });
    }
    for (const ArenaPlan& plan : ArenaPlans::All()) {
        LoadingScreen::titles[plan.sceneName] = plan.title;
        eng::SceneManager::SetLoadSteps(plan.sceneName, [] { return std::vector<LoadStep>{Trucks(40.0f)}; });
    }
    eng::SceneManager::SetLoadSteps("Main Menu", MenuSteps);
    eng::Application::AddReport("startup", StartUpReport);
}

}  // namespace content
