#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/race/track/Checkpoint.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace game {

// One racer's race: route nodes and laps, the gates it passed, the lap and race clocks, its best lap
// and the track's stored best, driving the wrong way, and the finish. Every racer carries one.
class Statistics : public eng::Behaviour {
public:
    struct RacerDetails {
        std::string racerName, vehicleName;
    };

    RacerDetails racerDetails;
    int rank = 0, lap = 0, checkpoint = 0, currentNodeNumber = 0;
    float lapTimeCounter = 0, totalTimeCounter = 0, prevLapCounter = 0, bestLapCounter = 0;
    std::string currentLapTime, totalRaceTime, prevLapTime, bestLapTime;
    float registerDistance = 10, wrongwayTimer = 0, speedRecord = 0;
    bool goingWrongway = false, passedAllNodes = false, finishedRace = false, knockedOut = false,
         infiniteLaps = false;
    eng::Ref<eng::GameObject> lastPassedNode, target;
    std::vector<eng::Ref<eng::GameObject>> path;
    std::vector<bool> passednodes;
    std::vector<eng::Ref<Checkpoint>> checkpoints;
    std::vector<bool> passedcheckpoints;
    std::vector<float> lapTimes;  // seconds of each lap completed, in order
    int respawns = 0;             // times the race put this racer back on the route

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

    void FinishRace();
    void AIMode();
    void PlayerMode();
    void RegisterCheckpoint(Checkpoint::CheckpointType type, float timeAdd);
    void NewLap();
    bool isPlayer() const;  // tagged "Player"

private:
    void PassNodes();
    void RunClocks(float dt);
    void CheckWrongway(float dt);
    void CheckBestLap();
    void StoreBestTime();

    eng::Ref<eng::Rigidbody> body_;
    float lapStartedAt_ = 0;  // totalTimeCounter when the current lap began
};

}  // namespace game
