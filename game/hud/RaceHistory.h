#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Statistics;

// The race as it went, for the result screen's charts: every racer's lap times and the player's
// position over time, and who won. One per race scene. Storage is fixed when the racers are taken,
// so recording allocates nothing per frame.
class RaceHistory : public eng::Behaviour {
public:
    // Before the racers' clocks run on, so a lap that ended in this frame's physics step reads the
    // race clock it ended at.
    static constexpr int executionOrder = -50;
    static constexpr int kMaxRacers = 32, kMaxLaps = 64, kMaxSamples = 1024;
    static inline RaceHistory* instance = nullptr;

    struct PositionSample {
        float time = 0;  // the player's race clock, seconds
        int rank = 0;
    };

    // Seconds of race time between position samples; doubles each time the buffer fills.
    float sampleInterval = 0.5f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Reads the racers now (the result screen calls it before drawing, so the last lap is in).
    void Capture();

    // The record, read back; previews and tests may also write it by hand.
    void Clear();
    int AddRacer(std::string_view name, bool player);  // its index, -1 when full
    void AddLap(int racer, float seconds);
    // Appends, or replaces the newest where that one is less than an interval after its predecessor;
    // a full buffer keeps every second sample and the newest, and doubles the interval.
    void AddPositionSample(float time, int rank);
    void SetWinner(int racer) { winner_ = racer; }

    int racerCount() const { return static_cast<int>(tracks_.size()); }
    std::string_view racerName(int racer) const;
    std::span<const float> lapTimes(int racer) const;
    int playerIndex() const { return player_; }
    int winnerIndex() const { return winner_; }
    std::span<const PositionSample> positions() const { return {samples_.data(), static_cast<size_t>(sampleCount_)}; }
    bool finished() const { return finished_; }

private:
    struct Track {
        eng::Ref<Statistics> racer;
        std::string name;
        std::array<float, kMaxLaps> laps{};
        int lapCount = 0, lastLap = 0;
        float lastTotal = 0;
    };
    void TakeRacers();
    void ReadLaps(Track& t);
    void SamplePlayer(const Statistics& p);
    void Finish(const Statistics& p);

    std::vector<Track> tracks_;
    std::array<PositionSample, kMaxSamples> samples_{};
    int sampleCount_ = 0, player_ = -1, winner_ = -1;
    float nextSampleAt_ = 0;
    bool taken_ = false, finished_ = false;
};

}  // namespace game
