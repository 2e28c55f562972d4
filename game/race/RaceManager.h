#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/common/AiDifficulty.h"

namespace eng {
class Material;
class Shader;
}  // namespace eng

namespace game {

class Statistics;

// Runs one race: sets the grid up from the scene and the stored choices, counts down, starts,
// pauses, knocks racers out, ends the race and pays the rewards. One per race scene.
class RaceManager : public eng::Behaviour {
public:
    enum class RaceType { Circuit, LapKnockout, TimeTrial, SpeedTrap, Checkpoints, Elimination, Drift };
    enum class RaceState { StartingGrid, Racing, Paused, Complete, KnockedOut, Replay, Settings };
    enum class PlayerSpawnPosition { Randomized, Selected };
    enum class AISpawnType { Randomized, Order };
    enum class TimerType { CountUp, CountDown };
    struct RaceRewards {
        int trophies = 0;
        int currency = 0;
        std::string vehicleUnlock, trackUnlock;
    };

    static inline RaceManager* instance = nullptr;

    // settings (defaults of a new manager)
    RaceType raceType = RaceType::Circuit;
    RaceState raceState = RaceState::StartingGrid;
    PlayerSpawnPosition playerSpawnPosition = PlayerSpawnPosition::Randomized;
    AISpawnType aiSpawnType = AISpawnType::Randomized;
    TimerType timerType = TimerType::CountUp;
    AiDifficulty aiDifficulty = AiDifficulty::Custom;
    int totalLaps = 3, totalRacers = 4, playerStartRank = 4, countdownFrom = 3;
    float countdownDelay = 3.0f, countdownTimer = 1.0f, initialCheckpointTime = 10.0f, driftTimeLimit = 60.0f;
    float eliminationTime = 30.0f, eliminationCounter = 0.0f, ghostAlpha = 0.3f;
    float goldDriftPoints = 10000.0f, silverDriftPoints = 5000.0f, bronzeDriftPoints = 1000.0f;
    std::string playerName = "You";
    bool continueAfterFinish = true, showRacerNames = true, showRacerPointers = true,
         showRaceInfoMessages = true, forceWrongwayRespawn = false, loadRacePreferences = false,
         allowDuplicateRacers = false, assignAiRacerNames = true, assignPlayerName = true,
         enableGhostVehicle = true, useGhostMaterial = false, enableReplay = true, autoStartReplay = false,
         showStartingGrid = false, timeTrialAutoDrive = true, timeLimit = false;
    // scene references
    eng::Ref<eng::GameObject> pathContainer, spawnpointContainer, checkpointContainer, timeTrialStartPoint;
    eng::Ref<eng::GameObject> playerCar;                                  // template
    std::vector<eng::Ref<eng::GameObject>> opponentCars;                  // templates
    eng::Ref<eng::GameObject> playerPointer, opponentPointer, racerName;  // label templates
    std::vector<RaceRewards> raceRewards;                                 // index = position - 1
    eng::Shader* ghostShader = nullptr;                                   // null: "Transparent/Diffuse"
    std::shared_ptr<eng::Material> ghostMaterial;
    // run-time state
    std::vector<eng::Ref<eng::GameObject>> spawnpoints;
    std::vector<std::string> opponentNamesList;
    std::vector<eng::Ref<Statistics>> eliminationList;
    eng::Ref<eng::GameObject> activeGhostCar, spawnPos;
    int currentCountdownTime = 0;
    bool startCountdown = false, raceStarted = false, raceCompleted = false;
    // filled by ConfigureCarManager
    eng::Ref<eng::GameObject> currentCar, nitroMount, wheelHolder, nitroEffect;
    std::array<std::shared_ptr<eng::Material>, 2> matArray;  // tyre, rim

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Set-up, countdown and start
    void SpawnRacers();
    void SetRacerPreferences();
    // Start with StartRoutine; ignored while one runs or after the start.
    eng::Routine Countdown(float delay);
    void StartRace();
    void PauseRace();
    void SwitchRaceState(RaceState state);
    static void ChangeLayer(eng::GameObject& racer, std::string_view layerName);
    static std::string FormatTime(float time);

    // Outcomes and racer services
    void EndRace(int rank);
    void CalculateRaceRewards(int pos);
    void KnockoutRacer(Statistics& racer);
    Statistics* GetLastPlace() const;
    void AllOpponentsEliminated();
    void RespawnRacer(eng::GameObject& racer, eng::GameObject* node, float ignoreCollisionTime);
    void CreateGhostVehicle(eng::GameObject& racer);
    void DisableRacerInput(eng::GameObject& racer);
    void ConfigureCarManager(eng::GameObject& vehicle);

    static const char* RaceTypeName(RaceType t);                      // "Circuit" ...
    static bool ParseRaceType(std::string_view name, RaceType& out);  // exact case only
    std::vector<Statistics*> Racers() const;  // every object with a Statistics, hierarchy order
    eng::GameObject* playerVehicle() const { return player_.get(); }
    bool IsTrackRace() const;                               // "Mode" == "Race"
    void ShowInfo(const std::string& text, float seconds);
    static void CountdownText(const std::string& text);  // the screens' countdown, else the log  // white race info: screens, else the log

private:
    void AdjustForRaceType();
    void FaceRouteWaypoints();
    void LoadRacerNames();
    void EliminationClock(float dt);
    eng::Routine EndRaceSequence();
    eng::Routine WheelsOff();
    eng::Routine RespawnSequence(eng::Ref<eng::GameObject> racer, float ignoreCollisionTime);
    void StartAutomaticReplay();
    eng::Ref<eng::GameObject> player_;
    bool countdownRunning_ = false;
};

}  // namespace game
