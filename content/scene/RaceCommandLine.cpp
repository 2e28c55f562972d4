/*
 * Turns the four race flags into a checked Choice and applies it to a track started from the
 * command line. Read is the one place that parses and refuses; the flag check, the start step and
 * PlayerTemplate each call it afresh, so no parsed result is stored between them. Race type, laps
 * and opponents go to the stored preferences in the start step, whereas the vehicle is fetched
 * through PlayerTemplate.
 */
#include "content/scene/RaceCommandLine.h"

#include <string_view>

#include "engine/app/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Format.h"
#include "content/kit/TruckStyle.h"
#include "game/race/RacePreferences.h"

namespace content {

namespace {

constexpr std::string_view kRaceType = "--race-type", kLaps = "--laps", kOpponents = "--opponents",
                           kVehicle = "--vehicle";
constexpr int kTracks = 10;
constexpr int kMaxOpponents = 7;  // the grids hold eight trucks
constexpr int kMaxLaps = 1000;

// Null when the flag has no value; the pointer refers into the options, so it lasts only as long
// as they do.
const std::string* ValueOf(const eng::AppOptions& o, std::string_view flag) {
    const auto it = o.addedValues.find(flag);
    return it == o.addedValues.end() ? nullptr : &it->second;
}

bool Given(const eng::AppOptions& o, std::string_view flag) {
    for (const std::string& f : o.addedFlags)
        if (f == flag) return true;
    return false;
}

std::string RaceTypeList() {
    std::string list;
    // Drift serves as the upper bound, so a type numbered after it would be left out of the
    // refusal text.
    for (int t = 0; t <= static_cast<int>(game::RaceManager::RaceType::Drift); ++t) {
        if (!list.empty()) list += ", ";
        list += game::RaceManager::RaceTypeName(static_cast<game::RaceManager::RaceType>(t));
    }
    return list;
}

std::string VehicleList() {
    std::string list;
    for (int i = 0; i < TruckStyle::kCount; ++i) list += "Buggy" + std::to_string(i) + ", ";
    return list + "Motorbike";
}

bool KnownVehicle(const std::string& name) {
    if (name == "Motorbike") return true;
    for (int i = 0; i < TruckStyle::kCount; ++i)
        if (name == "Buggy" + std::to_string(i)) return true;
    return false;
}

// The parser gets out before the range test, so it may hold a refused number: with --opponents 9
// the 9 is parsed, fails 9 <= 7 and false comes back. Read copies it into the choice only on true.
bool ReadWhole(const std::string* text, int min, int max, int& out) {
    return text && eng::Format::ParseInt(*text, out) && out >= min && out <= max;
}

// Shared by all four flags, since Read looks at the whole set of options; only the refusal text is
// kept.
std::string Check(eng::AppOptions& o) {
    RaceCommandLine::Choice choice;
    return RaceCommandLine::Read(o, choice);
}

}  // namespace

bool RaceCommandLine::IsRaceTrack(const std::string& sceneName) {
    const std::string name = eng::SceneManager::Resolve(sceneName);
    for (int n = 1; n <= kTracks; ++n)
        if (name == "Track # " + std::to_string(n)) return true;
    return false;
}

// Stops at the first refusal with earlier fields already filled: --laps 3 --opponents 9 leaves
// laps at 3. The choice counts only when the returned text is empty.
std::string RaceCommandLine::Read(const eng::AppOptions& o, Choice& choice) {
    choice = {};
    if (Given(o, kRaceType)) {
        game::RaceManager::RaceType type{};
        const std::string* text = ValueOf(o, kRaceType);
        if (!text || !game::RaceManager::ParseRaceType(*text, type))
            return "--race-type needs one of " + RaceTypeList();
        choice.raceType = type;
    }
    if (Given(o, kLaps)) {
        int laps = 0;
        if (!ReadWhole(ValueOf(o, kLaps), 1, kMaxLaps, laps))
            return "--laps needs a whole number from 1 to " + std::to_string(kMaxLaps);
        choice.laps = laps;
    }
    if (Given(o, kOpponents)) {
        int opponents = 0;
        if (!ReadWhole(ValueOf(o, kOpponents), 0, kMaxOpponents, opponents))
            return "--opponents needs a whole number from 0 to " + std::to_string(kMaxOpponents);
        choice.opponents = opponents;
    }
    if (Given(o, kVehicle)) {
        const std::string* text = ValueOf(o, kVehicle);
        if (!text || !KnownVehicle(*text)) return "--vehicle needs one of " + VehicleList();
        choice.vehicle = *text;
    }
    // These test whether a value is present, not what it is, so --opponents 0 still needs a race
    // track.
    const bool any = choice.raceType || choice.laps || choice.opponents || choice.vehicle;
    if (any && !IsRaceTrack(o.scene))
        return "--race-type, --laps, --opponents and --vehicle need --scene \"Track # 1\" ... \"Track # " +
               std::to_string(kTracks) + "\"";
    return {};
}

std::string RaceCommandLine::PlayerTemplate(const eng::AppOptions& o) {
    Choice choice;
    // A refused command line yields no template, even if its vehicle was valid.
    if (Read(o, choice).empty() && choice.vehicle) return "PlayerVehicles/" + *choice.vehicle;
    return {};
}

void RaceCommandLine::Register() {
    eng::Application::AddValueFlag(std::string(kRaceType), "NAME",
                                   "race type of the track: Circuit, LapKnockout, TimeTrial, SpeedTrap, "
                                   "Checkpoints, Elimination or Drift",
                                   Check);
    eng::Application::AddValueFlag(std::string(kLaps), "N", "laps of the race on the track (1..1000)", Check);
    eng::Application::AddValueFlag(std::string(kOpponents), "N", "computer racers on the track (0..7)",
                                   Check);
    eng::Application::AddValueFlag(std::string(kVehicle), "NAME",
                                   "the player's vehicle on the track: Buggy0 ... Buggy5 or Motorbike", Check);
    // As the menu does before it loads a track: race mode, the chosen truck, the chosen set-up.
    eng::Application::AddStartStep([] {
        const eng::AppOptions& o = eng::Application::options();
        if (!IsRaceTrack(o.scene)) return 0;
        Choice choice;
        if (!Read(o, choice).empty()) return 0;  // refused earlier; nothing of it is written
        // Runs even with no race flag given; the three optionals are then empty.
        game::RacePreferences::WriteRaceStart(choice.raceType, choice.laps, choice.opponents);
        return 0;
    });
}

}  // namespace content
