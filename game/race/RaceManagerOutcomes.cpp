/*
 * Carries a race from its running state to its results: knock-outs, rewards, the closing sequence,
 * replay, respawns and the ghost vehicle. The elimination clock takes the last live racer from
 * RankManager's standings and hands it to KnockoutRacer, which marks it and has the standings
 * rebuilt. EndRace pays the rewards directly and leaves the finish text, the replay and the final
 * state to a routine with a three-second wait. Screens, replay, analytics and cameras are reached
 * through RaceLinks pointers that may be null, so a race also runs without them.
 */
#include "game/race/RaceManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Format.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/PlayerData.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceLinks.h"
#include "game/race/RankManager.h"
#include "game/race/StandingsLog.h"
#include "game/race/Statistics.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/PlayerControl.h"
#include "game/vehicles/VehicleDrive.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

namespace {

// Title and reason go to the fail screen. The suffix is joined straight onto the racer's name for
// the info message, which is why it starts with a space.
struct KnockoutTexts {
    const char* title;
    const char* reason;
    const char* suffix;
};

KnockoutTexts TextsFor(RaceManager::RaceType type) {
    switch (type) {
        case RaceManager::RaceType::Elimination:
            return {"ELIMINATED", "You were eliminated from the race.", " eliminated."};
        case RaceManager::RaceType::LapKnockout:
            return {"KNOCKED OUT", "You were knocked out of the race.", " knocked out."};
        // Any other race type lands here, such as a Checkpoints race whose clock has run down to
        // zero.
        default:
            return {"TIMED OUT", "You ran out of time.", " timed out."};
    }
}

void ReportRewardSource(int amount) {
    // A zero payout is no resource gain: the unlock alone is reported by nobody.
    if (amount <= 0) return;
    if (auto* analytics = RaceLinks::analytics)
        analytics->ResourceSource("Currency", amount, "Race Win Reward", "Coins");
}

// When each respawned racer's latest grace ends (game time), by object id. Respawns can overlap (a
// stuck truck and the respawn key): the grace that ends last puts the parts back, not the first.
std::unordered_map<uint64_t, double>& GraceEnds() {
    // A function-local static, built on first use, so that RespawnRacer and the routines it starts
    // work on the same map.
    static std::unordered_map<uint64_t, double> ends;
    return ends;
}

// Only the alpha changes and the material's own red, green and blue stay. A null shader leaves the
// material on the shader it has.
void Ghostify(eng::Material& material, eng::Shader* shader, float alpha) {
    if (shader) material.SetShader(shader);
    eng::Color colour = material.color();
    colour.a = alpha;
    material.SetColor(colour);
}

}  // namespace

void RaceManager::Update() {
    EliminationClock(eng::Time::deltaTime());
}

// Runs only in a started elimination race that is not yet complete. At zero the counter goes back
// to the full eliminationTime without carrying over the overshoot: with 0.02 s left and a frame of
// 0.05 s it reaches -0.03 and then restarts from the full time.
void RaceManager::EliminationClock(float dt) {
    if (raceType != RaceType::Elimination || !raceStarted || raceState == RaceState::Complete) return;
    eliminationCounter -= dt;
    if (eliminationCounter > 0.0f) return;
    eliminationCounter = eliminationTime;
    // The clock does not take out the last racer still in: with currentRacers at 1 the knock-out
    // is skipped and only the list check below runs.
    if (RankManager::instance && RankManager::instance->currentRacers > 1)
        if (Statistics* last = GetLastPlace()) KnockoutRacer(*last);
    AllOpponentsEliminated();
}

// Live racers fill the front of racerRanks, so the last of them sits at currentRacers - 1. With
// six live racers that is index 5, even when knocked-out racers follow it. The result is null when
// there are no standings, no live racer, or the entry's racer is gone or has no Statistics.
Statistics* RaceManager::GetLastPlace() const {
    RankManager* ranks = RankManager::instance;
    if (!ranks) return nullptr;
    const int index = ranks->currentRacers - 1;
    if (index < 0 || index >= static_cast<int>(ranks->racerRanks.size())) return nullptr;
    eng::GameObject* racer = ranks->racerRanks[static_cast<size_t>(index)].racer.get();
    return racer ? racer->GetComponent<Statistics>() : nullptr;
}

// Weeds destroyed and knocked-out racers out of eliminationList. When a single entry is left and
// it is the player, not yet finished, the player's race is finished, which in turn leads to
// EndRace.
void RaceManager::AllOpponentsEliminated() {
    size_t i = 0;
    while (i < eliminationList.size()) {
        Statistics* entry = eliminationList[i].get();
        if (!entry || entry->knockedOut) {
            // The index stays put here, because erasing moves the next entry into this place.
            eliminationList.erase(eliminationList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
        if (eliminationList.size() == 1) {
            Statistics* survivor = eliminationList.front().get();
            if (survivor && survivor->gameObject().CompareTag("Player") && !survivor->finishedRace)
                survivor->FinishRace();
        }
    }
}

void RaceManager::KnockoutRacer(Statistics& racer) {
    // Lap knock-out and the elimination clock can both name a racer in one frame: once is enough.
    if (racer.knockedOut || racer.finishedRace) return;
    // Has to be set before RefreshRacerCount below, which keeps a racer in the live block only
    // while this flag is false.
    racer.knockedOut = true;
    const KnockoutTexts texts = TextsFor(raceType);
    if (racer.gameObject().CompareTag("Player")) {
        // For the player a knock-out also changes the race state, hands the vehicle to an opponent
        // driver and ends the recording. An opponent goes through the common steps below only.
        SwitchRaceState(RaceState::KnockedOut);
        racer.AIMode();
        if (auto* screens = RaceLinks::screens) screens->SetFailRace(texts.title, texts.reason);
        if (auto* replay = RaceLinks::replay) replay->StopRecording();
    }
    if (showRaceInfoMessages) ShowInfo(racer.racerDetails.racerName + texts.suffix, 2.0f);
    ChangeLayer(racer.gameObject(), "IgnoreCollision");
    // Moves the racer behind the live block at once, so the next GetLastPlace names a different
    // racer.
    if (RankManager::instance) RankManager::instance->RefreshRacerCount();
    // Printed after the refresh, so the log shows the standings with this racer already moved out
    // of the live block.
    if (racer.gameObject().CompareTag("Player") && !RaceLinks::screens) StandingsLog::Print("Knocked out");
}

void RaceManager::EndRace(int rank) {
    // The race ends once: a second call would pay the reward again.
    if (raceCompleted) return;
    raceCompleted = true;
    StartRoutine(EndRaceSequence());
    // The rank must be current when it is passed in. Statistics::FinishRace calls RankNow just
    // before for that reason.
    CalculateRaceRewards(rank);
    if (auto* replay = RaceLinks::replay) replay->StopRecording();
    if (!RaceLinks::screens) StandingsLog::Print("Finished");
}

// Positions count from 1 while the table counts from 0: finishing second reads raceRewards[1]. A
// position below 1 or past the end of the table pays nothing.
void RaceManager::CalculateRaceRewards(int pos) {
    if (pos < 1 || pos > static_cast<int>(raceRewards.size())) return;
    const RaceRewards& entry = raceRewards[static_cast<size_t>(pos - 1)];
    RaceLinks::Screens* screens = RaceLinks::screens;
    // Trophies depend on the currency: an entry with a currency of 0 adds neither.
    if (entry.currency > 0) {
        PlayerData::AddCurrency(entry.currency);
        PlayerData::AddTrophies(entry.trophies);
        if (screens) screens->SetRewardText(eng::Format::N0(entry.currency), "", "");
        ReportRewardSource(entry.currency);
    }
    if (pos > 3 && screens) screens->SetRewardText("00", "", "");
    // A key already stored under the vehicle's name means it is not granted again. The track
    // unlock below follows the same rule.
    if (!entry.vehicleUnlock.empty() && !eng::PreferenceStore::HasKey(entry.vehicleUnlock)) {
        PlayerData::Unlock(entry.vehicleUnlock);
        if (screens) screens->SetRewardText("", entry.vehicleUnlock, "");
        ReportRewardSource(entry.currency);
    }
    if (!entry.trackUnlock.empty() && !eng::PreferenceStore::HasKey(entry.trackUnlock)) {
        PlayerData::Unlock(entry.trackUnlock);
        if (screens) screens->SetRewardText("", "", entry.trackUnlock);
        ReportRewardSource(entry.currency);
    }
}

// The finish text and the analytics event come before the wait, the replay and the Complete state
// after it.
eng::Routine RaceManager::EndRaceSequence() {
    if (auto* screens = RaceLinks::screens) {
        screens->DisableRacePanelChildren();
        screens->SetFinishedText("RACE COMPLETED");
    }
    if (auto* analytics = RaceLinks::analytics) {
        const std::string mode = eng::PreferenceStore::GetString("Mode");
        if (mode == "Derby") {
            // Widened to 64 bits before the addition, so even the largest stored int cannot
            // overflow. A stored 0 is reported as "Stadium No 1".
            const int64_t stadium = int64_t{eng::PreferenceStore::GetInt("LevelInt")} + 1;
            analytics->ProgressionComplete("Derby Mode", "Stadium No " + std::to_string(stadium));
        } else if (mode == "Race" && RaceLinks::selectedLevelName) {
            // Without the menu's choice there is no track to name: no event rather than a blank one.
            const std::string level = RaceLinks::selectedLevelName();
            if (!level.empty()) analytics->ProgressionComplete("Race Mode", "Track No " + level);
        }
    }
    co_await eng::WaitForSeconds{3.0f};
    if (autoStartReplay) StartAutomaticReplay();
    // EliminationClock stops on this state, so during the three seconds before it the clock can
    // still knock out racers.
    SwitchRaceState(RaceState::Complete);
}

void RaceManager::StartAutomaticReplay() {
    RaceLinks::Replay* replay = RaceLinks::replay;
    // Without a replay, or with no recorded frame, nothing is changed: no fade, no state change
    // and no racer loses its input.
    if (!replay || replay->TotalFrames() < 1) return;
    if (auto* screens = RaceLinks::screens) screens->ScreenFadeOut(0.5f);
    raceState = RaceState::Replay;
    replay->StartPlayback();
    if (auto* cameras = RaceLinks::cameras) cameras->ActivateCinematicCamera();
    // Input goes off so that no driver gives commands during the playback. An entry may be null or
    // already destroyed, hence the test.
    for (eng::GameObject* racer : replay->RecordedRacers())
        if (racer && !racer->isDestroyed()) DisableRacerInput(*racer);
}

// Puts a racer on the given node at rest and lets it ignore collisions for a while. Calls before
// the start, or with a null or destroyed node, do nothing and do not count as a respawn.
void RaceManager::RespawnRacer(eng::GameObject& racer, eng::GameObject* node, float ignoreCollisionTime) {
    if (!raceStarted || !node || node->isDestroyed()) return;
    if (auto* stats = racer.GetComponent<Statistics>()) ++stats->respawns;
    eng::Transform& t = racer.transform();
    t.SetRotation(eng::Quaternion::LookRotation(t.forward()));
    if (auto* body = racer.GetComponent<eng::Rigidbody>()) {
        // Both velocities are cleared, or the truck would carry its old motion and spin on from
        // the node.
        body->SetVelocity(eng::Vector3::zero());
        body->SetAngularVelocity(eng::Vector3::zero());
    }
    // Placed 0.1 above the node, so the vehicle does not start exactly at the node's height.
    t.SetPosition(node->transform().position() + eng::Vector3::up() * 0.1f);
    t.SetRotation(node->transform().rotation());
    ChangeLayer(racer, "IgnoreCollision");
    // A racer's first respawn creates its entry with 0, so max takes the new end. Later ones can
    // only push the end back: 3 s granted at time 10 ends at 13, and 1 s granted at 11 would end
    // at 12, so 13 stays. The routine waking at 12 then leaves the layer alone and the one waking
    // at 13 restores it.
    double& end = GraceEnds()[racer.GetInstanceID()];
    end = std::max(end, eng::Time::timeAsDouble() + static_cast<double>(ignoreCollisionTime));
    StartRoutine(RespawnSequence(eng::Ref<eng::GameObject>(racer), ignoreCollisionTime));
}

eng::Routine RaceManager::RespawnSequence(eng::Ref<eng::GameObject> racer, float ignoreCollisionTime) {
    // Read before the wait: the racer may be destroyed meanwhile, and its entry in the map must
    // still be found and erased.
    const uint64_t id = racer.get() ? racer.get()->GetInstanceID() : 0;
    co_await eng::WaitForSeconds{ignoreCollisionTime};
    auto it = GraceEnds().find(id);
    if (it != GraceEnds().end()) {
        // The margin of 0.0001 s keeps a tiny rounding difference between the wait and the stored
        // end from looking like a later grace.
        if (eng::Time::timeAsDouble() + 1e-4 < it->second) co_return;  // a later grace still runs
        GraceEnds().erase(it);
    }
    // Looked up again after the wait, since the racer may have been destroyed while the routine
    // slept.
    eng::GameObject* go = racer.get();
    if (!go) co_return;
    // A knocked-out racer keeps passing through the others after its grace.
    const Statistics* stats = go->GetComponent<Statistics>();
    ChangeLayer(*go, stats && stats->knockedOut ? "IgnoreCollision" : "Default");
}

// Switches off whatever can drive the racer: player input, opponent driver, and the control flag
// of a truck or a motorbike. A component the racer lacks is skipped, so the same call serves
// trucks, bikes and ghost copies.
void RaceManager::DisableRacerInput(eng::GameObject& racer) {
    if (auto* input = racer.GetComponent<PlayerControl>()) input->SetEnabled(false);
    // OpponentDriver is found by its interface, while SetEnabled belongs to Behaviour, so the cast
    // crosses from one base to the other. A missing driver stays null through the cast.
    if (auto* driver = dynamic_cast<eng::Behaviour*>(racer.GetComponent<RaceLinks::OpponentDriver>()))
        driver->SetEnabled(false);
    // The flag does more than mark the finish: it stops the racer's clocks and makes FinishRace
    // and KnockoutRacer return at once.
    if (auto* stats = racer.GetComponent<Statistics>()) stats->finishedRace = true;
    if (auto* drive = racer.GetComponent<VehicleDrive>()) drive->canBeControlled = false;
    if (auto* bike = racer.GetComponent<Motorbike_Controller>()) bike->controllable = false;
}

// Replaces the current ghost with a see-through copy of the racer. The parts that make the copy a
// racer are destroyed first, then it is renamed, given ghost materials and left without input, and
// only then is its Ghost component started.
void RaceManager::CreateGhostVehicle(eng::GameObject& racer) {
    if (eng::GameObject* previous = activeGhostCar.get()) eng::Object::Destroy(previous);
    // Cleared before the copy is made, so a failed Instantiate leaves no reference to the
    // destroyed ghost.
    activeGhostCar = nullptr;
    eng::GameObject* copy = eng::Instantiate(racer, eng::Vector3::zero(), eng::Quaternion::identity());
    if (!copy) return;
    // The copy must never count as a racer, not even for the frame before the destroy lands.
    if (auto* tracker = copy->GetComponent<ProgressTracker>()) eng::Object::Destroy(tracker);
    if (auto* stats = copy->GetComponent<Statistics>()) eng::Object::Destroy(stats);
    if (auto* driver = dynamic_cast<eng::Component*>(copy->GetComponent<RaceLinks::OpponentDriver>()))
        eng::Object::Destroy(driver);
    copy->SetName("Ghost");
    // A copy of the player's vehicle would otherwise carry the "Player" tag, which the race code
    // tests to decide who ends the race.
    copy->SetTag("Untagged");
    ChangeLayer(*copy, "IgnoreCollision");

    eng::Shader* shader = nullptr;
    // The shader matters only when the copy keeps its own materials. The configured ghostShader
    // goes first and the named one is the fallback.
    if (!useGhostMaterial) shader = ghostShader ? ghostShader : eng::Shader::Find("Transparent/Diffuse");
    for (eng::Renderer* renderer : copy->GetComponentsInChildren<eng::Renderer>(true)) {
        if (useGhostMaterial) {
            // The new list has as many slots as the renderer had, each holding the one
            // ghostMaterial, so no slot is left without a material.
            std::vector<std::shared_ptr<eng::Material>> slots(renderer->sharedMaterials().size(),
                                                              ghostMaterial);
            renderer->SetSharedMaterials(std::move(slots));
            continue;
        }
        for (const std::shared_ptr<eng::Material>& material : renderer->materials())
            if (material) Ghostify(*material, shader, ghostAlpha);
    }
    DisableRacerInput(*copy);
    if (auto* ghost = copy->GetComponent<RaceLinks::Ghost>()) ghost->StartGhost();
    activeGhostCar = copy;
}

}  // namespace game
