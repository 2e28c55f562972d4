/*
 * Switches the race screens to match the race state and fills the results, drift results, reward,
 * failure and replay screens. UpdateUIPanels is the hub: it reads the state from RaceManager,
 * shows the matching panel, and calls the fill method for a completed race or a replay. The fill
 * methods pull their values from the rankings, the racers' Statistics and the drift scorer at that
 * moment. Writes go through small helpers that skip absent widgets, so a scene may leave out parts
 * of the screens.
 */
#include "game/hud/RaceUI.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Format.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/StandingsLog.h"
#include "game/race/Statistics.h"
#include "game/vehicles/VehicleDriveSettings.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

namespace {

// SetActive is called only on a real change, so the panels can be refreshed repeatedly without
// switching anything needlessly.
void Show(const eng::Ref<eng::GameObject>& panel, bool shown) {
    if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
}

void Show(const eng::Ref<eng::Image>& image, bool shown) {
    if (!image) return;
    eng::GameObject& go = image->gameObject();
    if (go.activeSelf() != shown) go.SetActive(shown);
}

void Write(const eng::Ref<eng::Text>& text, std::string_view value) {
    if (text) text->SetText(value);
}

// The player's record: the one the HUD found, else the race's own player vehicle.
Statistics* PlayerRecord(const eng::Ref<Statistics>& found) {
    // Yields null when there is no race, no player vehicle, or no Statistics on that vehicle, so
    // callers must test the result.
    if (found) return found.get();
    RaceManager* race = RaceManager::instance;
    eng::GameObject* vehicle = race ? race->playerVehicle() : nullptr;
    return vehicle ? vehicle->GetComponent<Statistics>() : nullptr;
}

}  // namespace

void RaceUI::UpdateUIPanels() {
    RaceManager* race = RaceManager::instance;
    if (!race) return;
    using State = RaceManager::RaceState;
    const State state = race->raceState;
    // Free drive has no result screen: finishing leaves the panels as they are.
    if (state == State::Complete && eng::SceneManager::GetActiveScene().name() == "Free Mode") return;
    // Each panel is compared with the same copied state, so opening one closes the others in the
    // same pass. A state not listed here hides all seven.
    Show(startingGridPanel, state == State::StartingGrid);
    Show(racePanel, state == State::Racing);
    Show(pausePanel, state == State::Paused);
    Show(raceCompletePanel, state == State::Complete);
    Show(failRacePanel, state == State::KnockedOut);
    Show(replayPanel, state == State::Replay);
    Show(settingsPanel, state == State::Settings);
    // Fill a screen as it opens, so it never shows last frame's rows.
    if (state == State::Complete) {
        // The race type picks the fill method because drift results come from the player's scorer,
        // not from the ranked list of racers.
        if (race->raceType == RaceManager::RaceType::Drift)
            UpdateDriftResults();
        else
            UpdateResults();
    } else if (state == State::Replay) {
        UpdateReplay();
    }
}

void RaceUI::SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                           const std::string& trackUnlock) {
    // An empty string means nothing to announce for that reward, and its text is left as it was.
    if (!currency.empty()) Write(rewardTexts.rewardCurrency, currency);
    if (!vehicleUnlock.empty()) Write(rewardTexts.rewardVehicle, "You Unlocked : " + vehicleUnlock);
    if (!trackUnlock.empty()) Write(rewardTexts.rewardTrack, "You Unlocked : " + trackUnlock);
}

void RaceUI::SetFailRace(const std::string& title, const std::string& reason) {
    Write(failTitle, title);
    Write(failReason, reason);
    // The log keeps the standings at the knock-out, as it does in a race without screens.
    StandingsLog::Print("Knocked out");
}

void RaceUI::UpdateResults() {
    RankManager* ranks = RankManager::instance;
    RaceManager* race = RaceManager::instance;
    if (raceResults.empty() || !ranks) return;
    const bool speedTrap = race && race->raceType == RaceManager::RaceType::SpeedTrap;
    // Never more rows than the list holds, whatever the racer count says.
    const size_t count = std::min({static_cast<size_t>(std::max(ranks->totalRacers, 0)), raceResults.size(),
                                   ranks->racerRanks.size()});
    for (size_t i = 0; i < count; ++i) {
        eng::GameObject* racer = ranks->racerRanks[i].racer.get();
        Statistics* stats = racer ? racer->GetComponent<Statistics>() : nullptr;
        // A missing racer or record ends the whole fill, while a missing row widget below skips
        // just that place, so later racers keep their own rows.
        if (!stats) break;
        RacerInfoUI* row = raceResults[i].get();
        if (!row) continue;
        Write(row->position, eng::Format::Int(stats->rank));
        if (speedTrap)
            Write(row->name, stats->racerDetails.racerName + " [" + eng::Format::Float(stats->speedRecord) + " " +
                                 VehicleDriveSettings::UnitName());
        else
            Write(row->name, stats->racerDetails.racerName);
        // Knocked out is tested first, so it wins even if the racer is also marked as finished. A
        // racer who is neither is still on the track when the screen opens.
        if (stats->knockedOut)
            Write(row->totalTime, "Knocked Out");
        else if (stats->finishedRace)
            Write(row->totalTime, stats->totalRaceTime);
        else
            Write(row->totalTime, "Running...");
        // Both branches are made string_view so the conditional has one type and the stored time
        // is not copied into a temporary string.
        Write(row->bestLapTime, stats->bestLapTime.empty() ? std::string_view("--:--:--")
                                                           : std::string_view(stats->bestLapTime));
        Write(row->vehicleName, stats->racerDetails.vehicleName);
    }
}

void RaceUI::UpdateDriftResults() {
    Statistics* stats = PlayerRecord(player);
    if (!stats) return;
    // The linked controller is used if it really is a drift scorer; otherwise the scorer is sought
    // on the player's own object. With neither, the screen keeps its old texts and medals.
    auto* scorer = dynamic_cast<RaceLinks::DriftPoints*>(driftpointcontroller.get());
    if (!scorer) scorer = stats->gameObject().GetComponent<RaceLinks::DriftPoints>();
    if (!scorer) return;
    Write(driftResults.totalPoints, "Total Points : " + eng::Format::N0(scorer->totalDriftPoints()));
    Write(driftResults.driftRaceTime, "Time : " + stats->totalRaceTime);
    Write(driftResults.bestDrift, "Best Drift : " + eng::Format::N0(scorer->bestDrift()) + " pts");
    Write(driftResults.longestDrift, "Longest Drift : " + eng::Format::Fixed(scorer->longestDrift(), 2) + " s");
    // Rank 1 shows gold, 2 silver, and 3 or lower places bronze. A rank of 0 or less shows no
    // medal.
    Show(driftResults.gold, stats->rank == 1);
    Show(driftResults.silver, stats->rank == 2);
    Show(driftResults.bronze, stats->rank > 2);
}

void RaceUI::UpdateReplay() {
    if (!progressBar) return;
    // Without a replay the bar is emptied, so it does not keep an earlier fill.
    progressBar->SetFillAmount(RaceLinks::replay ? RaceLinks::replay->ReplayPercent() : 0.0f);
}

}  // namespace game
