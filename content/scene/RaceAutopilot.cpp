#include "content/scene/RaceAutopilot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scene/RaceCommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/ui/LoadingScreen.h"

namespace content {

using game::RaceManager;
using game::Statistics;

namespace {

// A race left to itself ends long before this; the cap keeps a stuck one from running for ever.
constexpr double kLongestRace = 3600.0;

bool IsKnockoutRace(RaceManager::RaceType t) {
    return t == RaceManager::RaceType::LapKnockout || t == RaceManager::RaceType::Elimination;
}

bool Out(const Statistics& s) { return s.finishedRace || s.knockedOut; }

// Milliseconds are what a race shows; the rest is noise in a report.
double Rounded(float seconds) { return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0; }

// The racers in standings order: the ranked ones first, anyone the standings miss after them.
std::vector<Statistics*> InStandingsOrder(const RaceManager& race) {
    std::vector<Statistics*> order;
    if (game::RankManager* ranks = game::RankManager::instance)
        for (const game::Ranker& entry : ranks->racerRanks)
            if (eng::GameObject* go = entry.racer.get())
                if (auto* s = go->GetComponent<Statistics>(); s && !s->isDestroyed()) order.push_back(s);
    for (Statistics* s : race.Racers())
        if (std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
    return order;
}

// What the report says once the race's scene is gone: the last look taken at it.
struct RunState {
    std::string last;
    eng::Ref<RaceAutopilot> pilot;
};

std::shared_ptr<RunState>& State() {
    static std::shared_ptr<RunState> state = std::make_shared<RunState>();
    return state;
}

// Each track's own builder, kept so that arming twice still wraps the plain one.
std::map<std::string, eng::SceneBuilder, std::less<>>& PlainBuilders() {
    static std::map<std::string, eng::SceneBuilder, std::less<>> builders;
    return builders;
}

}  // namespace

void RaceAutopilot::Update() {
    RaceManager* race = RaceManager::instance;
    if (!race) return;
    if (!handedOver_) HandOver();
    if (!over_ && CheckEnd()) {
        over_ = true;
        if (game::RankManager* ranks = game::RankManager::instance) ranks->RankNow();
        State()->last = ReportJson(true);
        if (quitWhenDone) eng::Application::Quit(0);
        return;
    }
    if (over_ && !quitWhenDone) {
        overFor_ += eng::Time::deltaTime();
        if (overFor_ >= restartAfter) game::LoadingScreen::LoadLevel(gameObject().scene()->name());
    }
}

void RaceAutopilot::HandOver() {
    RaceManager* race = RaceManager::instance;
    eng::GameObject* player = race->playerVehicle();
    Statistics* stats = player ? player->GetComponent<Statistics>() : nullptr;
    if (!stats) return;
    handedOver_ = true;
    stats->AIMode();
    // A time trial waits for its flying start; where none is wired it would wait for ever.
    if (race->raceType == RaceManager::RaceType::TimeTrial && !race->raceStarted &&
        !game::RaceLinks::addTimeTrialConfig) {
        race->SwitchRaceState(RaceManager::RaceState::Racing);
        if (auto* cameras = game::RaceLinks::cameras) cameras->ActivatePlayerCamera();
        race->StartRace();
    }
}

bool RaceAutopilot::CheckEnd() {
    RaceManager* race = RaceManager::instance;
    if (!race->raceStarted) return false;
    if (racers_.empty())
        for (Statistics* s : race->Racers()) racers_.emplace_back(s);
    // A time trial counts laps for ever: the race's laps make it a run with an end.
    if (race->raceType == RaceManager::RaceType::TimeTrial)
        for (const eng::Ref<Statistics>& r : racers_)
            if (Statistics* s = r.get(); s && !Out(*s) && std::ssize(s->lapTimes) >= race->totalLaps)
                s->FinishRace();
    int running = 0, standing = 0, racers = 0;
    Statistics* survivor = nullptr;
    for (const eng::Ref<Statistics>& r : racers_) {
        Statistics* s = r.get();
        if (!s) continue;
        ++racers;
        running += Out(*s) ? 0 : 1;
        if (!s->knockedOut) {
            ++standing;
            survivor = s;
        }
    }
    // Everyone else knocked out: the one left has survived, whether or not its laps are done.
    if (standing == 1 && racers > 1 && IsKnockoutRace(race->raceType)) {
        survivor->FinishRace();
        return true;
    }
    return racers > 0 && running == 0;
}

std::string RaceAutopilot::ReportJson(bool complete) {
    const RaceManager* race = RaceManager::instance;
    if (!race) return State()->last;
    nlohmann::json racers = nlohmann::json::array();
    int position = 0;
    for (const Statistics* s : InStandingsOrder(*race)) {
        nlohmann::json laps = nlohmann::json::array();
        float best = 0.0f;
        for (float t : s->lapTimes) {
            laps.push_back(Rounded(t));
            if (best == 0.0f || t < best) best = t;
        }
        const eng::GameObject& go = s->gameObject();
        racers.push_back({
            {"name", s->racerDetails.racerName.empty() ? go.name() : s->racerDetails.racerName},
            {"truck", s->racerDetails.vehicleName.empty() ? go.name() : s->racerDetails.vehicleName},
            {"player", s->isPlayer()},
            {"position", ++position},
            {"finished", s->finishedRace},
            {"knockedOut", s->knockedOut},
            {"lapTimes", std::move(laps)},
            {"bestLap", s->lapTimes.empty() ? nlohmann::json(nullptr) : nlohmann::json(Rounded(best))},
            {"totalTime", Rounded(s->totalTimeCounter)},
            {"respawns", s->respawns},
        });
    }
    const nlohmann::json report = {
        {"track", eng::SceneManager::GetActiveScene().name()},
        {"raceType", RaceManager::RaceTypeName(race->raceType)},
        {"laps", race->totalLaps},
        {"complete", complete},
        {"racers", std::move(racers)},
    };
    return report.dump();
}

std::string RaceAutopilot::Arm(eng::AppOptions& o) {
    const std::string name = eng::SceneManager::Resolve(o.scene);
    auto& plain = PlainBuilders();
    if (!plain.contains(name)) {
        const eng::SceneBuilder* builder = eng::SceneManager::BuilderOf(name);
        if (!builder) return "--autopilot: the track '" + name + "' has no builder";
        plain.emplace(name, *builder);
    }
    const bool headless = o.headless;
    eng::SceneManager::Register(name, [base = plain.at(name), headless](eng::Scene& scene) {
        base(scene);
        auto* pilot = eng::GameObject::Create("RaceAutopilot")->AddComponent<RaceAutopilot>();
        pilot->quitWhenDone = headless;
        State()->pilot = pilot;
    });
    if (headless && !o.seconds) o.seconds = kLongestRace;
    State()->last.clear();
    eng::Application::AddReport("race", [] {
        const RaceAutopilot* pilot = State()->pilot.get();
        if (!RaceManager::instance) return State()->last;
        return ReportJson(pilot && pilot->raceOver());
    });
    return {};
}

}  // namespace content
