#pragma once
#include <string>

#include "engine/app/Application.h"
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {
class Statistics;
}

namespace content {

// Hands the player's truck to the opponent driver from the start and watches the race to its end:
// every racer finished or knocked out, or, in a knock-out race, one racer left (the survivor, who
// is then finished). Headless the run ends with the race; in the window the race starts over a few
// seconds later, an attract mode. A time trial with no flying start wired gets a standing start,
// and, having no laps of its own, ends after the race's laps.
class RaceAutopilot : public eng::Behaviour {
public:
    bool quitWhenDone = true;  // end the run when the race is over (headless)
    float restartAfter = 6.0f;  // otherwise, seconds until the race starts over

    void Update() override;
    void OnDestroy() override;
    bool raceOver() const { return over_; }

    // The race so far as the report's "race" object: the track, type and laps, whether it ran to
    // its end, and every racer once in standings order with its laps, times and respawns.
    static std::string ReportJson(bool complete);

    // Arms the autopilot for the race track the options name (the scene is rebuilt with one) and
    // adds the report section; without --seconds a headless run stops after one simulated hour.
    static std::string Arm(eng::AppOptions& options);

private:
    void HandOver();
    bool CheckEnd();
    bool handedOver_ = false;
    bool over_ = false;
    std::vector<eng::Ref<game::Statistics>> racers_;  // taken once the race has started
    float overFor_ = 0.0f;
};

}  // namespace content
