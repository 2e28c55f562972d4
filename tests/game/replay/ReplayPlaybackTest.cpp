#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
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

    // Plays the recording from its start; at every 100th frame each racer, one step after that
    // frame was put in place, must stand within 1 cm of where the race had it a step later.
    void ExpectPlaybackFollows(const Race& race, const std::string& what) {
        ReplayManager* r = ReplayManager::instance;
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->TotalFrames(), race.frames);
        const std::vector<eng::GameObject*> objects = RacerObjects(*r);
        ASSERT_EQ(objects.size(), race.states.size());
        auto* marks = eng::GameObject::FindObjectOfType<game::Skidmark>();
        float worst = 0;
        int marksLaid = 0, enginesHeard = 0;
        for (int step = 1; step <= race.frames - 2; ++step) {
            RunSteps(1);
            const int k = r->CurrentFrame;
            ASSERT_EQ(k, step) << what;
            marksLaid = std::max(marksLaid, MarksLaid(marks));
            if (std::getenv("REPLAY_DIAG") && k + 1 < race.frames)
                for (size_t i = 0; i < objects.size(); ++i) {
                    const float off = (objects[i]->transform().position() -
                                       race.states[i][static_cast<size_t>(k + 1)].Position).magnitude();
                    float near = 1e9f;
                    for (size_t j = 0; j < objects.size(); ++j)
                        if (j != i)
                            near = std::min(near, (race.states[i][static_cast<size_t>(k)].Position -
                                                   race.states[j][static_cast<size_t>(k)].Position).magnitude());
                    if (off > 0.005f)
                        std::printf("diag %s racer %zu frame %d off %.4f nearest %.2f speed %.1f\n", what.c_str(),
                                    i, k, off, near, race.states[i][static_cast<size_t>(k)].Velocity.magnitude());
                }
            if (k % 100 != 0 && k != race.frames - 2) continue;
            for (size_t i = 0; i < objects.size(); ++i) {
                const Vector3 want = k == race.frames - 2 ? race.lastFrame[i]
                                                          : race.states[i][static_cast<size_t>(k + 1)].Position;
                const float off = (objects[i]->transform().position() - want).magnitude();
                worst = std::max(worst, off);
                EXPECT_LT(off, 0.01f) << what << ": racer " << i << " at frame " << k;
                // The drive was handed the frame's inputs, so wheels, marks and sounds follow them.
                if (auto* drive = objects[i]->GetComponent<game::CarDrive>()) {
                    const game::VehicleState& s = race.states[i][static_cast<size_t>(k)];
                    EXPECT_FLOAT_EQ(drive->throttle, s.Throttle) << what << ": racer " << i << " at " << k;
                    EXPECT_FLOAT_EQ(drive->steer, s.Steer) << what << ": racer " << i << " at " << k;
                    if (k == 1000 && drive->engineSound && drive->engineSound->isPlaying()) ++enginesHeard;
                }
            }
        }
        std::printf("%s: %d frames, worst distance from the race %.4f m\n", what.c_str(), race.frames, worst);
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
