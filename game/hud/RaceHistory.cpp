#include "game/hud/RaceHistory.h"

#include "engine/core/GameObject.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace game {

void RaceHistory::Awake() {
    instance = this;
    tracks_.reserve(kMaxRacers);
}

void RaceHistory::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RaceHistory::Update() { Capture(); }

void RaceHistory::Clear() {
    tracks_.clear();
    sampleCount_ = 0;
    player_ = winner_ = -1;
    nextSampleAt_ = 0;
    taken_ = finished_ = false;
}

int RaceHistory::AddRacer(std::string_view name, bool player) {
    if (racerCount() >= kMaxRacers) return -1;
    taken_ = true;  // a record written by hand is the whole field
    Track& t = tracks_.emplace_back();
    t.name.assign(name);
    if (player) player_ = racerCount() - 1;
    return racerCount() - 1;
}

void RaceHistory::AddLap(int racer, float seconds) {
    if (racer < 0 || racer >= racerCount()) return;
    Track& t = tracks_[racer];
    if (t.lapCount < kMaxLaps) t.laps[t.lapCount++] = seconds;
}

void RaceHistory::AddPositionSample(float time, int rank) {
    // Closer than the interval to the one before the last: this newest one takes the last's place.
    if (sampleCount_ >= 2 && time - samples_[sampleCount_ - 2].time < sampleInterval - 1e-4f) {
        samples_[sampleCount_ - 1] = {time, rank};
        return;
    }
    if (sampleCount_ == kMaxSamples) {
        // Keep every second sample and the newest, so the first and the latest both survive.
        int n = 0;
        for (int i = 0; i < kMaxSamples - 1; i += 2) samples_[n++] = samples_[i];
        samples_[n++] = samples_[kMaxSamples - 1];
        sampleCount_ = n;
        sampleInterval *= 2.0f;
    }
    samples_[sampleCount_++] = {time, rank};
}

std::string_view RaceHistory::racerName(int racer) const {
    return racer >= 0 && racer < racerCount() ? std::string_view(tracks_[racer].name) : std::string_view();
}

std::span<const float> RaceHistory::lapTimes(int racer) const {
    if (racer < 0 || racer >= racerCount()) return {};
    const Track& t = tracks_[racer];
    return {t.laps.data(), static_cast<size_t>(t.lapCount)};
}

void RaceHistory::TakeRacers() {
    std::vector<Statistics*> racers;
    eng::GameObject::FindObjectsOfType(racers);
    if (racers.empty()) return;
    taken_ = true;
    for (Statistics* s : racers) {
        const int i = AddRacer(s->racerDetails.racerName, s->isPlayer());
        if (i < 0) break;
        Track& t = tracks_[i];
        t.racer = s;
        t.lastLap = s->lap;
        // Taken during the first lap, that lap still counts from the start.
        t.lastTotal = s->lap <= 1 ? 0.0f : s->totalTimeCounter;
    }
}

void RaceHistory::ReadLaps(Track& t) {
    const Statistics* s = t.racer.get();
    if (!s) return;
    if (s->lap > t.lastLap) {
        // From the race clock: a count-down lap clock holds time left, not the lap's time.
        if (t.lapCount < kMaxLaps) t.laps[t.lapCount++] = s->totalTimeCounter - t.lastTotal;
        t.lastTotal = s->totalTimeCounter;
    }
    t.lastLap = s->lap;
}

void RaceHistory::SamplePlayer(const Statistics& p) {
    if (p.totalTimeCounter + 1e-4f < nextSampleAt_) return;
    AddPositionSample(p.totalTimeCounter, p.rank);
    // On a fixed grid of race time, so frame lengths do not pile up into drift.
    nextSampleAt_ += sampleInterval;
    if (nextSampleAt_ <= p.totalTimeCounter) nextSampleAt_ = p.totalTimeCounter + sampleInterval;
}

void RaceHistory::Finish(const Statistics& p) {
    finished_ = true;
    if (sampleCount_ == 0 || samples_[sampleCount_ - 1].time < p.totalTimeCounter ||
        samples_[sampleCount_ - 1].rank != p.rank)
        AddPositionSample(p.totalTimeCounter, p.rank);
    winner_ = -1;
    for (int i = 0; i < racerCount(); ++i)
        if (const Statistics* s = tracks_[i].racer.get(); s && s->rank == 1) winner_ = i;
    if (winner_ < 0 && p.finishedRace) winner_ = player_;
}

void RaceHistory::Capture() {
    const RaceManager* rm = RaceManager::instance;
    if (rm && !rm->raceStarted) return;  // the grid: nothing has happened yet
    if (!taken_) TakeRacers();
    if (!taken_) return;
    for (Track& t : tracks_) ReadLaps(t);
    if (finished_ || player_ < 0) return;
    const Statistics* p = tracks_[player_].racer.get();
    if (!p) return;
    const bool over = p->finishedRace || p->knockedOut ||
                      (rm && (rm->raceCompleted || rm->raceState == RaceManager::RaceState::Complete));
    if (over)
        Finish(*p);
    else
        SamplePlayer(*p);
}

}  // namespace game
