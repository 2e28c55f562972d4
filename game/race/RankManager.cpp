/*
 * Keeps the racers in standing order and publishes their ranks. RefreshRacerCount rebuilds the
 * list with the live racers as a front block of currentRacers entries and the others behind;
 * Update sorts that block alone, and SetCarRank turns positions into Statistics::rank. Sorting
 * happens in Update but publishing runs on a repeating call, so a rank can lag the order for a
 * moment; RankNow does both when a caller needs the exact place.
 */
#include "game/race/RankManager.h"

#include <algorithm>

#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace game {

namespace {

bool Holds(const std::vector<Ranker>& list, const eng::GameObject* racer) {
    for (const Ranker& r : list)
        if (r.racer.get() == racer) return true;
    return false;
}

bool Found(const std::vector<Statistics*>& racers, const eng::GameObject* racer) {
    for (Statistics* s : racers)
        if (&s->gameObject() == racer) return true;
    return false;
}

}  // namespace

void RankManager::Awake() {
    // The first manager to wake keeps the slot, and a later one does not replace it.
    if (!instance) instance = this;
}

void RankManager::Start() {
    InvokeRepeating(&RankManager::SetCarRank, 0.1f, 0.5f);
}

void RankManager::OnDestroy() {
    // Only the manager that holds the slot clears it, so destroying a second one leaves the first
    // reachable.
    if (instance == this) instance = nullptr;
}

// A finished racer still counts as live; only a knock-out or a missing component takes a racer out
// of the front block.
bool RankManager::IsLive(const eng::GameObject& racer) const {
    const auto* stats = racer.GetComponent<Statistics>();
    return stats && !stats->knockedOut && racer.GetComponent<ProgressTracker>();
}

void RankManager::RefreshRacerCount() {
    found_.clear();
    eng::GameObject::FindObjectsOfType(found_);
    // Counts knocked-out racers as well, unlike currentRacers.
    totalRacers = static_cast<int>(found_.size());

    // Trackers of the racers still in, in the order they joined.
    std::erase_if(racerStats, [&](const eng::Ref<ProgressTracker>& t) {
        ProgressTracker* tracker = t.get();
        // Being alive is not enough for a tracker to stay: its object must also still be among the
        // racers just found in the scene.
        return !tracker || !Found(found_, &tracker->gameObject()) || !IsLive(tracker->gameObject());
    });
    for (Statistics* s : found_) {
        if (!IsLive(s->gameObject())) continue;
        auto* tracker = s->gameObject().GetComponent<ProgressTracker>();
        if (std::find(racerStats.begin(), racerStats.end(), tracker) == racerStats.end())
            racerStats.push_back(tracker);
    }

    // One entry per racer: the live block in its standing order, newcomers after it; then the racers
    // out of the race, the ones out since the last refresh ahead of those out before them.
    order_.clear();
    // The length of the old live block, capped because currentRacers and the list's size are kept
    // separately.
    const int before = std::min(currentRacers, static_cast<int>(racerRanks.size()));
    auto keep = [&](const Ranker& r) {
        const eng::GameObject* go = r.racer.get();
        return go && Found(found_, go) && !Holds(order_, go);
    };
    // Entries are copied whole, so the completion and speed values carry over to the new list.
    for (int i = 0; i < before; ++i)
        if (keep(racerRanks[i]) && IsLive(*racerRanks[i].racer)) order_.push_back(racerRanks[i]);
    for (Statistics* s : found_)
        if (IsLive(s->gameObject()) && !Holds(order_, &s->gameObject())) {
            Ranker r;
            r.racer = &s->gameObject();
            order_.push_back(r);
        }
    // Picks up the racers that have left the live block since the last refresh. With A, B, C live
    // and D already out, knocking out B gives A, C from the first pass, B here and D from the next
    // loop: A, C, B, D, with currentRacers at 2.
    for (int i = 0; i < before; ++i)
        if (keep(racerRanks[i])) order_.push_back(racerRanks[i]);
    // The blank entries the list starts with hold no racer, so keep drops them here.
    for (size_t i = static_cast<size_t>(before); i < racerRanks.size(); ++i)
        if (keep(racerRanks[i])) order_.push_back(racerRanks[i]);
    // Racers that are neither live nor listed so far, for instance one without a ProgressTracker,
    // go to the very end.
    for (Statistics* s : found_)
        if (!Holds(order_, &s->gameObject())) {
            Ranker r;
            r.racer = &s->gameObject();
            order_.push_back(r);
        }
    racerRanks.swap(order_);
    // racerStats holds one tracker per live racer, so its size is also the length of the new front
    // block.
    currentRacers = static_cast<int>(racerStats.size());
}

void RankManager::Update() {
    // Entries past the live block are neither updated nor sorted, so racers out of the race keep
    // their places.
    const int live = std::min(currentRacers, static_cast<int>(racerRanks.size()));
    for (int i = 0; i < live; ++i) {
        Ranker& entry = racerRanks[static_cast<size_t>(i)];
        eng::GameObject* go = entry.racer.get();
        if (!go) continue;
        const auto* stats = go->GetComponent<Statistics>();
        const auto* tracker = go->GetComponent<ProgressTracker>();
        if (!stats || !tracker) continue;
        // A racer still running never outranks a finished one, however far its tracker has counted
        // (a lap the line did not count leaves the tracker past 100).
        const float completion = stats->finishedRace ? 100.0f : std::min(tracker->raceCompletion, 99.99f);
        // The rank term breaks ties in favour of the order last published: at 50 % each, ranks 2
        // and 3 score 49.9998 and 49.9997. It is too small to undo the cap above: a finished racer
        // at rank 5 has 99.9995, a capped runner at rank 1 only 99.9899.
        entry.raceCompletion = completion - static_cast<float>(stats->rank) / 10000.0f;
        entry.speedRecord = stats->speedRecord;
    }
    const bool bySpeed =
        RaceManager::instance && RaceManager::instance->raceType == RaceManager::RaceType::SpeedTrap;
    // Insertion sort: stable (ties keep their places), allocation-free, and the list is nearly sorted.
    for (int i = 1; i < live; ++i) {
        Ranker moving = racerRanks[static_cast<size_t>(i)];
        int j = i - 1;
        // Shifts slower entries back one place until one is found that the moving entry does not
        // strictly beat.
        while (j >= 0 && Ranker::Before(moving, racerRanks[static_cast<size_t>(j)], bySpeed)) {
            racerRanks[static_cast<size_t>(j + 1)] = racerRanks[static_cast<size_t>(j)];
            --j;
        }
        racerRanks[static_cast<size_t>(j + 1)] = moving;
    }
}

void RankManager::SetCarRank() {
    RaceManager* manager = RaceManager::instance;
    // In a drift race the rank is a medal class, not a place, so several racers can share one.
    // With limits of 300, 200 and 100, a racer with 250 points gets rank 2. The tests run from
    // gold down, so the limits must fall in that order. A racer without DriftPoints counts as
    // having 0 points.
    if (manager && manager->raceType == RaceManager::RaceType::Drift) {
        const int live = std::min(currentRacers, static_cast<int>(racerRanks.size()));
        for (int i = 0; i < live; ++i) {
            eng::GameObject* go = racerRanks[static_cast<size_t>(i)].racer.get();
            auto* stats = go ? go->GetComponent<Statistics>() : nullptr;
            if (!stats) continue;
            const auto* drift = go->GetComponent<RaceLinks::DriftPoints>();
            const float points = drift ? drift->totalDriftPoints() : 0.0f;
            stats->rank = points >= manager->goldDriftPoints     ? 1
                          : points >= manager->silverDriftPoints ? 2
                          : points >= manager->bronzeDriftPoints ? 3
                                                                 : 4;
        }
        return;
    }
    // Every entry, racers out of the race too, reads its place in the standings.
    for (size_t i = 0; i < racerRanks.size(); ++i) {
        eng::GameObject* go = racerRanks[i].racer.get();
        if (auto* stats = go ? go->GetComponent<Statistics>() : nullptr)
            stats->rank = static_cast<int>(i) + 1;
    }
}

void RankManager::RankNow() {
    // Sorting goes first, because SetCarRank only reads the positions it finds.
    Update();
    SetCarRank();
}

}  // namespace game
