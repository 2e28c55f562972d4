#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/RaceLinks.h"
#include "game/race/Statistics.h"
#include "game/replay/VehicleState.h"
#include "game/replay/VehicleStateIO.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/VehicleDrive.h"

namespace game {

// Records the player's lap in a time trial and, on a copy of the truck, drives the best lap back
// as a see-through car that touches nothing. The track's best lap is kept on disk between sessions.
class GhostVehicle : public eng::Behaviour, public RaceLinks::Ghost {
public:
    static constexpr int executionOrder = -90;
    std::vector<VehicleState> vehicleState, vehicleStateCache;
    std::vector<MotorbikeChassisState> motorbikeChassisState, motorbikeChassisStateCache;
    bool record = false, play = false;
    eng::Ref<LightDrive> lightDrive;
    eng::Ref<VehicleDrive> carDrive;
    eng::Ref<Motorbike_Controller> motorbikeController;
    eng::Ref<eng::Transform> motorbikeChassis;
    int CurrentFrame = 0;
    std::vector<int> splits, splitsCache;  // frames into the lap at each route point passed
    float cachedLapTime = 0;               // seconds of the cached lap; 0 = none
    bool useGhostFile = true;              // off in tests that need no file
    static inline std::function<void(eng::GameObject&)> onStartGhost;  // the scene's extra parts off
    float fileLapTime = 0;  // the stored best lap's seconds; 0 = no file

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void CacheValues() override;
    void UseCachedValues() override;
    void ClearValues() override;
    void StartGhost() override;
    void StartRecording() override { record = true; }
    void SetVehicleStateFromReplayFrame(eng::Rigidbody& body, const VehicleState& state, bool normalSpeed);
    void SetMotorbikeChassisRotation(eng::Transform& chassis, const eng::Quaternion& rotation);
    float lapFramesTime(int frames) const;  // frames x fixed step
    static std::filesystem::path GhostFilePath(const std::string& sceneName);

private:
    void FindParts();
    RacerParts Parts() const;
    void Record();
    void PlayBack();
    void SpawnFileGhost();
    void SaveBestLap();
    void LoadBestLap();
    void MuteSources();
    eng::Ref<eng::Rigidbody> rigid_;
    eng::Ref<Statistics> stats_;
    int lastNode_ = -1;
    bool fileGhostShown_ = false;
    bool mutedOnPlay_ = false;
    bool saveFailureLogged_ = false;
};

}  // namespace game
