#pragma once
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "game/race/RaceManager.h"

namespace content {

// The race set-up from the command line, for a track started straight from it:
//   --race-type NAME   Circuit, LapKnockout, TimeTrial, SpeedTrap, Checkpoints, Elimination or Drift
//   --laps N           laps of the race (1..1000)
//   --opponents N      computer racers (0..7; the grids hold 8)
//   --vehicle NAME     the player's vehicle: Buggy0 ... Buggy5 or Motorbike (opponents stay trucks)
// They need --scene naming one of the tracks "Track # 1" ... "Track # 10". A track started from the
// command line gets what the menu writes before a race (race mode, the selected truck) and the
// given settings, written to the store before the scene is built; the rest stays as stored.
struct RaceCommandLine {
    struct Choice {
        std::optional<game::RaceManager::RaceType> raceType;
        std::optional<int> laps, opponents;
        std::optional<std::string> vehicle;
    };
    static void Register();
    // "Track # 1" ... "Track # 10", also by an alias.
    static bool IsRaceTrack(const std::string& sceneName);
    // Reads the flags' values; an empty result and choice filled, or the refusal.
    static std::string Read(const eng::AppOptions& options, Choice& choice);
    // The template of the player's vehicle the command line chose ("PlayerVehicles/Motorbike"), else
    // empty: the race takes the profile's truck.
    static std::string PlayerTemplate(const eng::AppOptions& options);
};

}  // namespace content
