/*
 * Takes a race from scene objects and stored choices to a running field of vehicles. Awake
 * publishes the shared instance and the hooks that vehicle code calls; Start applies the mode,
 * adapts the settings to the race type, turns the route nodes and fills the grid. Spawning then
 * hands over to a replay, the starting-grid camera or the countdown, and the countdown unlocks the
 * vehicles through StartRace. Settings are changed in place along the way, so later steps read the
 * adjusted values and the order of the steps matters. Screens, sounds, cameras, replay and
 * analytics are reached through RaceLinks, and each is tested for null before use.
 */
#include "game/race/RaceManager.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/audio/AudioListener.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/DataLoader.h"
#include "game/race/RaceLinks.h"
#include "game/race/RacePreferences.h"
#include "game/race/RankManager.h"
#include "game/race/StandingsLog.h"
#include "game/race/Statistics.h"
#include "game/vehicles/MonsterTruckController.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/PlayerControl.h"
#include "game/vehicles/VehicleDrive.h"
#include "game/vehicles/VehicleDriveSettings.h"

namespace game {

namespace {

// Indexed by the numeric value of RaceType, so the order here must match the enum in the header.
// RaceTypeName and ParseRaceType both rely on it.
constexpr const char* kRaceTypeNames[] = {"Circuit",     "LapKnockout", "TimeTrial", "SpeedTrap",
                                          "Checkpoints", "Elimination", "Drift"};

// Every descendant of holder, depth first in hierarchy order, the holder itself left out.
void CollectDescendants(const eng::Transform& holder, std::vector<eng::GameObject*>& out) {
    // A child goes in before its own children: a holder with A (which has child A1) and B yields
    // A, A1, B. Nested objects therefore count as entries of their own for grid slots and route
    // nodes.
    for (eng::Transform* child : holder.children()) {
        out.push_back(&child->gameObject());
        CollectDescendants(*child, out);
    }
}

// Removes every "(Clone)" from the name, so "Truck(Clone)(Clone)" becomes "Truck". The search
// restarts at the beginning after each cut, and SetName is called only when something changed.
void StripClone(eng::GameObject& go) {
    static constexpr std::string_view kClone = "(Clone)";
    std::string name = go.name();
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone))
        name.erase(at, kClone.size());
    if (name != go.name()) go.SetName(name);
}

// Without a sound link this reports Immediate, which matches neither of the two countdown-related
// values tested in this code.
RaceLinks::Sounds::MusicStart MusicStart() {
    return RaceLinks::sounds ? RaceLinks::sounds->musicStart() : RaceLinks::Sounds::MusicStart::Immediate;
}

void DesignEvent(const std::string& name) {
    if (RaceLinks::analytics) RaceLinks::analytics->DesignEvent(name);
}

// The hinge truck waits on the grid with its controller off, held along the world z axis.
void HoldHingeTruck(eng::GameObject* player) {
    // A null player or a vehicle without this controller is left alone, so the countdown can call
    // this on each number. StartRace undoes it by enabling the controller and clearing the
    // constraints.
    auto* truck = player ? player->GetComponent<MonsterTruckController>() : nullptr;
    if (!truck) return;
    truck->SetEnabled(false);
    if (auto* body = player->GetComponent<eng::Rigidbody>())
        body->SetConstraints(eng::RigidbodyConstraints::FreezePositionZ);
}

}  // namespace

// An empty text clears the screens' countdown; in the log it would be a blank entry, so it is
// dropped there.
void RaceManager::CountdownText(const std::string& text) {
    if (RaceLinks::screens)
        RaceLinks::screens->SetCountDownText(text);
    else if (!text.empty())
        StandingsLog::Text("Countdown", text);
}

void RaceManager::Awake() {
    // The first manager to wake keeps the slot; a later one doesn't replace it.
    if (!instance) instance = this;
    // The hooks look up the instance when called instead of capturing this manager, so they do
    // nothing once it is null. A vehicle without Statistics has no last passed node to return to
    // and isn't respawned.
    PlayerControl::raceManagerRespawn = [](eng::GameObject& vehicle) {
        if (!instance) return;
        if (auto* stats = vehicle.GetComponent<Statistics>())
            instance->RespawnRacer(vehicle, stats->lastPassedNode.get(), 0.1f);
    };
    PlayerControl::raceManagerPause = [] {
        if (instance) instance->PauseRace();
    };
    Motorbike_Controller::raceManagerPresent = [] { return instance != nullptr; };
    Motorbike_Controller::isRacer = [](const eng::GameObject& go) { return go.GetComponent<Statistics>() != nullptr; };
    // This happens in Awake so that the loader has been called before Start adapts the settings
    // and spawns the field.
    if (loadRacePreferences) {
        if (auto* loader = eng::GameObject::FindObjectOfType<DataLoader>())
            loader->LoadRacePreferences();
        else
            eng::Log::Warning("Add a DataLoader component to your scene to load race preferences!");
    }
}

void RaceManager::Start() {
    // Any mode other than "Derby" or "Race" leaves overrideBehaviour as it was, and that value is
    // static, so it outlives this manager.
    const std::string mode = eng::PreferenceStore::GetString(RacePreferences::Mode);
    if (mode == "Derby") {
        VehicleDriveSettings::overrideBehaviour = true;
    } else if (mode == "Race") {
        StartRoutine(WheelsOff());
        VehicleDriveSettings::overrideBehaviour = false;
    }
    // Must come before SpawnRacers, which reads the racer count, lap count and showStartingGrid
    // that this call may change.
    AdjustForRaceType();
    FaceRouteWaypoints();
    SpawnRacers();
}

void RaceManager::OnDestroy() {
    // Only the registered manager clears the hooks; a duplicate being destroyed must not cut off
    // the one still in charge.
    if (instance != this) return;
    instance = nullptr;
    PlayerControl::raceManagerRespawn = nullptr;
    PlayerControl::raceManagerPause = nullptr;
    Motorbike_Controller::raceManagerPresent = nullptr;
    Motorbike_Controller::isRacer = nullptr;
}

// Forces the settings that a race type depends on, overriding whatever was configured. SpeedTrap
// changes nothing and keeps the configured timer direction.
void RaceManager::AdjustForRaceType() {
    switch (raceType) {
        case RaceType::Circuit:
            timerType = TimerType::CountUp;
            break;
        case RaceType::LapKnockout:
            // A knock-out needs someone to drop out, so at least two racers are asked for. Four
            // racers give three laps, one for each racer that goes. SpawnRacers repeats the lap
            // sum once the number of slots is known.
            if (totalRacers <= 1) totalRacers = 2;
            totalLaps = totalRacers - 1;
            timerType = TimerType::CountUp;
            break;
        case RaceType::TimeTrial:
            enableReplay = false;
            showStartingGrid = false;
            timerType = TimerType::CountUp;
            totalRacers = 1;
            // Countdown returns at once for a time trial, before the point where it would start
            // the music. Moving the start to AfterCountdown lets StartRace begin it instead.
            if (RaceLinks::sounds && MusicStart() == RaceLinks::Sounds::MusicStart::BeforeCountdown)
                RaceLinks::sounds->SetMusicStart(RaceLinks::Sounds::MusicStart::AfterCountdown);
            break;
        case RaceType::SpeedTrap:
            break;
        case RaceType::Checkpoints:
            timerType = TimerType::CountDown;
            break;
        case RaceType::Elimination:
            if (totalRacers <= 1) totalRacers = 2;
            // The clock starts full, at one whole elimination interval.
            eliminationCounter = eliminationTime;
            timerType = TimerType::CountDown;
            break;
        case RaceType::Drift:
            totalRacers = 1;
            showStartingGrid = false;
            timerType = timeLimit ? TimerType::CountDown : TimerType::CountUp;
            break;
    }
}

// Turns each route node towards the next in hierarchy order. The modulo closes the loop: with four
// nodes, node 3 faces node 0. Fewer than two nodes leave nothing to face.
void RaceManager::FaceRouteWaypoints() {
    if (!pathContainer) return;
    std::vector<eng::GameObject*> nodes;
    CollectDescendants(pathContainer->transform(), nodes);
    if (nodes.size() < 2) return;
    for (size_t i = 0; i < nodes.size(); ++i) {
        eng::Transform& from = nodes[i]->transform();
        const eng::Vector3 to = nodes[(i + 1) % nodes.size()]->transform().position();
        // Nodes closer than about 0.000001 units give no usable direction, so the rotation is
        // kept.
        if ((to - from.position()).sqrMagnitude() > 1e-12f) from.LookAt(to);
    }
}

void RaceManager::SpawnRacers() {
    if (!playerCar) {
        eng::Log::Error("Please add a player vehicle!");
        return;
    }
    // Cleared first so that a repeated call doesn't append the same slots again.
    spawnpoints.clear();
    if (spawnpointContainer) {
        std::vector<eng::GameObject*> slots;
        CollectDescendants(spawnpointContainer->transform(), slots);
        for (eng::GameObject* slot : slots) spawnpoints.emplace_back(slot);
    }
    const int slotCount = static_cast<int>(spawnpoints.size());
    if (slotCount == 0) {
        eng::Log::Info("No grid slots in this scene; nobody races");
        return;
    }
    // The early return above guarantees at least one slot, which std::clamp needs for a valid
    // range. Eight racers on six slots become six, and a start rank of 8 then becomes 6, so the
    // rank has to be clamped after the count.
    totalRacers = std::clamp(totalRacers, 1, slotCount);
    playerStartRank = std::clamp(playerStartRank, 1, totalRacers);
    totalLaps = std::clamp(totalLaps, 1, 1000);
    // A knock-out by laps needs one lap per racer that drops out, also after the slots cut the field.
    if (raceType == RaceType::LapKnockout) totalLaps = std::max(1, totalRacers - 1);
    if (playerSpawnPosition == PlayerSpawnPosition::Randomized)
        playerStartRank = eng::Random::Range(1, totalRacers);

    // Work on a copy so the scene's list stays whole for a restart.
    std::vector<eng::GameObject*> templates;
    for (const auto& t : opponentCars)
        if (t) templates.push_back(t.get());
    // One template is needed for each opponent. Four racers with two templates are one short, so
    // both settings switch to random picks with repeats, and templates are no longer used up.
    if (static_cast<int>(templates.size()) < totalRacers - 1) {
        aiSpawnType = AISpawnType::Randomized;
        allowDuplicateRacers = true;
    }

    for (int i = 0; i < totalRacers; ++i) {
        eng::Transform& slot = spawnpoints[i]->transform();
        // Ranks count from 1 and slots from 0: rank 4 puts the player in slot index 3.
        if (i != playerStartRank - 1) {
            // Reached when the scene offers no opponent template at all; the slot then stays
            // empty.
            if (templates.empty()) continue;
            size_t pick = 0;
            if (aiSpawnType == AISpawnType::Randomized)
                pick = static_cast<size_t>(eng::Random::Range(0, static_cast<int>(templates.size())));
            eng::GameObject* opponent = eng::Instantiate(*templates[pick], slot.position(), slot.rotation());
            // The difficulty chosen for the race beats the one stored on the template.
            if (opponent && aiDifficulty != AiDifficulty::Custom)
                if (auto* driver = opponent->GetComponent<RaceLinks::OpponentDriver>())
                    driver->SetDifficulty(aiDifficulty);
            // In Order mode the pick is always index 0, so removing it brings the next template to
            // the front. In random mode the removal is what keeps a template from being drawn
            // twice.
            if (aiSpawnType == AISpawnType::Order || !allowDuplicateRacers)
                templates.erase(templates.begin() + static_cast<std::ptrdiff_t>(pick));
            continue;
        }
        eng::GameObject* point = spawnpoints[i].get();
        // A time trial can begin away from the grid. spawnPos records whichever object was
        // actually used.
        if (raceType == RaceType::TimeTrial && timeTrialStartPoint) point = timeTrialStartPoint.get();
        spawnPos = point;
        eng::GameObject* car =
            eng::Instantiate(*playerCar, point->transform().position(), point->transform().rotation());
        // Stored before the countdown begins, because Countdown reads player_ to hold a hinge
        // truck still.
        player_ = car;
        ConfigureCarManager(*car);
        if (raceType == RaceType::TimeTrial) {
            if (RaceLinks::addTimeTrialConfig) RaceLinks::addTimeTrialConfig(*car);
            if (enableGhostVehicle && RaceLinks::addGhostVehicle) RaceLinks::addGhostVehicle(*car);
        } else if (raceType == RaceType::Drift) {
            if (!car->GetComponent<RaceLinks::DriftPoints>() && RaceLinks::addDriftPointController)
                RaceLinks::addDriftPointController(*car);
        }
    }

    if (RankManager::instance) RankManager::instance->RefreshRacerCount();
    if (RaceLinks::screens) RaceLinks::screens->RefreshInRaceStandings();
    SetRacerPreferences();
    // A replay takes precedence over both the grid view and the countdown. With the starting grid
    // shown, no countdown is started here.
    if (RaceLinks::replay && RaceLinks::replay->TakesOverRace()) {
        RaceLinks::replay->StartPlayback();
    } else if (showStartingGrid) {
        if (RaceLinks::cameras) RaceLinks::cameras->ActivateStartingGridCamera();
    } else {
        StartRoutine(Countdown(countdownDelay));
    }
}

void RaceManager::LoadRacerNames() {
    // Appends to opponentNamesList. If the resource is missing the list stays as it is, and
    // opponents without a name of their own fall back to their object name.
    const std::optional<std::string> text = eng::Resources::LoadText("RacerNames");
    if (!text) {
        eng::Log::Warning(
            "Names not found! Please add a .txt file named 'RacerNames' with a list of names to /Resources "
            "folder.");
        return;
    }
    // One name a line; blank lines are dropped, since a racer without a name would show as a gap in
    // the standings.
    size_t from = 0;
    while (from < text->size()) {
        size_t end = text->find('\n', from);
        // The last line may lack a newline; it then runs to the end of the text, and the following
        // step past the end stops the loop.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(from, end - from);
        // Files with Windows line endings leave a carriage return on each line, which would
        // otherwise become part of the name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) opponentNamesList.push_back(std::move(line));
        from = end + 1;
    }
}

void RaceManager::SetRacerPreferences() {
    if (opponentNamesList.empty()) LoadRacerNames();
    for (Statistics* racer : Racers()) {
        eng::GameObject& go = racer->gameObject();
        // Done before the name is chosen, since the object name is the fallback at the end of the
        // loop and would otherwise show "(Clone)".
        StripClone(go);
        eng::GameObject* pointerTemplate = nullptr;
        if (go.CompareTag("Player")) {
            if (assignPlayerName) racer->racerDetails.racerName = playerName;
            pointerTemplate = playerPointer.get();
        } else {
            if (assignAiRacerNames && !opponentNamesList.empty()) {
                const int pick = eng::Random::Range(0, static_cast<int>(opponentNamesList.size()));
                racer->racerDetails.racerName = opponentNamesList[static_cast<size_t>(pick)];
                // A used name is taken out so that two opponents don't draw the same entry. Once
                // the list is empty, the remaining racers use the fallback.
                opponentNamesList.erase(opponentNamesList.begin() + pick);
            }
            if (showRacerNames && racerName) {
                eng::GameObject* label = eng::Instantiate(*racerName);
                if (auto* link = label->GetComponent<RaceLinks::Label>()) {
                    link->SetTarget(go);
                    link->Initialize();
                }
            }
            pointerTemplate = opponentPointer.get();
        }
        if (showRacerPointers && pointerTemplate) {
            eng::GameObject* pointer = eng::Instantiate(*pointerTemplate);
            if (auto* link = pointer->GetComponent<RaceLinks::Label>()) link->SetTarget(go);
        }
        if (racer->racerDetails.racerName.empty()) racer->racerDetails.racerName = go.name();
    }
}

eng::Routine RaceManager::Countdown(float delay) {
    if (raceType == RaceType::TimeTrial) co_return;
    if (countdownRunning_ || raceStarted) co_return;
    // Set before the first wait, so a second countdown started during the delay sees it and
    // returns.
    countdownRunning_ = true;
    SwitchRaceState(RaceState::Racing);
    if (RaceLinks::cameras) RaceLinks::cameras->ActivatePlayerCamera();
    if (RaceLinks::sounds && MusicStart() == RaceLinks::Sounds::MusicStart::BeforeCountdown)
        RaceLinks::sounds->StartMusic();
    co_await eng::WaitForSeconds{delay};
    startCountdown = true;
    // One more than the first number shown, because each tick subtracts before it displays. From 3
    // the value starts at 4, and the ticks show 3, 2 and 1; the tick to 0 shows nothing, and the
    // next frame brings "GO!".
    currentCountdownTime = countdownFrom + 1;
    // Clearing startCountdown from elsewhere ends the loop on the next frame without starting the
    // race.
    while (startCountdown) {
        countdownTimer -= eng::Time::deltaTime();
        if (currentCountdownTime <= 0) {
            startCountdown = false;
            CountdownText("GO!");
            if (RaceLinks::sounds)
                RaceLinks::sounds->PlayDefaultSound(RaceLinks::Sounds::DefaultSound::StartRace);
            StartRace();
            // The race is already running here; the wait only keeps "GO!" visible for a second
            // before it is cleared.
            co_await eng::WaitForSeconds{1.0f};
            CountdownText("");
            break;
        }
        // The timer loses each frame's time and is set back to a full second, so a number lasts
        // roughly one second whatever the frame rate.
        if (countdownTimer < 0.01f) {
            currentCountdownTime -= 1;
            countdownTimer = 1.0f;
            if (currentCountdownTime >= 1) {
                CountdownText(std::to_string(currentCountdownTime));
                HoldHingeTruck(player_.get());
                if (RaceLinks::sounds)
                    RaceLinks::sounds->PlayDefaultSound(RaceLinks::Sounds::DefaultSound::Countdown);
            }
        }
        co_await eng::NextFrame{};
    }
    countdownRunning_ = false;
}

// Unlocks every racer, player and opponents alike, for each kind of vehicle controller found on
// it. A call after the race has started does nothing, so the recording and music aren't started
// twice.
void RaceManager::StartRace() {
    if (raceStarted) return;
    const std::vector<Statistics*> racers = Racers();
    for (Statistics* racer : racers) {
        eng::GameObject& go = racer->gameObject();
        std::vector<VehicleDrive*> drives;
        go.GetComponentsInChildren(drives, true);
        for (VehicleDrive* drive : drives) drive->canBeControlled = true;
        if (auto* bike = go.GetComponent<Motorbike_Controller>()) bike->controllable = true;
        if (auto* truck = go.GetComponent<MonsterTruckController>()) {
            truck->SetEnabled(true);
            if (auto* body = go.GetComponent<eng::Rigidbody>()) body->SetConstraints(eng::RigidbodyConstraints::None);
        }
        // The elimination list gets each racer once; one already listed keeps its place.
        if (raceType == RaceType::Elimination) {
            const bool listed =
                std::any_of(eliminationList.begin(), eliminationList.end(),
                            [racer](const eng::Ref<Statistics>& r) { return r.get() == racer; });
            if (!listed) eliminationList.emplace_back(racer);
        }
    }
    if (enableReplay && RaceLinks::replay) RaceLinks::replay->GetRacersAndStartRecording(racers);
    if (RaceLinks::sounds && MusicStart() == RaceLinks::Sounds::MusicStart::AfterCountdown)
        RaceLinks::sounds->StartMusic();
    raceStarted = true;
}

void RaceManager::PauseRace() {
    // There is nothing to pause on the starting grid or after completion. In any other state the
    // call toggles between paused and racing.
    if (raceCompleted || raceState == RaceState::StartingGrid) return;
    if (raceState == RaceState::Paused) {
        SwitchRaceState(RaceState::Racing);
        eng::Time::SetTimeScale(1.0f);
        // Pausing sets the volume to zero, so resuming reads the level back from the stored
        // preference, or full volume if none is stored.
        eng::AudioListener::SetVolume(eng::PreferenceStore::GetFloat("MasterVolume", 1.0f));
        DesignEvent("Game Resumed");
    } else {
        SwitchRaceState(RaceState::Paused);
        eng::Time::SetTimeScale(0.0f);
        eng::AudioListener::SetVolume(0.0f);
        DesignEvent("Game Paused");
    }
}

void RaceManager::SwitchRaceState(RaceState state) {
    // Assigned before the panels are refreshed, so that they can read the new state.
    raceState = state;
    if (RaceLinks::screens) RaceLinks::screens->UpdateUIPanels();
}

void RaceManager::ChangeLayer(eng::GameObject& racer, std::string_view layerName) {
    const int layer = eng::LayerMask::NameToLayer(layerName);
    // A negative index means the layer name is unknown. The message serves as its own key, so each
    // missing name is reported separately.
    if (layer < 0) {
        const std::string text = "No collision layer named '" + std::string(layerName) + "'";
        eng::Log::WarningOnce(text, text);
        return;
    }
    std::vector<eng::GameObject*> parts;
    // The racer's own object isn't in this list and keeps its layer; only the objects below it
    // change.
    CollectDescendants(racer.transform(), parts);
    for (eng::GameObject* part : parts) part->SetLayer(layer);
}

std::string RaceManager::FormatTime(float time) {
    return eng::Format::Time(time);
}

const char* RaceManager::RaceTypeName(RaceType t) {
    // The unsigned cast turns a negative value into a very large one, so a single comparison
    // rejects both ends and yields an empty string.
    const auto i = static_cast<size_t>(t);
    return i < std::size(kRaceTypeNames) ? kRaceTypeNames[i] : "";
}

// Writes out only on a match, so a caller can preset a default and keep it when the name is
// unknown.
bool RaceManager::ParseRaceType(std::string_view name, RaceType& out) {
    for (size_t i = 0; i < std::size(kRaceTypeNames); ++i)
        if (name == kRaceTypeNames[i]) {
            out = static_cast<RaceType>(i);
            return true;
        }
    return false;
}

std::vector<Statistics*> RaceManager::Racers() const {
    std::vector<Statistics*> racers;
    // Searches the scene afresh on each call, so the result reflects racers added or removed
    // since, at the cost of a full lookup.
    eng::GameObject::FindObjectsOfType(racers);
    return racers;
}

bool RaceManager::IsTrackRace() const {
    // Reads the stored mode each time, so a change after Start shows here even though Start
    // applied the earlier value.
    return eng::PreferenceStore::GetString(RacePreferences::Mode) == "Race";
}

// The duration has an effect only with screens present; the log entry carries just the text.
void RaceManager::ShowInfo(const std::string& text, float seconds) {
    if (RaceLinks::screens)
        RaceLinks::screens->RaceInfo(text, seconds, eng::Color(1, 1, 1, 1));
    else
        StandingsLog::Text("Race info", text);
}

}  // namespace game
