/*
 * Drives a ReplayManager on small scenes of trucks and checks what it records, how it plays that
 * back and how it takes over a loaded recording. Typically a test builds a race, records live
 * steps or fills in synthetic frames, then starts the replay and advances it with RunSteps or
 * RunFrames, reading the result from public fields and truck poses. Synthetic states move 0.1
 * along z per frame, so a truck's pose tells which frame it shows. Two controls are covered: the
 * whole-number PlaybackSpeed, which loops at the end, and the viewer's cursor (SetRate, Seek,
 * StepFrames), which can also stand between two frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/replay/ReplayManager.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/Skidmark.h"
#include "tests/game/replay/ReplayFixture.h"

namespace {

using game::ReplayManager;
using State = ReplayManager::ReplayState;
using replaytest::ReplayFixture;

class ReplayManagerTest : public ReplayFixture {};

TEST_F(ReplayManagerTest, RecordsOneStatePerRacerPerStepWhateverDrivesIt) {
    BuildRace(8);
    // One racer carries both drive kinds: still one state a step.
    trucks[3].root->AddComponent<game::LightDrive>();
    // This step runs before recording starts, so it must not show up in the count: the 500 steps
    // below give exactly 500 frames.
    RunSteps(1);
    replay->GetRacersAndStartRecording(Racers());
    ASSERT_EQ(replay->replayState, State::Recording);
    trucks[5].body->SetVelocity({0, 0, 4});
    RunSteps(500);
    replay->StopRecording();
    EXPECT_EQ(replay->replayState, State::NONE);
    EXPECT_EQ(replay->TotalFrames(), 500);
    ASSERT_EQ(replay->racers.size(), 8u);
    for (const auto& r : replay->racers) EXPECT_EQ(r.vehicleState.size(), 500u) << r.racerName;
    // Frame k is the pose the step started from: the moving truck's frames follow its path.
    const auto& moving = replay->racers[5].vehicleState;
    // Frames 100 and 400 lie 300 steps apart, 6 s at 0.02 s a step, which would be 24 units at an
    // unbroken 4 a second. Asking for only 1 keeps the check independent of how fast the truck
    // slows down.
    EXPECT_GT(moving[400].Position.z, moving[100].Position.z + 1.0f);
    EXPECT_EQ(replay->racers[0].racerName, "Racer0");
    EXPECT_TRUE(replay->racers[0].player);
    EXPECT_FALSE(replay->racers[1].player);
    EXPECT_EQ(replay->RecordedRacers().size(), 8u);
}

// The length of a recording is that of racer 0's record. With no states there, TotalFrames is 0
// although racer 1 holds 50, and ViewReplay has to leave the replay state, the camera and the race
// state as they were. ReplayPercent must then give 0 rather than divide by a zero length.
TEST_F(ReplayManagerTest, AFirstRacerWithoutControllersLeavesNothingToView) {
    BuildRace(3, {false, true, true});
    replay->GetRacersAndStartRecording(Racers());
    RunSteps(50);
    replay->StopRecording();
    EXPECT_EQ(replay->TotalFrames(), 0);
    EXPECT_TRUE(replay->racers[0].vehicleState.empty());
    EXPECT_EQ(replay->racers[1].vehicleState.size(), 50u);
    replay->ViewReplay();
    EXPECT_EQ(replay->replayState, State::NONE);
    EXPECT_EQ(cameras.cinematic, 0);
    EXPECT_NE(race->raceState, game::RaceManager::RaceState::Replay);
    EXPECT_FLOAT_EQ(replay->ReplayPercent(), 0.0f);
}

// One built truck plus 100 extras makes 101 racers asked for, one above the limit. The surplus one
// costs a single warning, and the last kept slot, index 99, must still record like the others.
TEST_F(ReplayManagerTest, KeepsAtMostAHundredRacers) {
    BuildRace(1);
    std::vector<game::Statistics*> all = Racers();
    for (int i = 0; i < 100; ++i) {
        eng::GameObject* extra = eng::GameObject::Create("Extra" + std::to_string(i));
        // Stands in for a whole truck: a racer needs a component that carries drive inputs, or its
        // record stays empty as in the test above.
        extra->AddComponent<replaytest::InputsOnly>();
        all.push_back(extra->AddComponent<game::Statistics>());
    }
    // The log's counter runs on across tests, so only the difference from this reading means
    // anything.
    const uint64_t warnings = eng::Log::count(eng::LogLevel::Warning);
    replay->GetRacersAndStartRecording(all);
    EXPECT_EQ(eng::Log::count(eng::LogLevel::Warning), warnings + 1);
    EXPECT_EQ(replay->racers.size(), 100u);
    RunSteps(3);
    EXPECT_EQ(replay->racers[99].vehicleState.size(), 3u);
}

// A second start that was obeyed would drop the first 100 frames and leave 100; ignoring it gives
// 100 + 100 = 200. The second stop finds nothing to end and must not clear or recount what is
// there.
TEST_F(ReplayManagerTest, ASecondStartWhileRecordingIsIgnoredAndStoppingTwiceKeepsTheFrames) {
    BuildRace(2);
    replay->GetRacersAndStartRecording(Racers());
    RunSteps(100);
    replay->GetRacersAndStartRecording(Racers());
    RunSteps(100);
    replay->StopRecording();
    EXPECT_EQ(replay->TotalFrames(), 200);
    replay->StopRecording();
    EXPECT_EQ(replay->TotalFrames(), 200);
    EXPECT_EQ(replay->GetTotalFrames(), 200);
}

// Records have to stay equally long, because playback uses one frame number for all racers. After
// the truck is destroyed at 200 frames, the remaining 300 steps therefore repeat its last state,
// up to 500. RecordedRacers counts only racers whose object still exists, hence 2 and not 3.
TEST_F(ReplayManagerTest, ARacerDestroyedMidRaceStandsOnWhereItWasLastSeen) {
    BuildRace(3);
    trucks[2].body->SetVelocity({0, 0, 6});
    replay->GetRacersAndStartRecording(Racers());
    RunSteps(200);
    // Copied by value: the record grows by 300 more states, and a reference into it could dangle
    // once the vector reallocates.
    const eng::Vector3 last = replay->racers[2].vehicleState.back().Position;
    eng::Object::Destroy(trucks[2].root);
    RunSteps(300);
    replay->StopRecording();
    ASSERT_EQ(replay->racers[2].vehicleState.size(), 500u);
    for (int f = 200; f < 500; ++f) {
        const eng::Vector3 p = replay->racers[2].vehicleState[static_cast<size_t>(f)].Position;
        EXPECT_EQ(p.z, last.z) << "frame " << f;
    }
    EXPECT_EQ(replay->RecordedRacers().size(), 2u);
    // Playing it back does not touch the missing truck.
    replay->ViewReplay();
    RunSteps(5);
    EXPECT_EQ(replay->CurrentFrame, 5);
}

TEST_F(ReplayManagerTest, AFullRecordingStopsWithOneLine) {
    BuildRace(1);
    replay->GetRacersAndStartRecording(Racers());
    // Taken only after the start call, which is what fills the racers list. The reference stays
    // good while the list itself is not rebuilt, even though the states inside it grow.
    auto& states = replay->racers[0].vehicleState;
    // Leaves room for five more frames, so a run of 20 steps crosses the limit. Five states are
    // added, recording ends by itself, and the other 15 steps neither add a state nor log another
    // warning.
    states.resize(ReplayManager::kMaxFrames - 5);
    const uint64_t warnings = eng::Log::count(eng::LogLevel::Warning);
    RunSteps(20);
    EXPECT_EQ(replay->replayState, State::NONE);
    EXPECT_EQ(replay->TotalFrames(), ReplayManager::kMaxFrames);
    EXPECT_EQ(states.size(), static_cast<size_t>(ReplayManager::kMaxFrames));
    EXPECT_EQ(eng::Log::count(eng::LogLevel::Warning), warnings + 1);
}

// The speed controls of the replay screen.
TEST_F(ReplayManagerTest, SpeedButtonsPauseAndTimeScale) {
    // No replay is started here, as the buttons act on PlaybackSpeed and the engine's time scale
    // alone. The checks build on each other, so their order matters.
    BuildRace(1);
    replay->AdjustPlaybackSpeed(2);
    EXPECT_EQ(replay->PlaybackSpeed, 2);
    replay->AdjustPlaybackSpeed(2);
    EXPECT_EQ(replay->PlaybackSpeed, 1);  // the same button twice: normal speed
    replay->PauseReplay();
    EXPECT_EQ(replay->PlaybackSpeed, 0);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    // Choosing a speed while paused also ends the pause: the time scale has to return to 1, or
    // physics steps would stay frozen at the new speed.
    replay->AdjustPlaybackSpeed(4);
    EXPECT_EQ(replay->PlaybackSpeed, 4);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    replay->PauseReplay();
    // The second press resumes at normal speed; the 4 chosen before the pause is not remembered.
    replay->PauseReplay();
    EXPECT_EQ(replay->PlaybackSpeed, 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(ReplayManagerTest, SpeedFourShowsEveryFourthFrameThenLoopsOnceWithAFade) {
    BuildRace(2);
    RecordSynthetic(1000);
    replay->ViewReplay();
    replay->AdjustPlaybackSpeed(4);
    std::vector<int> shown;
    // The first 249 steps show frames 4, 8 and so on up to 4 * 249 = 996. Step 250 would reach
    // 1000, past the last index 999, so it wraps to frame 0 and the next step shows 4 again at the
    // same speed.
    for (int step = 0; step < 250; ++step) {
        RunSteps(1);
        shown.push_back(replay->CurrentFrame);
        // The step that wraps is left out, because the exact placement is only checked away from
        // frame 0.
        if (replay->CurrentFrame > 0) {
            // Away from normal speed the truck is placed exactly, and held kinematic.
            const eng::Vector3 p = trucks[1].root->transform().position();
            EXPECT_NEAR(p.z, 0.1f * static_cast<float>(replay->CurrentFrame), 1e-4f);
            EXPECT_TRUE(trucks[1].body->isKinematic());
        }
    }
    for (int k = 0; k < 249; ++k) ASSERT_EQ(shown[static_cast<size_t>(k)], 4 * (k + 1));
    EXPECT_EQ(shown.back(), 0);
    // Comparing the whole list proves both the length of the fade and that it was asked for just
    // once.
    EXPECT_EQ(screens.fades, std::vector<float>{0.3f});
    RunSteps(1);
    EXPECT_EQ(replay->CurrentFrame, 4);
    EXPECT_EQ(replay->PlaybackSpeed, 4);
}

TEST_F(ReplayManagerTest, NormalSpeedKeepsTheBodiesPhysicalAndWritesTheInputs) {
    BuildRace(2);
    RecordSynthetic(1000);
    replay->ViewReplay();
    replay->CurrentFrame = 100;  // near the start any speed drops back to normal
    replay->AdjustPlaybackSpeed(2);
    // Ten steps at speed 2 lead from frame 100 to 120, with the bodies kinematic and placed by the
    // replay. Back at speed 1 they must be released, so that physics moves them on the recorded
    // inputs; three steps later the cursor is at 123.
    RunSteps(10);
    EXPECT_TRUE(trucks[0].body->isKinematic());
    replay->AdjustPlaybackSpeed(1);
    RunSteps(3);
    EXPECT_FALSE(trucks[0].body->isKinematic());
    const auto* drive = trucks[0].root->GetComponent<replaytest::InputsOnly>();
    const game::VehicleState want = SyntheticState(0, replay->CurrentFrame);
    EXPECT_FLOAT_EQ(drive->throttle, want.Throttle);
    EXPECT_FLOAT_EQ(drive->steer, want.Steer);
    EXPECT_TRUE(drive->canBeControlled);
}

TEST_F(ReplayManagerTest, RewindingStaysInsideTheRecording) {
    struct Case {
        int from, speed, frame, speedAfter;
    };
    // Each case takes one step back. 5 - 3 = 2 and 2 - 1 = 1 are valid frames, yet so close to the
    // start that the speed returns to 1; 5 - 8 = -3 is held at 0. Far from the start, 500 - 3 =
    // 497 keeps the speed at -3.
    for (const Case c : {Case{5, -3, 2, 1}, Case{5, -8, 0, 1}, Case{2, -1, 1, 1}, Case{500, -3, 497, -3}}) {
        BuildRace(1);
        RecordSynthetic(1000);
        replay->ViewReplay();
        replay->CurrentFrame = c.from;
        replay->PlaybackSpeed = c.speed;
        RunSteps(1);
        EXPECT_EQ(replay->CurrentFrame, c.frame) << c.from << " at " << c.speed;
        EXPECT_EQ(replay->PlaybackSpeed, c.speedAfter) << c.from << " at " << c.speed;
        // The list still points at this case's trucks, so it is emptied before the next pass
        // builds a new race.
        trucks.clear();
    }
}

TEST_F(ReplayManagerTest, PercentIsTheShownShareOfTheFrames) {
    BuildRace(1);
    RecordSynthetic(1000);
    replay->ViewReplay();
    // The step moves on to frame 250 before the share is read: 250 / 1000 = 0.25.
    replay->CurrentFrame = 249;
    RunSteps(1);
    EXPECT_FLOAT_EQ(replay->ReplayPercent(), 0.25f);
}

TEST_F(ReplayManagerTest, ViewAndExitSwitchTheRaceButLeaveUnfinishedRacersUnfinished) {
    BuildRace(3);
    RecordSynthetic(300);
    replay->ViewReplay();
    EXPECT_EQ(cameras.cinematic, 1);
    EXPECT_EQ(race->raceState, game::RaceManager::RaceState::Replay);
    EXPECT_EQ(replay->replayState, State::Playing);
    for (const auto& t : trucks) {
        const auto* stats = t.root->GetComponent<game::Statistics>();
        EXPECT_FALSE(stats->finishedRace);
        EXPECT_FALSE(stats->enabled());  // its clocks and laps stay as the race left them
    }
    RunSteps(10);
    // A speed other than 1 is set first, so that the reset done by ExitReplay can be seen. The
    // five steps at the end then advance by five frames and not by ten.
    replay->AdjustPlaybackSpeed(2);
    replay->ExitReplay();
    EXPECT_EQ(race->raceState, game::RaceManager::RaceState::Complete);
    EXPECT_EQ(replay->PlaybackSpeed, 1);
    EXPECT_EQ(replay->replayState, State::Playing);  // still running behind the results
    const int at = replay->CurrentFrame;
    RunSteps(5);
    EXPECT_EQ(replay->CurrentFrame, at + 5);
}

TEST_F(ReplayManagerTest, AShorterRecordIsSkippedWhereItHasNoFrame) {
    BuildRace(2);
    RecordSynthetic(400);
    // Racer 0 still sets the length at 400 frames, so playback runs on past frame 99, where racer
    // 1's states end. Reading on there would go out of bounds; the record must be passed over
    // while racer 0 keeps moving.
    replay->racers[1].vehicleState.resize(100);
    replay->ViewReplay();
    RunSteps(200);
    EXPECT_EQ(replay->CurrentFrame, 200);
    // Frame 200 puts the truck at 20.0, and physics carries it on by about 0.1 within the same
    // step at normal speed.
    EXPECT_NEAR(trucks[0].root->transform().position().z, 20.1f, 0.2f);
}

// The viewer's cursor.
TEST_F(ReplayManagerTest, RatesSnapToTheLadder) {
    BuildRace(1);
    struct Case {
        float asked, got;
    };
    // A request goes to the nearest step, so 0.3 becomes 0.25, and values beyond the ends stop at
    // 4 or -4 with their sign kept. NAN compares false with everything and needs its own way to 0,
    // which is a pause.
    for (const Case c : {Case{0.3f, 0.25f}, Case{10.0f, 4.0f}, Case{-7.0f, -4.0f}, Case{-1.0f, -1.0f},
                         Case{0.0f, 0.0f}, Case{NAN, 0.0f}, Case{1.1f, 1.0f}}) {
        replay->SetRate(c.asked);
        EXPECT_EQ(replay->rate(), c.got) << c.asked;
    }
}

TEST_F(ReplayManagerTest, ReversePlaysBackToTheStartAndStops) {
    BuildRace(2);
    RecordSynthetic(1000);
    replay->ViewReplay();
    replay->Seek(300);
    replay->SetRate(-1);
    // At rate -1 the cursor goes back one frame at a time: 300 - 297 = 3, which is z = 0.3. Ten
    // more frames would pass the start, so it stops at 0 and the rate becomes 0 instead of looping
    // as PlaybackSpeed does.
    RunFrames(297);
    EXPECT_EQ(replay->CurrentFrame, 3);
    EXPECT_NEAR(trucks[1].root->transform().position().z, 0.3f, 1e-3f);
    RunFrames(10);
    EXPECT_EQ(replay->CurrentFrame, 0);
    EXPECT_EQ(replay->rate(), 0.0f);
    EXPECT_TRUE(trucks[1].body->isKinematic());
}

TEST_F(ReplayManagerTest, SlowMotionShowsPosesBetweenTheFrames) {
    BuildRace(1);
    RecordSynthetic(1000);
    replay->ViewReplay();
    replay->Seek(100);
    replay->SetRate(0.25f);
    std::vector<float> z;
    for (int i = 0; i < 8; ++i) {
        // Each run moves the cursor by 0.25, so the first pose is that of position 100.25, z =
        // 10.025, blended from frames 100 and 101. After eight runs it is at 102, and CurrentFrame
        // shows that whole number.
        RunFrames(1);
        z.push_back(trucks[0].root->transform().position().z);
    }
    EXPECT_EQ(replay->CurrentFrame, 102);
    for (size_t i = 0; i < z.size(); ++i)
        EXPECT_NEAR(z[i], 0.1f * (100.0f + 0.25f * static_cast<float>(i + 1)), 1e-4f) << i;
}

TEST_F(ReplayManagerTest, SeekingBackClearsTheMarksAndSteppingMovesOneFrame) {
    BuildRace(1);
    eng::GameObject* marksObject = eng::GameObject::Create("Skidmarks");
    auto* marks = marksObject->AddComponent<game::Skidmark>();
    RunSteps(1);
    RecordSynthetic(6000);
    replay->ViewReplay();
    replay->SetRate(0);
    replay->Seek(5000);
    marks->AddSkidMark({0, 0, 0}, {0, 1, 0}, 1, -1);
    EXPECT_EQ(marks->markIndex, 1);
    replay->Seek(5200);
    EXPECT_EQ(marks->markIndex, 1);  // forwards: the marks stay
    // Going back makes the existing marks belong to a stretch not yet driven, so the marks are
    // emptied and can be laid again.
    replay->Seek(100);
    EXPECT_EQ(marks->markIndex, 0);
    EXPECT_EQ(replay->CurrentFrame, 100);
    replay->StepFrames(1);
    EXPECT_EQ(replay->CurrentFrame, 101);
    RunFrames(3);
    EXPECT_EQ(replay->CurrentFrame, 101);  // paused: nothing moves by itself
    EXPECT_NEAR(trucks[0].root->transform().position().z, 10.1f, 1e-4f);
    replay->StepFrames(-1);
    EXPECT_EQ(replay->CurrentFrame, 100);
    // Seeks are held inside the recording: with 6000 frames the last index is 5999, and a negative
    // target becomes 0.
    replay->Seek(99999);
    EXPECT_EQ(replay->CurrentFrame, 5999);
    replay->Seek(-5);
    EXPECT_EQ(replay->CurrentFrame, 0);
}

// Saving and loading.
TEST_F(ReplayManagerTest, SnapshotHoldsTheRaceAndItsRacers) {
    BuildRace(3);
    // Seed and laps are set before recording so that the snapshot's header can be checked against
    // values chosen here.
    replay->raceSeed = 42;
    race->totalLaps = 2;
    replay->GetRacersAndStartRecording(Racers());
    RunSteps(120);
    replay->StopRecording();
    const game::ReplayData data = replay->Snapshot();
    EXPECT_EQ(data.header.frames, 120);
    EXPECT_EQ(data.header.seed, 42u);
    EXPECT_EQ(data.header.laps, 2);
    EXPECT_EQ(data.header.track, "Test");
    ASSERT_EQ(data.header.racers.size(), 3u);
    EXPECT_TRUE(data.header.racers[0].player);
    EXPECT_EQ(data.header.racers[2].racerName, "Racer2");
    // The outer index of states matches the header's racer list, so states[1] belongs to
    // racers[1].
    ASSERT_EQ(data.states.size(), 3u);
    EXPECT_EQ(data.states[1].size(), 120u);
    EXPECT_EQ(data.states[1][60].Position.x, replay->racers[1].vehicleState[60].Position.x);
}

TEST_F(ReplayManagerTest, ALoadedReplayBindsItsRacersToTheNearestTrucksAndPlays) {
    BuildRace(3);
    game::ReplayData data;
    data.header.frames = 200;
    // The file's racers in another order: 0 stands by truck 2, 1 is the player, 2 by truck 1; a
    // fourth has no truck left.
    const int near[] = {2, 0, 1, 2};
    for (int e = 0; e < 4; ++e) {
        game::ReplayHeader::Entry entry;
        entry.racerName = "File" + std::to_string(e);
        entry.player = e == 1;
        data.header.racers.push_back(entry);
        std::vector<game::VehicleState> states;
        // Gives file racer e the path of truck near[e], so its first pose lies by that truck. The
        // fourth asks for truck 2 as well, which racer 0 already takes; only three trucks exist,
        // so that record is dropped.
        for (int f = 0; f < 200; ++f) states.push_back(SyntheticState(near[e], f));
        data.states.push_back(states);
    }
    data.chassis.resize(4);
    // An empty recording is refused and must leave the race its own: TakesOverRace stays false
    // until a usable one is loaded.
    EXPECT_FALSE(replay->LoadRecording(game::ReplayData{}));
    EXPECT_FALSE(replay->TakesOverRace());
    ASSERT_TRUE(replay->LoadRecording(data));
    EXPECT_TRUE(replay->TakesOverRace());
    replay->StartPlayback();
    EXPECT_EQ(replay->replayState, State::Playing);
    EXPECT_EQ(replay->TotalFrames(), 200);
    EXPECT_EQ(race->raceState, game::RaceManager::RaceState::Replay);
    EXPECT_EQ(cameras.cinematic, 1);
    ASSERT_EQ(replay->racers.size(), 3u);
    EXPECT_EQ(replay->racers[0].racer.get(), trucks[2].root);
    // The player's record goes to the player's truck, here truck 0, and the truck's Statistics
    // takes the name from the file.
    EXPECT_EQ(replay->racers[1].racer.get(), trucks[0].root);
    EXPECT_EQ(replay->racers[2].racer.get(), trucks[1].root);
    EXPECT_EQ(trucks[0].root->GetComponent<game::Statistics>()->racerDetails.racerName, "File1");
    // The race's own recording start does not throw the loaded frames away.
    replay->GetRacersAndStartRecording(Racers());
    RunSteps(50);
    EXPECT_EQ(replay->CurrentFrame, 50);
    EXPECT_NEAR(trucks[0].root->transform().position().z, 5.1f, 0.05f);
}

TEST_F(ReplayManagerTest, AFileWithoutAPlayerLendsThePlayersTruckToItsNearestRacer) {
    BuildRace(2);
    game::ReplayData data;
    data.header.frames = 50;
    for (int e = 0; e < 2; ++e) {
        game::ReplayHeader::Entry entry;
        entry.racerName = "File" + std::to_string(e);
        data.header.racers.push_back(entry);
        std::vector<game::VehicleState> states;
        // The paths are swapped: file racer 0 follows truck 1 and racer 1 follows truck 0. Neither
        // entry is marked as player, so the player's truck is not held back but goes by distance
        // like the other one, and both records find a truck.
        for (int f = 0; f < 50; ++f) states.push_back(SyntheticState(1 - e, f));
        data.states.push_back(states);
    }
    ASSERT_TRUE(replay->LoadRecording(data));
    replay->StartPlayback();
    ASSERT_EQ(replay->racers.size(), 2u);
    EXPECT_EQ(replay->racers[0].racer.get(), trucks[1].root);
    EXPECT_EQ(replay->racers[1].racer.get(), trucks[0].root);
}

}  // namespace
