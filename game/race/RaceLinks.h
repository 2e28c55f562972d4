#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "game/common/AiDifficulty.h"

namespace game {

class Statistics;

// The race's calls into the screens, cameras, replay, ghost, drift scoring, sounds, labels, opponent
// driver and analytics built on top of it. Each registers itself here; an empty slot is skipped.
struct RaceLinks {
    struct Screens {  // registers in Awake, clears in OnDestroy
        virtual ~Screens() = default;
        virtual void SetCountDownText(const std::string& value) = 0;
        virtual void RaceInfo(const std::string& info, float time, eng::Color colour) = 0;
        virtual void RefreshInRaceStandings() = 0;
        virtual void UpdateUIPanels() = 0;
        virtual void SetFailRace(const std::string& title, const std::string& reason) = 0;
        virtual void SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                                   const std::string& trackUnlock) = 0;
        virtual void DisableRacePanelChildren() = 0;
        virtual void SetFinishedText(const std::string& word) = 0;
        virtual void ScreenFadeOut(float speed) = 0;
    };
    struct Cameras {
        virtual ~Cameras() = default;
        virtual void ActivateStartingGridCamera() = 0;
        virtual void ActivatePlayerCamera() = 0;
        virtual void ActivateCinematicCamera() = 0;
    };
    struct Replay {
        virtual ~Replay() = default;
        virtual void GetRacersAndStartRecording(const std::vector<Statistics*>& racers) = 0;
        virtual void StopRecording() = 0;  // recording ends; TotalFrames holds what was taken
        virtual int TotalFrames() const = 0;
        virtual void StartPlayback() = 0;
        virtual std::vector<eng::GameObject*> RecordedRacers() const = 0;
        virtual float ReplayPercent() const { return 0; }  // 0..1 of the playback; 0 with no frames
        // A replay loaded from a file plays instead of the race: no grid, no countdown.
        virtual bool TakesOverRace() const { return false; }
    };
    struct Sounds {
        enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };
        enum class DefaultSound { Countdown, StartRace, Checkpoint, SpeedTrap };
        virtual ~Sounds() = default;
        virtual MusicStart musicStart() const = 0;
        virtual void SetMusicStart(MusicStart m) = 0;
        virtual void StartMusic() = 0;
        virtual void PlayDefaultSound(DefaultSound s) = 0;
    };
    struct Analytics {
        virtual ~Analytics() = default;
        virtual void DesignEvent(const std::string& name) = 0;
        virtual void ProgressionComplete(const std::string& a, const std::string& b) = 0;
        virtual void ResourceSource(const std::string& currency, int amount, const std::string& itemType,
                                    const std::string& item) = 0;
    };
    // Per-racer interfaces, found with GetComponent<RaceLinks::X>() on the racer's object.
    struct Ghost {
        virtual ~Ghost() = default;
        virtual void CacheValues() = 0;
        virtual void UseCachedValues() = 0;
        virtual void ClearValues() = 0;
        virtual void StartGhost() = 0;
        virtual void StartRecording() {}  // the time trial's clock started on the line
    };
    struct DriftPoints {
        virtual ~DriftPoints() = default;
        virtual float totalDriftPoints() const = 0;
        virtual float currentDriftPoints() const { return 0; }
        virtual float driftMultiplier() const { return 0; }
        virtual float bestDrift() const { return 0; }
        virtual float longestDrift() const { return 0; }  // seconds
    };
    struct DerbyHealth {  // the derby's standing of a racer: 1 = last one left
        virtual ~DerbyHealth() = default;
        virtual int pos() const = 0;
    };
    struct Label {  // name tags and pointers over a racer
        virtual ~Label() = default;
        virtual void SetTarget(eng::GameObject& racer) = 0;
        virtual void Initialize() {}
    };
    // Marker on a Behaviour that drives a racer; switch it through dynamic_cast<eng::Behaviour*>.
    struct OpponentDriver {
        virtual ~OpponentDriver() = default;
        // The race's chosen difficulty, given to each opponent as it is spawned.
        virtual void SetDifficulty(AiDifficulty) {}
    };

    static inline Screens* screens = nullptr;
    static inline Cameras* cameras = nullptr;
    static inline Replay* replay = nullptr;
    static inline Sounds* sounds = nullptr;
    static inline Analytics* analytics = nullptr;
    // Components the race adds to a vehicle; empty: the step is skipped.
    static inline std::function<void(eng::GameObject&)> addTimeTrialConfig, addGhostVehicle,
        addDriftPointController, addOpponentDriver;
    // Level name of the track last chosen in the menu; empty function or value: skipped.
    static inline std::function<std::string()> selectedLevelName;
};

}  // namespace game
