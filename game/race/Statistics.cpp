/*
 * Follows one racer through the race: route nodes, clocks, driving direction, laps, gates and the
 * finish. Start takes the nodes and gates from RaceManager's containers, and each frame Update
 * marks the nodes the target marker reaches, runs the clocks and checks the direction. Crossing
 * the line counts only once the last node is marked; NewLap then records the times, clears the
 * marks and may finish the race or knock out the last racer. The flags and rank kept here are what
 * the manager, the standings and the drivers go by.
 */
#include "game/race/Statistics.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/PlayerControl.h"
#include "game/vehicles/VehicleDrive.h"
#include "game/vehicles/VehicleDriveSettings.h"

namespace game {

namespace {

// Adds a parent before its children and siblings in their listed order. That order becomes the
// node order of the path, so the hierarchy must follow the route.
void CollectDescendants(eng::Transform& holder, std::vector<eng::Ref<eng::GameObject>>& out) {
    for (eng::Transform* child : holder.children()) {
        out.emplace_back(&child->gameObject());
        CollectDescendants(*child, out);
    }
}

// Null when there is no driver, and also when the driver found is not a Behaviour and so cannot be
// switched on or off.
eng::Behaviour* OpponentDriverOf(eng::GameObject& go) {
    return dynamic_cast<eng::Behaviour*>(go.GetComponent<RaceLinks::OpponentDriver>());
}

void PlaySound(RaceLinks::Sounds::DefaultSound sound) {
    if (RaceLinks::sounds) RaceLinks::sounds->PlayDefaultSound(sound);
}

}  // namespace

bool Statistics::isPlayer() const {
    return gameObject().CompareTag("Player");
}

void Statistics::Start() {
    RaceManager* rm = RaceManager::instance;
    if (!rm) {
        // There are no rules or route to follow without a manager, so the component switches
        // itself off.
        SetEnabled(false);
        return;
    }

    path.clear();
    if (eng::GameObject* holder = rm->pathContainer.get()) CollectDescendants(holder->transform(), path);
    passednodes.assign(path.size(), false);
    // Starts at the first node, so a respawn before any node is passed has somewhere to go. With
    // an empty path it is null, and RespawnRacer ignores the call.
    lastPassedNode = path.empty() ? eng::Ref<eng::GameObject>() : path.front();
    currentNodeNumber = 0;

    // Only the gates of this race's kind count, and only those switched on in the scene.
    checkpoints.clear();
    if (eng::GameObject* holder = rm->checkpointContainer.get()) {
        bool wanted = true;
        Checkpoint::CheckpointType kind = Checkpoint::CheckpointType::Speedtrap;
        if (rm->raceType == RaceManager::RaceType::SpeedTrap)
            kind = Checkpoint::CheckpointType::Speedtrap;
        else if (rm->raceType == RaceManager::RaceType::Checkpoints)
            kind = Checkpoint::CheckpointType::TimeCheckpoint;
        else
            wanted = false;
        if (wanted)
            for (Checkpoint* gate : holder->GetComponentsInChildren<Checkpoint>())
                if (gate->checkpointType == kind) checkpoints.emplace_back(gate);
    }
    // Matches checkpoints index by index, as passednodes matches path, so the two lists must
    // change size together.
    passedcheckpoints.assign(checkpoints.size(), false);

    lap = 1;
    // The lap clock starts from the time limit in the race types that have one and from zero in
    // the rest.
    switch (rm->raceType) {
        case RaceManager::RaceType::Elimination:
            lapTimeCounter = rm->eliminationTime;
            break;
        case RaceManager::RaceType::Checkpoints:
            lapTimeCounter = rm->initialCheckpointTime;
            break;
        case RaceManager::RaceType::Drift:
            lapTimeCounter = rm->timeLimit ? rm->driftTimeLimit : 0.0f;
            break;
        default:
            lapTimeCounter = 0.0f;
            break;
    }
    // A time trial has no last lap: NewLap skips the lap limit when this is set.
    infiniteLaps = rm->raceType == RaceManager::RaceType::TimeTrial;
    currentLapTime = RaceManager::FormatTime(lapTimeCounter);
    totalRaceTime = RaceManager::FormatTime(totalTimeCounter);
    body_ = GetComponent<eng::Rigidbody>();
}

void Statistics::Update() {
    RaceManager* rm = RaceManager::instance;
    if (!rm) return;
    const float dt = eng::Time::deltaTime();
    // Nodes come first, so a forced respawn in CheckWrongway already uses this frame's
    // lastPassedNode.
    PassNodes();
    RunClocks(dt);
    CheckWrongway(dt);
}

void Statistics::PassNodes() {
    if (path.empty()) return;
    eng::GameObject* marker = target.get();
    if (!marker) return;
    const int count = static_cast<int>(path.size());
    // Guards the index before it is used, in case the stored number no longer fits the path.
    if (currentNodeNumber < 0 || currentNodeNumber >= count) currentNodeNumber = 0;
    const int n = currentNodeNumber;
    const eng::Vector3 at = marker->transform().position();
    // The next node, or the one after it: from the front of the grid the marker starts beyond the
    // node at the line, and would otherwise never pass it and lose the racer its first lap.
    const int reach = count > 1 ? 2 : 1;
    for (int k = 0; k < reach; ++k) {
        const int i = (n + k) % count;
        eng::GameObject* node = path[i].get();
        // Measured from the marker, which runs ahead, not from the vehicle itself.
        if (!node || (node->transform().position() - at).magnitude() > registerDistance) continue;
        // Marks the skipped node too. With ten nodes, the current one 3 and the marker near node 4
        // only, nodes 3 and 4 are marked, the current number becomes 5 and lastPassedNode becomes
        // node 3.
        for (int j = 0; j <= k; ++j) passednodes[(n + j) % count] = true;
        currentNodeNumber = n + k + 1;
        // The node before the one the marker reached, because the vehicle is still behind the
        // marker. For node 0 that is the last node of the path.
        lastPassedNode = path[i == 0 ? count - 1 : i - 1];
        break;
    }
    // Read from the last node's mark in each frame that gets this far, so clearing the flag alone
    // would not last; NewLap clears the marks as well.
    passedAllNodes = passednodes.back();
    // Wraps around the path: with ten nodes, 10 becomes 0 and 11 becomes 1.
    if (currentNodeNumber >= count) currentNodeNumber -= count;
}

void Statistics::RunClocks(float dt) {
    RaceManager* rm = RaceManager::instance;
    if (rm->raceStarted && !finishedRace && !knockedOut) {
        if (rm->timerType == RaceManager::TimerType::CountUp) {
            lapTimeCounter += dt;
        } else {
            lapTimeCounter -= dt;
            // What zero means depends on the race type: a Checkpoints racer is knocked out, a
            // Drift racer has finished.
            if (lapTimeCounter <= 0.0f) {
                if (rm->raceType == RaceManager::RaceType::Checkpoints) {
                    // The manager shows the time-out; the flag makes sure it happens once.
                    rm->KnockoutRacer(*this);
                    knockedOut = true;
                } else if (rm->raceType == RaceManager::RaceType::Drift) {
                    FinishRace();
                }
                // An elimination lap clock runs on below zero: the elimination clock decides.
            }
        }
        // Both clocks stop with the racer's race.
        totalTimeCounter += dt;
    }
    // The texts are refreshed even when the clocks stand still, so they keep showing the final
    // times.
    currentLapTime = RaceManager::FormatTime(lapTimeCounter);
    totalRaceTime = RaceManager::FormatTime(totalTimeCounter);
}

void Statistics::CheckWrongway(float dt) {
    const bool was = goingWrongway;
    // Uses the timer as the previous frame left it, so the flag goes up after a full second of
    // driving backwards without a break.
    goingWrongway = wrongwayTimer >= 1.0f;

    bool backwards = false;
    if (eng::GameObject* marker = target.get()) {
        const float a =
            std::fabs(marker->transform().eulerAngles().y - gameObject().transform().eulerAngles().y);
        if (!body_) body_ = GetComponent<eng::Rigidbody>();
        const float speed = body_ ? body_->speed() : 0.0f;  // no body: it is not driving anywhere
        // The yaw difference is taken without wrapping, and the window allows for it: headings of
        // 350 and 170 differ by 180 and count as backwards, while 359 and 1 differ by 358 and do
        // not. Below a speed of 5 the heading is ignored, so a vehicle turning on the spot is not
        // reported.
        backwards = a >= 120.0f && a <= 230.0f && speed >= 5.0f;
    }
    if (backwards)
        wrongwayTimer += dt;
    else
        wrongwayTimer = 0.0f;

    RaceManager* rm = RaceManager::instance;
    // Fires only on the frame the flag turns true, so one wrong-way spell does not respawn the
    // racer frame after frame.
    if (goingWrongway && !was && rm->forceWrongwayRespawn)
        rm->RespawnRacer(gameObject(), lastPassedNode.get(), 0.1f);
}

void Statistics::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag("FinishLine") || other.CompareTag("Finish")) {
        // Without the last node's mark a crossing is ignored, so driving back and forth over the
        // line earns no laps.
        if (passedAllNodes) NewLap();
    }
    // The gate may carry its trigger on a child.
    if (Checkpoint* gate = other.GetComponentInParent<Checkpoint>()) {
        // Gates of another kind were left out of the list in Start, so passing one finds no match
        // and has no effect.
        for (size_t i = 0; i < checkpoints.size(); ++i) {
            if (checkpoints[i].get() != gate) continue;
            // A gate counts once per lap, even if several colliders of the vehicle enter it.
            // NewLap clears the marks for the next lap.
            if (!passedcheckpoints[i]) {
                passedcheckpoints[i] = true;
                RegisterCheckpoint(gate->checkpointType, gate->timeToAdd);
            }
            break;
        }
    }
}

void Statistics::NewLap() {
    RaceManager* rm = RaceManager::instance;
    if (!rm || finishedRace || knockedOut) return;
    // Cleared first: a truck's second collider crossing the line in the same step is the same lap.
    passedAllNodes = false;

    prevLapTime = currentLapTime;
    // Has to be set before CheckBestLap, which compares the best time with this value.
    prevLapCounter = lapTimeCounter;
    CheckBestLap();
    // From the race clock: a count-down lap clock holds time left, not the lap's time.
    lapTimes.push_back(totalTimeCounter - lapStartedAt_);
    // The next lap is measured from here: with the race clock at 62 s on one crossing and 121.5 s
    // on the next, the second lap is stored as 59.5 s.
    lapStartedAt_ = totalTimeCounter;

    passednodes.assign(passednodes.size(), false);
    passedcheckpoints.assign(passedcheckpoints.size(), false);
    lap += 1;

    if (!infiniteLaps) {
        // The lap number is that of the lap now beginning. With three laps in total, the crossing
        // that makes it 3 announces the final lap and the one that makes it 4 finishes the race.
        if (lap == rm->totalLaps && isPlayer() && rm->showRaceInfoMessages) rm->ShowInfo("Final Lap!", 2.0f);
        if (lap > rm->totalLaps) FinishRace();
    }
    // Reset only after the lap's time has been saved and compared above. A count-down clock is
    // left running across laps.
    if (rm->timerType == RaceManager::TimerType::CountUp) lapTimeCounter = 0.0f;

    if (rm->raceType == RaceManager::RaceType::LapKnockout) {
        RankManager* ranks = RankManager::instance;
        // True when exactly one live racer is ranked behind this one. With six racers still in,
        // the racer ranked fifth completing its lap gives 6 == 5 + 1, and the sixth is knocked
        // out.
        if (ranks && ranks->currentRacers == rank + 1) {
            // The published rank can lag the standings by a moment: never knock out the racer that
            // just completed the lap.
            if (Statistics* last = rm->GetLastPlace(); last && last != this) rm->KnockoutRacer(*last);
        }
    }
}

void Statistics::CheckBestLap() {
    // A count-down clock below zero is no lap time: nothing to compare, store or replay.
    if (lapTimeCounter < 0.0f || std::isnan(lapTimeCounter)) return;

    RaceManager* rm = RaceManager::instance;
    enum class GhostStep { None, FirstLap, Beaten, NotBeaten } step = GhostStep::None;
    // Zero stands for no best lap yet. NewLap has just copied lapTimeCounter into prevLapCounter,
    // so the branches here compare the same lap.
    if (bestLapCounter == 0.0f) {
        bestLapCounter = lapTimeCounter;
        bestLapTime = RaceManager::FormatTime(bestLapCounter);
        step = GhostStep::FirstLap;
    } else if (bestLapCounter > prevLapCounter) {
        bestLapCounter = prevLapCounter;
        bestLapTime = RaceManager::FormatTime(bestLapCounter);
        step = GhostStep::Beaten;
    } else if (bestLapCounter < prevLapCounter) {
        step = GhostStep::NotBeaten;
    }

    // A lap that exactly equals the best leaves the step at None, so the present ghost stays as it
    // is.
    if (step != GhostStep::None && rm->enableGhostVehicle) {
        if (RaceLinks::Ghost* ghost = GetComponent<RaceLinks::Ghost>()) {
            if (step == GhostStep::NotBeaten)
                ghost->UseCachedValues();
            else
                ghost->CacheValues();
            // Creating the ghost copies this object and starts the copy's Ghost component, so the
            // values are prepared before this call and cleared only after it.
            rm->CreateGhostVehicle(gameObject());
            ghost->ClearValues();
        }
    }

    if (isPlayer()) StoreBestTime();
}

void Statistics::StoreBestTime() {
    RaceManager* rm = RaceManager::instance;
    // The scene's name is part of both keys, so each track keeps its own best time.
    const std::string& scene = eng::SceneManager::GetActiveScene().name();
    const std::string textKey = "BestTime" + scene;
    const std::string floatKey = "BestTimeFloat" + scene;
    // Text and number always come from the one value.
    const float value = lapTimeCounter;
    auto write = [&] {
        eng::PreferenceStore::SetString(textKey, RaceManager::FormatTime(value));
        eng::PreferenceStore::SetFloat(floatKey, value);
        if (rm->showRaceInfoMessages) rm->ShowInfo("New best time!", 2.0f);
    };
    if (!eng::PreferenceStore::HasKey(floatKey)) write();
    // After a first write the stored number equals this value, and the strict comparison keeps the
    // message from showing twice.
    if (eng::PreferenceStore::GetFloat(floatKey) > value) write();
}

void Statistics::RegisterCheckpoint(Checkpoint::CheckpointType type, float timeAdd) {
    RaceManager* rm = RaceManager::instance;
    if (!rm || finishedRace || knockedOut) return;

    if (type == Checkpoint::CheckpointType::TimeCheckpoint) {
        checkpoint += 1;
        // The gate's bonus goes straight onto the lap clock: 12.5 s left and a gate worth 10 s
        // give 22.5 s.
        lapTimeCounter += timeAdd;
        if (isPlayer()) {
            PlaySound(RaceLinks::Sounds::DefaultSound::Checkpoint);
            if (rm->showRaceInfoMessages) rm->ShowInfo("+ " + RaceManager::FormatTime(timeAdd), 1.0f);
        }
        return;
    }

    if (rm->raceType != RaceManager::RaceType::SpeedTrap) return;
    float speed = 0.0f;
    std::string speedText = "0";
    if (auto* light = GetComponent<LightDrive>()) {
        speed = light->speed();
        speedText = eng::Format::Float(speed);
    } else if (auto* bike = GetComponent<Motorbike_Controller>()) {
        speed = bike->currentSpeed;
        speedText = eng::Format::Float(speed);
    } else if (auto* drive = GetComponent<VehicleDrive>()) {
        // Rounded before it is added, so the record grows by the same whole number the message
        // shows: 87.6 counts and reads as 88.
        const int whole = eng::Mathf::RoundToInt(drive->speed());
        speed = static_cast<float>(whole);
        speedText = eng::Format::Int(whole);
    }
    // A sum over the traps passed, not the highest single speed. RankManager sorts speed-trap
    // races by it.
    speedRecord += speed;
    if (isPlayer()) {
        PlaySound(RaceLinks::Sounds::DefaultSound::SpeedTrap);
        if (rm->showRaceInfoMessages) rm->ShowInfo("+ " + speedText + VehicleDriveSettings::UnitName(), 1.0f);
    }
}

void Statistics::FinishRace() {
    if (finishedRace) return;
    // Set before RankNow, which scores a racer as 100 % complete only when this flag is up. It
    // also makes a second call return at once.
    finishedRace = true;
    RaceManager* rm = RaceManager::instance;
    if (!rm) return;
    if (isPlayer()) {
        // Ranks are published twice a second; a finish just after an overtake needs them now.
        if (RankManager* ranks = RankManager::instance) ranks->RankNow();
        rm->EndRace(rank);
    }
    if (rm->continueAfterFinish)
        AIMode();
    else
        rm->DisableRacerInput(gameObject());
}

// Hands the vehicle to an opponent driver after a finish or the player's knock-out. A driver
// already on the object is switched back on; otherwise the registered hook is asked to add one,
// and without a hook none is added.
void Statistics::AIMode() {
    if (auto* drive = GetComponent<CarDrive>()) drive->externallyControlled = true;
    if (eng::Behaviour* driver = OpponentDriverOf(gameObject())) {
        driver->SetEnabled(true);
    } else if (RaceLinks::addOpponentDriver) {
        RaceLinks::addOpponentDriver(gameObject());
    }
    // The driver has the wheel; the player keeps only pause and respawn.
    if (auto* input = GetComponent<PlayerControl>()) input->drivesVehicle = false;
}

// Undoes AIMode's switches. The driver is disabled rather than removed, so a later AIMode finds it
// and only has to enable it again.
void Statistics::PlayerMode() {
    if (auto* drive = GetComponent<CarDrive>()) drive->externallyControlled = false;
    if (eng::Behaviour* driver = OpponentDriverOf(gameObject())) driver->SetEnabled(false);
    if (auto* input = GetComponent<PlayerControl>()) input->drivesVehicle = true;
}

}  // namespace game
