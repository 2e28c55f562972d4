/*
 * Drives the camera manager in a small scene with grid, chase, cinematic and minimap cameras,
 * checking which are enabled, where the one audio listener sits and how the replay button steps
 * through the views. Build creates the cameras, assigns them to the manager during the scene load
 * and runs two frames before a test looks at anything. Tests that depend on race state add an
 * inactive race manager, write its state directly and run a frame so the camera manager can
 * respond.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "game/cameras/CameraManager.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "tests/game/cameras/CameraFixture.h"

namespace {

using eng::Camera;
using eng::GameObject;
using game::CameraManager;
using game::CameraMode;
using game::PlayerCamera;
using game::RaceManager;

class CameraManagerTest : public camtest::CameraFixture {
protected:
    // Race leaves a pointer to a scene object in this static. Clearing it here, before the base
    // class tears down, keeps it from reaching the next test.
    ~CameraManagerTest() override { RaceManager::instance = nullptr; }

    // The pointers belong to the scene and are not owned here. The cinematic one stays null when
    // Build is called with false.
    struct Rig {
        CameraManager* manager = nullptr;
        Camera *grid = nullptr, *player = nullptr, *cinematic = nullptr, *minimap = nullptr;
    };
    static Camera* CameraObject(const char* name, bool listener) {
        GameObject* go = GameObject::Create(name);
        if (listener) go->AddComponent<eng::AudioListener>();
        return go->AddComponent<Camera>();
    }
    // The four race cameras, each with a listener of its own as a scene might bring, and the manager.
    Rig Build(bool withCinematic = true) {
        Rig r;
        LoadScene([&](eng::Scene&) {
            Player({}, 0.0f, {{CameraMode::Fixed, {0.0f, 2.0f, 1.0f}, {}}});
            r.grid = CameraObject("Grid", true);
            r.player = CameraObject("Chase", true);
            r.player->gameObject().AddComponent<PlayerCamera>();
            if (withCinematic) r.cinematic = CameraObject("Cinematic", true);
            // This camera brings no listener, so a full rig starts with three and the manager has
            // to reduce them to one.
            r.minimap = CameraObject("Minimap", false);
            r.manager = GameObject::Create("CameraManager")->AddComponent<CameraManager>();
            r.manager->startingGridCamera = r.grid;
            r.manager->playerCamera = r.player;
            r.manager->cinematicCamera = r.cinematic;
            r.manager->minimapCamera = r.minimap;
        });
        RunFrames(2);
        return r;
    }
    static std::vector<eng::AudioListener*> Listeners() {
        std::vector<eng::AudioListener*> all, live;
        GameObject::FindObjectsOfType(all, true);
        // A search can still return listeners already marked as destroyed; dropping them makes the
        // count cover live ones only.
        for (auto* l : all)
            if (!l->isDestroyed()) live.push_back(l);
        return live;
    }
    // A race manager in name only: its state is the test's to set, it runs no race.
    RaceManager* Race() {
        GameObject* go = GameObject::Create("RaceManager");
        // Switched off before the component is added, so the race manager does not start up. That
        // is why the instance pointer is set by hand afterwards.
        go->SetActive(false);
        RaceManager* race = go->AddComponent<RaceManager>();
        RaceManager::instance = race;
        return race;
    }
};

TEST_F(CameraManagerTest, ListsTheThreeViewsAndKeepsOneListener) {
    Rig r = Build();
    // Asserted, not merely expected, because the lines below index the list.
    ASSERT_EQ(r.manager->cameraList.size(), 3u);
    EXPECT_EQ(r.manager->cameraList[0].get(), r.grid);
    EXPECT_EQ(r.manager->cameraList[1].get(), r.player);
    EXPECT_EQ(r.manager->cameraList[2].get(), r.cinematic);
    EXPECT_EQ(CameraManager::instance, r.manager);
    EXPECT_EQ(game::RaceLinks::cameras, r.manager);
    auto listeners = Listeners();
    ASSERT_EQ(listeners.size(), 1u);
    // The cameras' objects are named Grid, Chase and Cinematic, so this name shows that the
    // surviving listener sits on an object of its own.
    EXPECT_EQ(listeners[0]->gameObject().name(), "AudioListener");
}

TEST_F(CameraManagerTest, EachActivationShowsOneViewAndCarriesTheListener) {
    Rig r = Build();
    // Members are named by pointer-to-member, so the table can be written without a particular rig
    // and applied to the one just built.
    struct Step {
        void (CameraManager::*activate)();
        Camera* Rig::*shown;
    };
    // The last step returns to the player camera, which the step before had switched off, so
    // turning a view back on is covered too.
    const Step steps[] = {{&CameraManager::ActivateStartingGridCamera, &Rig::grid},
                          {&CameraManager::ActivatePlayerCamera, &Rig::player},
                          {&CameraManager::ActivateCinematicCamera, &Rig::cinematic},
                          {&CameraManager::ActivatePlayerCamera, &Rig::player}};
    for (const Step& s : steps) {
        (r.manager->*s.activate)();
        RunFrames(1);
        Camera* shown = r.*s.shown;
        for (Camera* c : {r.grid, r.player, r.cinematic})
            EXPECT_EQ(c->enabled(), c == shown)
                << c->gameObject().name() << " with " << shown->gameObject().name();
        auto listeners = Listeners();
        ASSERT_EQ(listeners.size(), 1u);
        const eng::Transform& l = listeners[0]->transform();
        // The listener is checked as a child of the shown camera and at its position; parenting
        // alone would allow an offset.
        EXPECT_EQ(l.parent(), &shown->transform());
        EXPECT_LT((l.position() - shown->transform().position()).magnitude(), 1e-4f);
    }
}

TEST_F(CameraManagerTest, ActivatingAMissingCameraChangesNothing) {
    Rig r = Build(false);
    r.manager->ActivatePlayerCamera();
    // With no cinematic camera assigned, the call must leave both the view and the listener where
    // the previous activation put them.
    r.manager->ActivateCinematicCamera();
    RunFrames(1);
    EXPECT_TRUE(r.player->enabled());
    EXPECT_EQ(Listeners()[0]->transform().parent(), &r.player->transform());
}

TEST_F(CameraManagerTest, TheMinimapShowsOnlyWhileRacing) {
    Rig r = Build();
    struct Case {
        RaceManager::RaceState state;
        bool shown;
    };
    using S = RaceManager::RaceState;
    // Racing appears again after Paused to show that the minimap comes back, not just that it can
    // be hidden.
    const Case cases[] = {{S::StartingGrid, false}, {S::Racing, true},    {S::Paused, false},
                          {S::Racing, true},        {S::Complete, false}, {S::KnockedOut, false},
                          {S::Replay, false},       {S::Settings, false}};
    RaceManager* race = Race();
    for (const Case& c : cases) {
        race->raceState = c.state;
        RunFrames(1);
        EXPECT_EQ(r.minimap->enabled(), c.shown) << static_cast<int>(c.state);
    }
}

TEST_F(CameraManagerTest, ReplayButtonGoesFromTrackSideToTheTruckAndThroughItsMounts) {
    Rig r = Build();
    RaceManager* race = Race();
    race->raceState = RaceManager::RaceState::Replay;
    auto* view = r.player->gameObject().GetComponent<PlayerCamera>();
    // The replay starts from the trackside view, so the first press in the table has the chase
    // camera to go to.
    r.manager->ActivateCinematicCamera();
    struct Step {
        Camera* Rig::*shown;
        int index;
    };
    // From the trackside to the chase, to the one mount, and past it back to the trackside.
    const Step steps[] = {{&Rig::player, -1}, {&Rig::player, 0}, {&Rig::cinematic, -1}, {&Rig::player, -1}};
    for (const Step& s : steps) {
        r.manager->SwicthBetweenReplayCameras();
        RunFrames(1);
        EXPECT_TRUE((r.*s.shown)->enabled()) << "index " << s.index;
        EXPECT_EQ(view->index, s.index);
    }
}

}  // namespace
