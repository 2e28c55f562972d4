#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/race/ProgressTracker.h"
#include "game/race/Ranker.h"

namespace game {

class Statistics;

// The standings. Every racer appears exactly once: the racers still in the race first, ordered by
// how far round they are (or by speed-trap record), then the knocked-out ones, the first out last.
class RankManager : public eng::Behaviour {
public:
    static inline RankManager* instance = nullptr;

    std::vector<Ranker> racerRanks = std::vector<Ranker>(100);  // trimmed by RefreshRacerCount
    std::vector<eng::Ref<ProgressTracker>> racerStats;          // live racers' trackers
    int totalRacers = 0;
    int currentRacers = 0;  // racers still in the race

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Re-reads the racers after a spawn, a knock-out or a racer leaving.
    void RefreshRacerCount();
    // Publishes each racer's rank from the standings.
    void SetCarRank();
    // Orders the standings and publishes the ranks at once (a finished racer counts as 100 %).
    void RankNow();

private:
    bool IsLive(const eng::GameObject& racer) const;
    // Scratch lists of the refresh, kept so that a refresh after the first allocates nothing.
    std::vector<Statistics*> found_;
    std::vector<Ranker> order_;
};

}  // namespace game
