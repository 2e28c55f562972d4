/*
 * Writes the standings and short labelled texts to the log. Print numbers the racers by their
 * order in RankManager's list, not by the published rank, so its lines are current even when the
 * ranks lag. Without a RaceManager the heading leaves out race type and laps; without a
 * RankManager only the heading appears.
 */
#include "game/race/StandingsLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"

#include <string>

namespace game {

namespace {

// Knocked out is tested first, so a racer with both flags set is shown as knocked out.
const char* StateWord(const Statistics& stats) {
    if (stats.knockedOut) return "knocked out";
    if (stats.finishedRace) return "finished";
    return "running";
}

}  // namespace

void StandingsLog::Print(std::string_view heading) {
    std::string line(heading);
    line += ": ";
    line += eng::SceneManager::GetActiveScene().name();
    if (const RaceManager* race = RaceManager::instance) {
        line += ", ";
        line += RaceManager::RaceTypeName(race->raceType);
        line += ", " + std::to_string(race->totalLaps) + " laps";
    }
    eng::Log::Info(line);
    const RankManager* ranks = RankManager::instance;
    if (!ranks) return;
    int position = 0;
    for (const Ranker& entry : ranks->racerRanks) {
        const eng::GameObject* racer = entry.racer.get();
        if (!racer) continue;
        const Statistics* stats = racer->GetComponent<Statistics>();
        if (!stats) continue;
        // Counted only after the tests above, so skipped entries leave no gap in the numbering.
        ++position;
        // A racer without a display name is listed under its object's name.
        const std::string& name =
            stats->racerDetails.racerName.empty() ? racer->name() : stats->racerDetails.racerName;
        eng::Log::Info(std::to_string(position) + ". " + name + "  " + stats->totalRaceTime + "  " +
                       StateWord(*stats));
    }
}

void StandingsLog::Text(std::string_view what, std::string_view text) {
    std::string line(what);
    line += ": ";
    line += text;
    eng::Log::Info(line);
}

}  // namespace game
