/*
 * Records a racer's state once per fixed step, keeps the fastest lap in memory and on disk, and
 * replays a lap on a ghost vehicle. The working lists hold the lap being recorded or played, while
 * the cache lists hold the best one. CacheValues compares the two and leaves the faster in the
 * working lists; ClearValues then empties them for a new recording. StartGhost strips a vehicle of
 * its racing parts and switches it to playback, which ends by destroying the object. A lap loaded
 * from disk at Start enters through the same cache.
 */
#include "game/replay/GhostVehicle.h"

#include <system_error>

#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/TimeTrialConfig.h"
#include "game/replay/ReplayFile.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/MonsterTruckController.h"
#include "game/vehicles/VehicleLight.h"
#include "game/vehicles/Wheels.h"

namespace game {

namespace {

void SetLayerBelow(eng::Transform& t, int layer) {
    t.gameObject().SetLayer(layer);
    for (eng::Transform* child : t.children()) SetLayerBelow(*child, layer);
}

// Removes every component of type T on the object and below it, inactive parts too.
template <class T>
void RemoveBelow(eng::GameObject& root) {
    // T may be an interface that is not itself a component, so the cast crosses over to the
    // Component that Destroy is given.
    for (T* found : root.GetComponentsInChildren<T>(true))
        if (auto* component = dynamic_cast<eng::Component*>(found)) eng::Object::Destroy(component);
}

std::string SceneName() {
    return eng::SceneManager::GetActiveScene().name();
}

}  // namespace

void GhostVehicle::Awake() {
    FindParts();
}

void GhostVehicle::Start() {
    FindParts();
    CurrentFrame = 0;
    // A ghost that is already playing brings its own lap and must not have its cache replaced from
    // disk.
    if (!play && useGhostFile) LoadBestLap();
}

// Fills only the references that are still empty, so it can run again from Awake, Start and
// StartGhost without changing a part already found.
void GhostVehicle::FindParts() {
    eng::GameObject& go = gameObject();
    if (!rigid_) rigid_ = go.GetComponent<eng::Rigidbody>();
    if (!stats_) stats_ = go.GetComponent<Statistics>();
    if (!lightDrive) lightDrive = go.GetComponent<LightDrive>();
    // The light drive is a VehicleDrive as well and has its own reference; skipping it keeps
    // carDrive for the first drive of another kind.
    if (!carDrive)
        for (VehicleDrive* drive : go.GetComponents<VehicleDrive>())
            if (!dynamic_cast<LightDrive*>(drive)) {
                carDrive = drive;
                break;
            }
    if (!motorbikeController) motorbikeController = go.GetComponent<Motorbike_Controller>();
    if (!motorbikeChassis)
        if (Motorbike_Controller* bike = motorbikeController.get()) motorbikeChassis = bike->chassis;
}

RacerParts GhostVehicle::Parts() const {
    RacerParts parts;
    parts.rigid = rigid_;
    parts.lightDrive = lightDrive;
    parts.carDrive = carDrive;
    parts.motorbikeController = motorbikeController;
    parts.motorbikeChassis = motorbikeChassis;
    return parts;
}

void GhostVehicle::FixedUpdate() {
    // Both run on the fixed step, so a frame's index times the step length is its time in the lap.
    if (record) Record();
    if (play) PlayBack();
}

void GhostVehicle::Record() {
    // The track's stored best drives from the line as soon as the clock starts.
    if (vehicleState.empty() && !fileGhostShown_ && fileLapTime > 0 && !vehicleStateCache.empty())
        SpawnFileGhost();
    VehicleState state;
    // A failed capture adds nothing to either list, which keeps the chassis entries in step with
    // the vehicle frames.
    if (!VehicleStateIO::Capture(gameObject(), Parts(), state)) return;
    vehicleState.push_back(state);
    if (eng::Transform* chassis = motorbikeChassis.get())
        motorbikeChassisState.push_back({chassis->localRotation()});
    // A split at every route point: how far into the lap it was reached.
    if (const Statistics* stats = stats_.get()) {
        const int node = stats->currentNodeNumber;
        // The current frame is already stored, so a node change seen on the 120th frame gives a
        // split of 120. While lastNode_ is -1 there is no earlier node to compare with, and no
        // split is written.
        if (lastNode_ != -1 && node != lastNode_) splits.push_back(static_cast<int>(vehicleState.size()));
        lastNode_ = node;
    }
}

void GhostVehicle::PlayBack() {
    // Advances before reading: from 0, a lap of 100 frames shows indices 1 to 98 and the ghost is
    // destroyed at 99. The size is cast to int before the subtraction, so an empty lap gives -1
    // and ends at once instead of wrapping round.
    CurrentFrame += 1;
    if (CurrentFrame >= static_cast<int>(vehicleState.size()) - 1) {
        play = false;
        eng::Object::Destroy(&gameObject());
        return;
    }
    // A drive may make its engine's source after the ghost was made.
    if (!mutedOnPlay_) {
        MuteSources();
        mutedOnPlay_ = true;
    }
    const VehicleState& state = vehicleState[static_cast<size_t>(CurrentFrame)];
    if (eng::Rigidbody* body = rigid_.get()) SetVehicleStateFromReplayFrame(*body, state, true);
    VehicleStateIO::WriteInputs(Parts(), state, true);
    // The chassis list can be shorter than the lap, or empty after a load, so it has its own
    // bounds check.
    if (eng::Transform* chassis = motorbikeChassis.get())
        if (CurrentFrame < static_cast<int>(motorbikeChassisState.size()))
            SetMotorbikeChassisRotation(*chassis,
                                        motorbikeChassisState[static_cast<size_t>(CurrentFrame)].chassisRot);
}

// Leaves the lap for the next ghost in the working lists. With 61.0 s cached, a lap of 60.2 s
// replaces the cache and stays in place, while one of 62.0 s, or a tie, is overwritten by the
// cached lap.
void GhostVehicle::CacheValues() {
    float lap = stats_ ? stats_->prevLapCounter : 0.0f;
    // Without a lap time from the racer, the frame count stands in: 3000 frames at a step of 0.02
    // s make 60 s.
    if (lap <= 0) lap = lapFramesTime(static_cast<int>(vehicleState.size()));
    if (vehicleStateCache.empty() || cachedLapTime <= 0 || lap < cachedLapTime) {
        // Copies: the recording is emptied for the next lap, the cache must live on.
        vehicleStateCache = vehicleState;
        motorbikeChassisStateCache = motorbikeChassisState;
        splitsCache = splits;
        cachedLapTime = lap;
        if (fileLapTime <= 0 || lap < fileLapTime) SaveBestLap();
        return;
    }
    // The track's stored lap is still faster than this session's best: the ghost drives that.
    UseCachedValues();
}

// With an empty cache the working lists stay as they are, so a recording is not wiped by nothing.
void GhostVehicle::UseCachedValues() {
    if (vehicleStateCache.empty()) return;
    vehicleState = vehicleStateCache;
    motorbikeChassisState = motorbikeChassisStateCache;
    splits = splitsCache;
}

void GhostVehicle::ClearValues() {
    vehicleState.clear();
    motorbikeChassisState.clear();
    splits.clear();
}

void GhostVehicle::StartGhost() {
    record = false;
    play = true;
    // The steps below reach the lights and the bike through these references, so they must be
    // filled first.
    FindParts();
    eng::GameObject& go = gameObject();
    // The root as well as every part: a root collider left on its layer would still hit racers.
    SetLayerBelow(go.transform(), eng::LayerMask::IgnoreCollision);
    // No racer, no clock and no flying start on the copy: it may be made while the player still
    // carries the start sequence.
    RemoveBelow<Statistics>(go);
    RemoveBelow<ProgressTracker>(go);
    RemoveBelow<TimeTrialConfig>(go);
    RemoveBelow<RaceLinks::DriftPoints>(go);
    stats_ = nullptr;
    MuteSources();
    for (eng::ParticleSystem* effect : go.GetComponentsInChildren<eng::ParticleSystem>(true)) {
        eng::GameObject& holder = effect->gameObject();
        // Switching off the root would stop the whole ghost, so an effect sitting directly on it
        // is left active.
        if (&holder != &go) holder.SetActive(false);
    }
    for (Wheels* wheels : go.GetComponentsInChildren<Wheels>(true)) wheels->SetEnabled(false);
    if (onStartGhost) onStartGhost(go);
    if (LightDrive* drive = lightDrive.get()) {
        if (eng::GameObject* group = drive->brakeLightGroup.get()) eng::Object::Destroy(group);
        drive->brakeLightGroup = nullptr;
    }
    if (Motorbike_Controller* bike = motorbikeController.get()) {
        if (eng::GameObject* group = bike->brakelightGroup.get()) eng::Object::Destroy(group);
        bike->brakelightGroup = nullptr;
    }
    for (CarDrive* drive : go.GetComponentsInChildren<CarDrive>(true)) {
        for (const eng::Ref<VehicleLight>& light : drive->lights)
            if (VehicleLight* l = light.get()) l->gameObject().SetActive(false);
        drive->externallyControlled = true;  // else it reads the player's keys
    }
    for (MonsterTruckController* truck : go.GetComponentsInChildren<MonsterTruckController>(true))
        truck->externallyControlled = true;
}

void GhostVehicle::MuteSources() {
    for (eng::AudioSource* source : gameObject().GetComponentsInChildren<eng::AudioSource>(true))
        source->SetMute(true);
}

void GhostVehicle::SetVehicleStateFromReplayFrame(eng::Rigidbody& body, const VehicleState& state,
                                                  bool normalSpeed) {
    VehicleStateIO::SetVehicleStateFromReplayFrame(body, state, normalSpeed);
}

void GhostVehicle::SetMotorbikeChassisRotation(eng::Transform& chassis, const eng::Quaternion& rotation) {
    VehicleStateIO::SetMotorbikeChassisRotation(chassis, rotation);
}

float GhostVehicle::lapFramesTime(int frames) const {
    return static_cast<float>(frames) * eng::Time::fixedDeltaTime();
}

// An empty path means there is nowhere to store a lap; loading and saving both check for it and
// return.
std::filesystem::path GhostVehicle::GhostFilePath(const std::string& sceneName) {
    const std::filesystem::path folder = ReplayFile::DataFolder();
    if (folder.empty() || sceneName.empty()) return {};
    return folder / "ghosts" / (ReplayFile::SafeName(sceneName) + ".dbg");
}

void GhostVehicle::LoadBestLap() {
    const std::string scene = SceneName();
    const std::filesystem::path file = GhostFilePath(scene);
    std::error_code error;
    // The error code overload reports a file system failure as false instead of throwing, so an
    // unreachable file counts as no stored lap.
    if (file.empty() || !std::filesystem::exists(file, error)) return;
    ReplayData data;
    std::string why;
    const bool read = ReplayFile::Load(file, ReplayFile::Kind::Ghost, data, why);
    if (read && !data.header.track.empty() && data.header.track != scene) return;  // another track's name
    // Playback needs at least two frames, and the negated comparison also turns away a lap time
    // that is not a number.
    if (!read || data.states.empty() || data.states[0].size() < 2 || !(data.header.lapTime > 0)) {
        eng::Log::Warning("Ghost lap for " + scene + " is damaged; it is left out");
        return;
    }
    vehicleStateCache = std::move(data.states[0]);
    motorbikeChassisStateCache.clear();
    // A bike's lean only when it matches the lap frame for frame.
    if (!data.chassis.empty() && data.chassis[0].size() == vehicleStateCache.size())
        motorbikeChassisStateCache = std::move(data.chassis[0]);
    splitsCache = std::move(data.header.splits);
    // Both times start equal, so a new lap must beat the stored one before it is cached or saved.
    cachedLapTime = fileLapTime = data.header.lapTime;
}

void GhostVehicle::SpawnFileGhost() {
    // Set before the checks, so with ghosts disabled the attempt is not repeated at the next
    // recording.
    fileGhostShown_ = true;
    RaceManager* race = RaceManager::instance;
    if (!race || !race->enableGhostVehicle) return;
    // The stored lap has to be in the working lists while the ghost is made from this object. They
    // are emptied afterwards so that the player's own recording starts at frame zero.
    UseCachedValues();
    race->CreateGhostVehicle(gameObject());
    ClearValues();
}

void GhostVehicle::SaveBestLap() {
    const std::string scene = SceneName();
    const std::filesystem::path file = GhostFilePath(scene);
    if (file.empty() || vehicleStateCache.size() < 2) return;  // no data folder: nothing to keep
    ReplayData data;
    ReplayHeader& h = data.header;
    h.fixedStep = eng::Time::fixedDeltaTime();
    h.frames = static_cast<int>(vehicleStateCache.size());
    h.raceType = static_cast<int>(RaceManager::RaceType::TimeTrial);
    h.laps = 1;
    h.track = scene;
    ReplayHeader::Entry entry;
    entry.racerName = stats_ ? stats_->racerDetails.racerName : gameObject().name();
    entry.player = true;
    entry.chassis = !motorbikeChassisStateCache.empty();
    h.racers.push_back(entry);
    h.lapTime = cachedLapTime;
    h.splits = splitsCache;
    data.states.push_back(vehicleStateCache);
    data.chassis.push_back(motorbikeChassisStateCache);
    std::string why;
    if (!ReplayFile::Save(file, data, ReplayFile::Kind::Ghost, why)) {
        // Logged once per component, though each later record lap still tries to save.
        if (!saveFailureLogged_) eng::Log::Warning("Ghost lap not saved: " + why);
        saveFailureLogged_ = true;
        return;
    }
    // Reached only after a successful save; after a failure the old time stays, and the next lap
    // to enter the cache is measured against what is really on disk.
    fileLapTime = cachedLapTime;
}

}  // namespace game
