#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayManager.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/Skidmark.h"
#include "tests/game/replay/ReplayFixture.h"

namespace {

using eng::Vector3;
using game::ReplayManager;
using replaytest::ReplayFixture;

// Reads where the racers stand in the step a frame is shown, after the replay put them there.
class ShownPoses : public eng::Behaviour {
public:
    static constexpr int executionOrder = -80;
    std::vector<eng::GameObject*> racers;
    std::vector<Vector3> poses;
    void FixedUpdate() override {
        poses.clear();
        for (eng::GameObject* go : racers) poses.push_back(go->transform().position());
    }
};

// The first track's eight trucks race for 30 s (the player's on the opponent driver too); the
// recording is then played back and must follow the race.
class ReplayPlaybackTest : public ReplayFixture {
protected:
    static constexpr int kRaceSteps = 30 * 50;

    struct Race {
        std::vector<std::vector<game::VehicleState>> states;  // what was recorded, per racer
        std::vector<Vector3> lastFrame;  // each racer's pose as the last recorded step began
        int marks = 0;                   // skid-mark sections the race laid
        int frames = 0;
    };

    std::vector<eng::GameObject*> RacerObjects(const ReplayManager& r) const {
        std::vector<eng::GameObject*> out;
        for (const auto& rec : r.racers) out.push_back(rec.racer.get());
        return out;
    }

    static int MarksLaid(const game::Skidmark* marks) { return marks ? marks->markIndex : 0; }

    bool RunRace(Race& race) {
        if (!LoadTrack()) return false;
        game::RaceManager* manager = game::RaceManager::instance;
        ReplayManager* r = ReplayManager::instance;
        if (!manager || !r) return false;
        for (int i = 0; i < 50 * 20 && !manager->raceStarted; ++i) RunSteps(1);
        if (!manager->raceStarted) return false;
        for (game::Statistics* s : manager->Racers())
            if (s->isPlayer()) s->AIMode();
        if (r->replayState != ReplayManager::ReplayState::Recording) return false;
        std::vector<Vector3> before;
        for (int step = 0; step < kRaceSteps; ++step) {
            before.clear();
            for (eng::GameObject* go : RacerObjects(*r)) before.push_back(go->transform().position());
            RunSteps(1);
        }
        r->StopRecording();
        race.lastFrame = before;
        race.frames = r->TotalFrames();
        for (const auto& rec : r->racers) race.states.push_back(rec.vehicleState);
        race.marks = MarksLaid(eng::GameObject::FindObjectOfType<game::Skidmark>());
        return true;
    }

    // Plays the recording from its start. At every 100th frame each racer stands where the race had
    // it (within 1 cm), and a step later, moved by the physics on the recorded inputs, it is still
    // close to the race's next frame: within a few centimetres, since the wheels keep their own
    // spin and spring state across the placement (a landing after a jump shows it most).
    void ExpectPlaybackFollows(const Race& race, const std::string& what) {
        ReplayManager* r = ReplayManager::instance;
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->TotalFrames(), race.frames);
        const std::vector<eng::GameObject*> objects = RacerObjects(*r);
        ASSERT_EQ(objects.size(), race.states.size());
        auto* probe = eng::GameObject::Create("Probe")->AddComponent<ShownPoses>();
        probe->racers = objects;
        auto* marks = eng::GameObject::FindObjectOfType<game::Skidmark>();
        float worstShown = 0, worstStep = 0;
        int marksLaid = 0, enginesHeard = 0;
        for (int step = 1; step <= race.frames - 2; ++step) {
            RunSteps(1);
            const int k = r->CurrentFrame;
            ASSERT_EQ(k, step) << what;
            marksLaid = std::max(marksLaid, MarksLaid(marks));
            if (k % 100 != 0 && k != race.frames - 2) continue;
            const size_t at = static_cast<size_t>(k);
            for (size_t i = 0; i < objects.size(); ++i) {
                const float shown = (probe->poses[i] - race.states[i][at].Position).magnitude();
                worstShown = std::max(worstShown, shown);
                EXPECT_LT(shown, 0.01f) << what << ": racer " << i << " at frame " << k;
                const Vector3 next =
                    k == race.frames - 2 ? race.lastFrame[i] : race.states[i][at + 1].Position;
                // A truck the race put back on the road between two frames cannot be followed there.
                const Vector3 expected = race.states[i][at].Position + race.states[i][at].Velocity * 0.02f;
                if ((next - expected).magnitude() > 1.0f) continue;
                const float off = (objects[i]->transform().position() - next).magnitude();
                worstStep = std::max(worstStep, off);
                EXPECT_LT(off, 0.05f) << what << ": racer " << i << " a step after frame " << k;
                // The drive was handed the frame's inputs, so wheels, marks and sounds follow them.
                if (auto* drive = objects[i]->GetComponent<game::CarDrive>()) {
                    const game::VehicleState& s = race.states[i][at];
                    EXPECT_FLOAT_EQ(drive->throttle, s.Throttle) << what << ": racer " << i << " at " << k;
                    EXPECT_FLOAT_EQ(drive->steer, s.Steer) << what << ": racer " << i << " at " << k;
                    if (k == 1000 && drive->engineSound && drive->engineSound->isPlaying()) ++enginesHeard;
                }
            }
        }
        eng::Object::Destroy(probe->gameObject());
        std::printf("%s: %d frames, worst distance shown %.4f m, a step later %.4f m\n", what.c_str(),
                    race.frames, worstShown, worstStep);
        EXPECT_EQ(enginesHeard, static_cast<int>(objects.size())) << what;
        if (race.marks > 0) {
            EXPECT_GT(marksLaid, 0) << what << ": the race laid marks, the replay none";
        }
        // At the last frame but one the replay starts again.
        RunSteps(1);
        EXPECT_EQ(r->CurrentFrame, 0) << what;
    }
};

TEST_F(ReplayPlaybackTest, ARecordedRaceIsPlayedBackWhereItWentAndAfterASaveToo) {
    Race race;
    ASSERT_TRUE(RunRace(race));
    ASSERT_EQ(race.frames, kRaceSteps);
    ASSERT_EQ(race.states.size(), 8u);
    ReplayManager* r = ReplayManager::instance;
    const game::ReplayData saved = r->Snapshot();
    r->ViewReplay();
    ASSERT_EQ(r->replayState, ReplayManager::ReplayState::Playing);
    ASSERT_EQ(game::RaceManager::instance->raceState, game::RaceManager::RaceState::Replay);
    ExpectPlaybackFollows(race, "in the race");

    // The same race from its saved form, watched in a fresh scene as a loaded replay. Through the
    // file's bytes when they can be written, else straight from the snapshot.
    game::ReplayData loaded = saved;
    const std::vector<uint8_t> bytes = game::ReplayFile::Encode(saved, game::ReplayFile::Kind::Replay);
    std::string why;
    if (!bytes.empty()) {
        ASSERT_TRUE(game::ReplayFile::Decode(bytes, game::ReplayFile::Kind::Replay, loaded, why)) << why;
    }
    eng::Random::InitState(7);
    ASSERT_TRUE(LoadTrack());
    ReplayManager* viewer = ReplayManager::instance;
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->LoadRecording(loaded));  // before the first frame: the spawn hands over to it
    RunSteps(1);
    ASSERT_EQ(viewer->replayState, ReplayManager::ReplayState::Playing);
    ASSERT_EQ(viewer->racers.size(), 8u);
    EXPECT_EQ(game::RaceManager::instance->raceState, game::RaceManager::RaceState::Replay);
    EXPECT_FALSE(game::RaceManager::instance->raceStarted);  // no countdown, no race
    // The first step has played frame 1; restart the check from frame 0 on the same footing.
    viewer->Seek(0);
    Race fromFile = race;
    for (size_t i = 0; i < fromFile.states.size(); ++i) fromFile.states[i] = loaded.states[i];
    ExpectPlaybackFollows(fromFile, "from the file");
}

}  // namespace
