#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Vector3.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/track/Checkpoint.h"
#include "game/vehicles/VehicleDrive.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace racefix {

// A drive for kinematic test racers: the speed is whatever the test says.
class TestDrive : public game::VehicleDrive {
public:
    float testSpeed = 0.0f;
    float speed() const override { return testSpeed; }
    float topSpeed() const override { return 200.0f; }
    int currentGear() const override { return 1; }
};

// Records every call the race makes on the screens.
struct FakeScreens : game::RaceLinks::Screens {
    std::vector<std::string> calls;  // "Name(args)"
    std::vector<std::string> infos, countdowns;
    void SetCountDownText(const std::string& value) override;
    void RaceInfo(const std::string& info, float time, eng::Color colour) override;
    void RefreshInRaceStandings() override { calls.push_back("RefreshInRaceStandings()"); }
    void UpdateUIPanels() override { calls.push_back("UpdateUIPanels()"); }
    void SetFailRace(const std::string& title, const std::string& reason) override;
    void SetRewardText(const std::string& currency, const std::string& vehicle,
                       const std::string& track) override;
    void DisableRacePanelChildren() override { calls.push_back("DisableRacePanelChildren()"); }
    void SetFinishedText(const std::string& word) override {
        calls.push_back("SetFinishedText(" + word + ")");
    }
    void ScreenFadeOut(float) override { calls.push_back("ScreenFadeOut()"); }
};

struct Gate {
    game::Checkpoint::CheckpointType kind = game::Checkpoint::CheckpointType::TimeCheckpoint;
    float fraction = 0.5f;  // of the lap, from the line
    float timeToAdd = 10.0f;
};

struct RaceSceneOptions {
    int waypoints = 40;
    float width = 120.0f, depth = 60.0f;  // the route: a rectangle with rounded corners
    int slots = 4;
    std::vector<Gate> gates;
    bool dataLoader = true, rankManager = true, playerTemplate = true;
    bool secondCollider = false;  // racers get a second box collider (one truck, two shapes)
    bool screens = false;         // FakeScreens registered
    int opponentTemplates = 3;
    std::function<void(game::RaceManager&)> settings;
};

// A headless race scene on flat ground: "Route" with a WaypointCircuit, "SpawnPoints" behind the
// line, "Checkpoints" with the gates, a "FinishLine" trigger at distance 0, "RaceManager" (with a
// DataLoader) and "RankManager". Racers come from the templates "Test/Player" and "Test/Opponent<i>":
// a kinematic body with a box collider on "Body", a TestDrive, Statistics and a ProgressTracker.
// A real store in a temporary folder; fixed seed; 0.02 s frames.
class RaceFixture : public test::EngineTest {
protected:
    RaceFixture();
    ~RaceFixture() override;

    game::RaceManager& LoadRaceScene(const RaceSceneOptions& options = {});

    // Sets a racer on the route at a distance from the line, sideways by lateral, facing along it
    // (or against it) and without speed history.
    void PlaceOnRoute(eng::GameObject& racer, float distance, float lateral = 0.0f, bool reversed = false);
    // Moves a kinematic racer along the route at a steady speed, one 0.02 s frame per step.
    void DriveAlong(eng::GameObject& racer, float metresPerSecond, float seconds);
    // The race goes at once: state Racing and StartRace, no countdown.
    void StartNow();

    eng::GameObject* Racer(const std::string& name) const;  // by object name
    eng::GameObject* Player() const;
    static std::vector<game::Statistics*> Racers();
    float RouteLength() const;

    test::TempDir dir;
    FakeScreens screens;
    eng::LogCapture log;
};

}  // namespace racefix
