#pragma once
#include <string>
#include <vector>

namespace aifix {

// One racer's race as the whole-race tests see it.
struct RacerOutcome {
    std::string name;
    bool player = false, finished = false;
    float totalTime = 0.0f;  // s on the race clock at the finish
    int respawns = 0;        // times it was put back on the route
    int lap = 0;
};

struct RaceOutcome {
    bool loaded = false;
    std::vector<RacerOutcome> racers;  // finishing order first, then the rest
    double seconds = 0.0;              // simulated until all were home or time ran out
};

struct RaceSetup {
    std::string track = "Track # 1";
    int laps = 3;
    unsigned seed = 1;
    std::string difficulty;  // stored race preference; empty: the templates' own
    double maxSeconds = 600.0;
    bool handPlayerToDriver = true;
};

// Loads the track in a fresh engine and store, hands the player's truck to the opponent driver at
// the start and runs 60 frames a second until every racer is home or the time is up.
// For tuning runs: DUSTBOWL_AI_DIFFICULTY (stored difficulty), DUSTBOWL_AI_OPPONENTS (how many),
// DUSTBOWL_AI_TRACE=N (every driver's state every N frames) and DUSTBOWL_AI_EVENTS (each respawn
// with the racer's last seconds) change or print what a run does.
RaceOutcome RunRace(const RaceSetup& setup);

}  // namespace aifix
