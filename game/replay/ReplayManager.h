#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/race/RaceLinks.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/VehicleStateIO.h"
#include "game/replay/VehicleState.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/VehicleDrive.h"

namespace game {

// Records every racer's state each physics step and plays the race back, at the race's speeds or,
// in the viewer, at any rate through a cursor. Lives on the race manager's object.
class ReplayManager : public eng::Behaviour, public RaceLinks::Replay {
public:
    static constexpr int executionOrder = -90;  // writes the inputs before the drives' steps
    enum class ReplayState { Recording = 0, Playing = 1, NONE = 2 };
    struct Racer {
        eng::Ref<eng::GameObject> racer;
        std::vector<VehicleState> vehicleState;
        eng::Ref<LightDrive> lightDrive;
        eng::Ref<VehicleDrive> carDrive;
        eng::Ref<Motorbike_Controller> motorbikeController;
        eng::Ref<eng::Transform> motorbikeChassis;
        std::vector<MotorbikeChassisState> motorbikeChassisState;
        std::string templateName, racerName;  // for the file
        bool player = false;
    };
    static inline ReplayManager* instance = nullptr;
    static constexpr int kMaxFrames = 90000;  // 30 min at 50 steps/s
    ReplayState replayState = ReplayState::NONE;
    std::vector<Racer> racers = std::vector<Racer>(100);
    int CurrentFrame = 0;
    int PlaybackSpeed = 1;
    uint32_t raceSeed = 0;  // the race's --seed, kept in the file

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    void GetRacersAndStartRecording(const std::vector<Statistics*>& all) override;
    void StopRecording() override;
    int TotalFrames() const override { return totalFrames_; }
    float ReplayPercent() const override { return replayPercent_; }
    void StartPlayback() override;  // the race's automatic start: Playing, racers frozen
    std::vector<eng::GameObject*> RecordedRacers() const override;
    bool TakesOverRace() const override { return fromFile_; }
    int GetTotalFrames() const;
    void ViewReplay();
    void PauseReplay();
    void AdjustPlaybackSpeed(int s);
    void ExitReplay();
    void RestartReplay();
    void ResetRaceValues();

    // The viewer and the file.
    void Seek(int frame);         // clamped to the recording, applied at once
    void StepFrames(int n);       // Seek(CurrentFrame + n)
    void SetRate(float rate);     // 1: physical playback; else the kinematic cursor
    float rate() const { return rate_; }
    ReplayData Snapshot() const;  // header and copies of the states, for saving
    bool LoadRecording(const ReplayData& data);  // bound to the spawned racers at StartPlayback

private:
    friend class ReplayRecorder;  // records late in the step
    void Record();
    void PlayBack();
    void ApplyFrame(int frame, bool normalSpeed);
    void ApplyCursor();
    void FreezeRacers();
    void BindFileRacers();
    void UpdatePercent();
    int totalFrames_ = 0;
    float replayPercent_ = 0;
    float rate_ = 1;
    double cursor_ = 0;
    bool fromFile_ = false;
    bool fullLogged_ = false;
    std::vector<RacerParts> parts_;  // beside racers, one each
    ReplayData fileData_;            // a loaded replay until its racers are spawned
};

}  // namespace game
