#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scene/ProvingGround.h"
#include "content/scene/ProvingGroundInfo.h"
#include "engine/app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/vehicles/CarDrive.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Application;
using eng::GameObject;
using eng::Vector3;

// A player at the real window's keyboard: at each step's time (game seconds from its first frame) it
// pushes SDL key events that the window loop polls before the next frame. After the last step it
// quits the game.
class Hand : public eng::Behaviour {
public:
    struct Step {
        float at;
        std::function<void()> act;
    };
    std::vector<Step> steps;
    void Update() override {
        if (start_ < 0.0f) start_ = eng::Time::time();
        while (next_ < steps.size() && eng::Time::time() - start_ >= steps[next_].at) steps[next_++].act();
        if (next_ == steps.size()) Application::Quit(0);
    }

private:
    size_t next_ = 0;
    float start_ = -1.0f;
};

void Key(SDL_Keycode sym, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

// What the player saw of the truck.
struct Seen {
    std::string truckBefore, truckAfter;
    float startZ = 0.0f, afterThrottleZ = 0.0f, kmh = 0.0f;
    float steeredX = 0.0f;
    Vector3 swappedAt, beforeSwap;
};

GameObject* Truck() {
    GameObject* root = GameObject::Find("ProvingGround");
    auto* info = root ? root->GetComponent<content::ProvingGroundInfo>() : nullptr;
    return info ? info->player.get() : nullptr;
}

// In the game's window, the keyboard drives the truck: W pulls away down the strip, A steers it
// left, 2 swaps in the second truck where it stands.
TEST(ProvingGroundWindow, TheKeyboardDrivesAndSwapsTheTruck) {
    content::RegisterScenes();
    Seen seen;
    const char* scene = "Proving Ground Window Test";
    eng::SceneManager::Register(scene, [&seen](eng::Scene&) {
        content::ProvingGround::Build(content::ProvingGroundPlan::Default(), {});
        Hand* hand = GameObject::Create("Hand")->AddComponent<Hand>();
        auto& steps = hand->steps;
        // Settled on its wheels, full throttle for two seconds, then a moment of left lock.
        steps.push_back({0.5f, [&seen] {
                             seen.truckBefore = Truck()->name();
                             seen.startZ = Truck()->transform().position().z;
                             Key(SDLK_w, true);
                         }});
        steps.push_back({2.5f, [&seen] {
                             GameObject* t = Truck();
                             seen.afterThrottleZ = t->transform().position().z;
                             seen.kmh = t->GetComponent<game::CarDrive>()->forwardSpeed() * 3.6f;
                             Key(SDLK_a, true);
                         }});
        // Brake to a stop, then swap.
        steps.push_back({3.2f, [&seen] {
                             seen.steeredX = Truck()->transform().position().x;
                             Key(SDLK_a, false);
                             Key(SDLK_w, false);
                             Key(SDLK_s, true);
                         }});
        steps.push_back({6.5f, [&seen] {
                             Key(SDLK_s, false);
                             seen.beforeSwap = Truck()->transform().position();
                             Key(SDLK_2, true);
                         }});
        steps.push_back({6.7f, [&seen] {
                             Key(SDLK_2, false);
                             seen.truckAfter = Truck()->name();
                             seen.swappedAt = Truck()->transform().position();
                         }});
    });
    test::TempDir data;
    const std::string dir = data.path().string();
    // The time limit only stops a broken run; the hand quits after its last step.
    const char* argv[] = {"dustbowl",  "--scene", scene,        "--size",   "640x360",
                          "--seconds", "60",      "--data-dir", dir.c_str()};
    ASSERT_EQ(Application::Run(static_cast<int>(std::size(argv)), argv), 0);

    EXPECT_EQ(seen.truckBefore, "Buggy0(Clone)") << "the profile's first truck";
    EXPECT_GT(seen.afterThrottleZ - seen.startZ, 8.0f) << "W pulls away down the strip";
    EXPECT_GT(seen.kmh, 30.0f);
    EXPECT_LT(seen.steeredX, -0.5f) << "A steers left";
    EXPECT_EQ(seen.truckAfter, "Buggy1(Clone)");
    EXPECT_LT(Vector3::Distance(seen.swappedAt, seen.beforeSwap), 1.0f);
}

}  // namespace
