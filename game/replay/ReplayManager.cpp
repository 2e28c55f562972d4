/*
 * Takes a race down one frame per physics step, hands it out as a ReplayData, and prepares the
 * trucks to be driven by a recorded race. GetRacersAndStartRecording sizes racers and parts_
 * together, Record appends to them, and StopRecording fixes totalFrames_, without which a recorded
 * race cannot be played. A race from a file goes another way: LoadRecording only checks and stores
 * it, and StartPlayback binds it to the trucks, which must have been spawned by then. replayState
 * says whether frames are being taken or played.
 */
#include "game/replay/ReplayManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/replay/GhostVehicle.h"
#include "game/replay/ReplayRecorder.h"
#include "game/vehicles/PlayerControl.h"
#include "game/vehicles/Skidmark.h"

namespace game {

namespace {

// Caps both recording and loading, so a snapshot never holds more racers than LoadRecording
// accepts.
constexpr size_t kMaxRacers = 100;
// 3 * 60 * 50 is 9000 frames per racer. It is only a reservation; the hard limit is kMaxFrames,
// ten times as many.
constexpr size_t kReservedFrames = 3 * 60 * 50;  // three minutes of steps before the lists grow

// The registered name of the template a racer was spawned from: the spawn strips "(Clone)", so the
// racer carries its template's object name. The player's template is tried first for the player.
std::string TemplateNameOf(const eng::GameObject& racer, bool player) {
    const RaceManager* manager = RaceManager::instance;
    // An empty name means no template was found, either for want of a race manager or because none
    // matches.
    if (!manager) return "";
    auto named = [&](const eng::GameObject* t) { return t && t->name() == racer.name(); };
    if (player && named(manager->playerCar.get())) return eng::Resources::NameOf(*manager->playerCar.get());
    for (const auto& t : manager->opponentCars)
        if (named(t.get())) return eng::Resources::NameOf(*t.get());
    // For anyone but the player, the player's template comes last, so a car listed in both places
    // takes its name from the opponents' list.
    if (named(manager->playerCar.get())) return eng::Resources::NameOf(*manager->playerCar.get());
    return "";
}

}  // namespace

void ReplayManager::Awake() {
    instance = this;
    RaceLinks::replay = this;
    // The recorder looks for its manager with GetComponent, so it has to sit on this same object.
    if (!GetComponent<ReplayRecorder>()) gameObject().AddComponent<ReplayRecorder>();
    // A bike's lean stays as recorded while its replay or its ghost plays.
    Motorbike_Controller::leanHeld = [](const Motorbike_Controller& bike) {
        // Reads instance at each call and captures nothing, so the static hook holds no pointer to
        // this object.
        if (instance && instance->replayState == ReplayState::Playing) return true;
        const auto* ghost = bike.gameObject().GetComponent<GhostVehicle>();
        return ghost && ghost->play;
    };
}

void ReplayManager::OnDestroy() {
    // Each global is released only while it still points here. If a later manager has taken over
    // instance, the lean hook and the clock are left to it as well.
    if (RaceLinks::replay == this) RaceLinks::replay = nullptr;
    if (instance != this) return;
    instance = nullptr;
    Motorbike_Controller::leanHeld = nullptr;
    // A replay paused with game time stopped must not carry a frozen clock into the next scene.
    if (replayState == ReplayState::Playing && eng::Time::timeScale() < 1.0f) eng::Time::SetTimeScale(1.0f);
}

void ReplayManager::FixedUpdate() {
    switch (replayState) {
        case ReplayState::Playing:
            // At any other rate Update moves the cursor instead; without this test both would
            // advance CurrentFrame.
            if (rate_ == 1.0f) PlayBack();
            break;
        case ReplayState::Recording:  // the recorder takes it, after the drives
        case ReplayState::NONE:
            break;
    }
}

// Starts a fresh recording with one slot per entry of the list, in the list's order.
void ReplayManager::GetRacersAndStartRecording(const std::vector<Statistics*>& all) {
    // A second start (a restarted countdown) would throw away what is already taken.
    if (replayState == ReplayState::Recording || fromFile_) return;
    if (all.size() > kMaxRacers) eng::Log::Warning("Replay records 100 racers; the rest are left out");
    const size_t n = std::min(all.size(), kMaxRacers);
    racers.assign(n, Racer{});
    parts_.assign(n, RacerParts{});
    for (size_t i = 0; i < n; ++i) {
        Racer& r = racers[i];
        // A null entry keeps its empty slot, so index i means the same racer in the list, in
        // racers and in parts_.
        if (!all[i]) continue;
        eng::GameObject& go = all[i]->gameObject();
        // Looked up once here and kept, so that Record needs no component search in each step.
        const RacerParts p = RacerParts::Find(go);
        parts_[i] = p;
        r.racer = &go;
        r.lightDrive = p.lightDrive;
        r.carDrive = p.carDrive;
        r.motorbikeController = p.motorbikeController;
        r.motorbikeChassis = p.motorbikeChassis;
        r.player = go.CompareTag("Player");
        r.templateName = TemplateNameOf(go, r.player);
        r.racerName = all[i]->racerDetails.racerName;
        r.vehicleState.reserve(kReservedFrames);
        if (r.motorbikeChassis) r.motorbikeChassisState.reserve(kReservedFrames);
    }
    // Stays 0 until StopRecording, which makes StartPlayback, ViewReplay and Seek return early
    // while frames are still being taken.
    totalFrames_ = 0;
    CurrentFrame = 0;
    fullLogged_ = false;
    replayState = ReplayState::Recording;
}

// Adds one frame to each racer that has been captured at least once; ReplayRecorder calls it while
// the state is Recording.
void ReplayManager::Record() {
    for (size_t i = 0; i < racers.size(); ++i) {
        Racer& r = racers[i];
        const eng::GameObject* go = r.racer.get();
        VehicleState state;
        if (go && VehicleStateIO::Capture(*go, parts_[i], state)) {
            r.vehicleState.push_back(state);
        } else if (!r.vehicleState.empty()) {
            // Gone from the race: it stands where it was last seen, so frame k stays step k for all.
            r.vehicleState.push_back(r.vehicleState.back());
        }
        // The chassis list follows the same rule as the states: once begun, it repeats its last
        // rotation when the chassis is gone.
        if (const eng::Transform* chassis = r.motorbikeChassis.get()) {
            r.motorbikeChassisState.push_back({chassis->localRotation()});
        } else if (!r.motorbikeChassisState.empty()) {
            r.motorbikeChassisState.push_back(r.motorbikeChassisState.back());
        }
    }
    // Tested after the frame is added, so a full recording holds exactly 90000 frames, 0 to 89999.
    // StopRecording then leaves the Recording state, which ends the recorder's calls; the frames
    // taken so far stay playable.
    if (GetTotalFrames() >= kMaxFrames) {
        if (!fullLogged_) eng::Log::Warning("Replay full: the rest of the race is not recorded");
        fullLogged_ = true;
        StopRecording();
    }
}

void ReplayManager::StopRecording() {
    if (fromFile_) return;  // a loaded replay keeps its own frames
    replayState = ReplayState::NONE;
    // Playback, seeking and the percentage all work from this count, not from the lists.
    totalFrames_ = GetTotalFrames();
}

void ReplayManager::StartPlayback() {
    if (fromFile_) {
        // Has to come first: it fills racers and sets the totalFrames_ tested next, which stays 0
        // if no entry found a truck.
        BindFileRacers();
        if (totalFrames_ <= 0) return;
        FreezeRacers();
        replayState = ReplayState::Playing;
        if (RaceManager* manager = RaceManager::instance)
            manager->SwitchRaceState(RaceManager::RaceState::Replay);
        if (RaceLinks::cameras) RaceLinks::cameras->ActivateCinematicCamera();
        CurrentFrame = 0;
        cursor_ = 0;
        rate_ = 1;
        PlaybackSpeed = 1;
        // Binding picks the nearest truck, which need not stand exactly on the recorded start, so
        // each one is moved there before frame 0 is applied.
        for (size_t i = 0; i < racers.size(); ++i)
            if (eng::GameObject* go = racers[i].racer.get(); go && !racers[i].vehicleState.empty())
                go->transform().SetPositionAndRotation(racers[i].vehicleState[0].Position,
                                                       racers[i].vehicleState[0].Rotation);
        ApplyFrame(0, true);
        UpdatePercent();
        return;
    }
    if (totalFrames_ <= 0) return;
    FreezeRacers();
    replayState = ReplayState::Playing;
    // Frames 0 to 2 count as the start, where the race's own skid marks must go. Playback resumed
    // at frame 500 keeps them.
    if (CurrentFrame <= 2) ResetRaceValues();
}

// Racers that no longer exist are skipped, so positions in the result need not match indices in
// racers.
std::vector<eng::GameObject*> ReplayManager::RecordedRacers() const {
    std::vector<eng::GameObject*> out;
    for (const Racer& r : racers)
        if (eng::GameObject* go = r.racer.get()) out.push_back(go);
    return out;
}

int ReplayManager::GetTotalFrames() const {
    // The first racer's list stands for all. The 100 default slots present before any recording
    // have empty lists, so they give 0 too.
    return racers.empty() ? 0 : static_cast<int>(racers.front().vehicleState.size());
}

// Leaves CurrentFrame as it is, so the view carries on from wherever playback had got to.
void ReplayManager::ViewReplay() {
    if (totalFrames_ <= 0) return;
    if (RaceLinks::cameras) RaceLinks::cameras->ActivateCinematicCamera();
    FreezeRacers();
    if (RaceManager* manager = RaceManager::instance)
        manager->SwitchRaceState(RaceManager::RaceState::Replay);
    replayState = ReplayState::Playing;
    if (CurrentFrame <= 2) ResetRaceValues();
}

void ReplayManager::ExitReplay() {
    if (RaceManager* manager = RaceManager::instance)
        manager->SwitchRaceState(RaceManager::RaceState::Complete);
    // Passing 1 gives speed 1 whatever it was before, and also restarts a clock stopped by
    // PauseReplay.
    AdjustPlaybackSpeed(1);
}

// Clears only the skid marks. It is called when playback goes to the start or to an earlier frame,
// where later marks would already lie on the road.
void ReplayManager::ResetRaceValues() {
    if (Skidmark* marks = eng::GameObject::FindObjectOfType<Skidmark>()) marks->ClearSkidmarks();
}

// Nobody drives a played racer but the replay, and its clocks, laps and standing stay as the race left
// them. Unlike the race's own input switch this leaves "finished" alone: a racer still on the road
// when the player finished must not show a finish time.
void ReplayManager::FreezeRacers() {
    for (size_t i = 0; i < racers.size(); ++i) {
        eng::GameObject* go = racers[i].racer.get();
        if (!go) continue;
        if (auto* input = go->GetComponent<PlayerControl>()) input->SetEnabled(false);
        // OpponentDriver is reached through its interface, so the cast is needed to get at
        // SetEnabled; it gives null if the driver is not a Behaviour.
        if (auto* driver = dynamic_cast<eng::Behaviour*>(go->GetComponent<RaceLinks::OpponentDriver>()))
            driver->SetEnabled(false);
        if (auto* stats = go->GetComponent<Statistics>()) stats->SetEnabled(false);
        if (auto* tracker = go->GetComponent<ProgressTracker>()) tracker->SetEnabled(false);
        // The conditional makes a temporary, which the const reference keeps alive until the end
        // of this pass.
        const RacerParts& p = i < parts_.size() ? parts_[i] : RacerParts{};
        // The drives stay controllable although their drivers are off, because the replay works by
        // writing inputs to them.
        if (LightDrive* light = p.lightDrive.get()) light->canBeControlled = true;
        if (VehicleDrive* car = p.carDrive.get()) car->canBeControlled = true;
        if (Motorbike_Controller* bike = p.motorbikeController.get()) bike->controllable = true;
    }
}

ReplayData ReplayManager::Snapshot() const {
    ReplayData data;
    ReplayHeader& h = data.header;
    // During recording totalFrames_ is still 0, so a snapshot then takes the frames gathered so
    // far.
    const int frames = totalFrames_ > 0 ? totalFrames_ : GetTotalFrames();
    h.frames = frames;
    h.fixedStep = eng::Time::fixedDeltaTime();
    h.seed = raceSeed;
    h.track = eng::SceneManager::GetActiveScene().name();
    if (const RaceManager* manager = RaceManager::instance) {
        h.raceType = static_cast<int>(manager->raceType);
        h.laps = manager->totalLaps;
    }
    // With no frames the header is returned without racers, and LoadRecording would refuse such
    // data.
    if (frames <= 0) return data;
    for (const Racer& r : racers) {
        if (r.vehicleState.empty()) continue;  // nothing of it was ever taken
        ReplayHeader::Entry e;
        e.templateName = r.templateName;
        e.racerName = r.racerName;
        e.player = r.player;
        e.chassis = !r.motorbikeChassisState.empty();
        h.racers.push_back(e);
        const size_t n = static_cast<size_t>(frames);
        std::vector<VehicleState> states(
            r.vehicleState.begin(),
            r.vehicleState.begin() + static_cast<std::ptrdiff_t>(std::min(n, r.vehicleState.size())));
        // Every list must come out exactly as long as the header says. With 500 frames, a list of
        // 480 repeats its last state 20 times and one of 510 has been cut to 500 above.
        states.resize(n, states.back());
        data.states.push_back(std::move(states));
        std::vector<MotorbikeChassisState> chassis;
        if (e.chassis) {
            chassis.assign(r.motorbikeChassisState.begin(),
                           r.motorbikeChassisState.begin() +
                               static_cast<std::ptrdiff_t>(std::min(n, r.motorbikeChassisState.size())));
            chassis.resize(n, chassis.back());
        }
        // Pushed even when empty, so that index i names the same racer in the header, the states
        // and the chassis lists.
        data.chassis.push_back(std::move(chassis));
    }
    return data;
}

// Accepts the data whole or changes nothing. The binding waits for StartPlayback because the
// trucks may not be spawned yet.
bool ReplayManager::LoadRecording(const ReplayData& data) {
    const ReplayHeader& h = data.header;
    const size_t racerCount = h.racers.size();
    // The chassis lists may be missing altogether; otherwise there is one per racer, each either
    // empty or of full length. The sizes are checked here first, so the loop below can index them.
    bool ok = racerCount > 0 && racerCount <= kMaxRacers && h.frames > 0 && h.frames <= kMaxFrames &&
              data.states.size() == racerCount && (data.chassis.empty() || data.chassis.size() == racerCount);
    for (size_t i = 0; ok && i < racerCount; ++i) {
        ok = data.states[i].size() == static_cast<size_t>(h.frames);
        if (ok && !data.chassis.empty() && !data.chassis[i].empty())
            ok = data.chassis[i].size() == static_cast<size_t>(h.frames);
    }
    if (!ok) {
        eng::Log::Warning("Replay not loaded: it holds no racers or frames it can play");
        return false;
    }
    fileData_ = data;
    // From now on TakesOverRace is true, and both starting and stopping a recording do nothing.
    fromFile_ = true;
    return true;
}

// Each racer of the file takes the spawned truck nearest its first frame (the player's entry the
// player's truck), and with it the file's name for the racer.
void ReplayManager::BindFileRacers() {
    std::vector<Statistics*> spawned;
    if (RaceManager* manager = RaceManager::instance) spawned = manager->Racers();
    std::vector<bool> taken(spawned.size(), false);
    const ReplayHeader& h = fileData_.header;
    racers.clear();
    parts_.clear();
    // Player entries go first, so order.front() alone tells whether the file has a player.
    std::vector<size_t> order;
    for (size_t i = 0; i < h.racers.size(); ++i)
        if (h.racers[i].player) order.push_back(i);
    for (size_t i = 0; i < h.racers.size(); ++i)
        if (!h.racers[i].player) order.push_back(i);
    std::vector<int> match(h.racers.size(), -1);
    const bool filePlayer = order.size() > 0 && h.racers[order.front()].player;
    for (size_t i : order) {
        // LoadRecording has refused files without frames, so front() has a state to read.
        const eng::Vector3 start = fileData_.states[i].front().Position;
        int best = -1;
        float bestDistance = 0;
        for (size_t k = 0; k < spawned.size(); ++k) {
            if (taken[k] || !spawned[k]) continue;
            // The player's entry drives the player's truck; a file without one lends it to anyone.
            if (filePlayer && h.racers[i].player != spawned[k]->gameObject().CompareTag("Player")) continue;
            // Squared distance is enough to compare: trucks 3 and 5 units away give 9 and 25. On a
            // tie the truck spawned earlier wins.
            const float d = (spawned[k]->transform().position() - start).sqrMagnitude();
            if (best < 0 || d < bestDistance) {
                best = static_cast<int>(k);
                bestDistance = d;
            }
        }
        if (best < 0) {
            eng::Log::Warning("Replay racer '" + h.racers[i].racerName +
                              "' has no truck here; it is left out");
            continue;
        }
        // Entries choose in turn, so a later one may have to settle for a truck further away.
        taken[static_cast<size_t>(best)] = true;
        match[i] = best;
    }
    // A second pass in file order, so racers keeps the file's order and not the order of choosing.
    for (size_t i = 0; i < h.racers.size(); ++i) {
        if (match[i] < 0) continue;
        Statistics* stats = spawned[static_cast<size_t>(match[i])];
        eng::GameObject& go = stats->gameObject();
        Racer r;
        const RacerParts p = RacerParts::Find(go);
        r.racer = &go;
        r.lightDrive = p.lightDrive;
        r.carDrive = p.carDrive;
        r.motorbikeController = p.motorbikeController;
        r.motorbikeChassis = p.motorbikeChassis;
        r.templateName = h.racers[i].templateName;
        r.racerName = h.racers[i].racerName;
        r.player = h.racers[i].player;
        r.vehicleState = fileData_.states[i];
        // A truck without a chassis part ignores the recorded lean and plays the rest.
        if (p.motorbikeChassis && i < fileData_.chassis.size())
            r.motorbikeChassisState = fileData_.chassis[i];
        if (!r.racerName.empty()) stats->racerDetails.racerName = r.racerName;
        racers.push_back(std::move(r));
        parts_.push_back(p);
    }
    // The states now live in racers, so the loaded copy is dropped to free its memory.
    fileData_ = ReplayData{};
    totalFrames_ = GetTotalFrames();
}

}  // namespace game
