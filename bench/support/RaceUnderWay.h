#pragma once
#include <benchmark/benchmark.h>

#include <vector>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/Statistics.h"

namespace benchrace {

// The counters every per-racer race bench reports: racers, and per_racer, the time per racer.
inline void Report(benchmark::State& state, int racers) {
    state.counters["racers"] = racers;
    state.counters["per_racer"] =
        benchmark::Counter(static_cast<double>(racers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The eight-truck race on "Track # 1" under way: `beforeHandOver` seconds from the load (the
// countdown and the start), then the player's truck on the opponent driver for `after` more.
inline void StartRace(eng::Engine& engine, double beforeHandOver, double after) {
    eng::PreferenceStore::OpenInMemory();
    content::RegisterScenes();
    engine.LoadSceneNow("Track # 1");
    engine.RunSeconds(beforeHandOver, 1.0 / 60.0);
    std::vector<game::Statistics*> racers;
    eng::GameObject::FindObjectsOfType(racers);
    for (game::Statistics* s : racers)
        if (s->isPlayer()) s->AIMode();
    engine.RunSeconds(after, 1.0 / 60.0);
}

}  // namespace benchrace
