/*
 * Copies the race choices from the preference store into RaceManager::instance. Each choice is
 * handled on its own: a missing key, or text that cannot be used, leaves the manager's present
 * value alone and does not stop the rest. The manager must already exist when this is called,
 * otherwise nothing is loaded.
 */
#include "game/race/DataLoader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/SaveUserData.h"
#include "game/race/RaceManager.h"
#include "game/race/RacePreferences.h"

namespace game {

namespace {

using Store = eng::PreferenceStore;

void LoadPlayerVehicle(RaceManager& manager) {
    eng::Log::Info("Loading Player Vehicle : " + Store::GetString(RacePreferences::PlayerVehicle));
    // The stored text only says a vehicle was chosen; the profile's selection names it.
    SaveUserData* profile = SaveUserData::instance;
    if (!profile) {
        eng::Log::Warning("No profile to choose the player's vehicle from; keeping the scene's vehicle");
        return;
    }
    const int selected = profile->getSelectedCar();
    // The range test comes first because the index is used right after it. With 5 cars, 0 to 4
    // pass, while -1 and 5 keep the scene's vehicle, as does an empty prefab name.
    if (selected < 0 || selected >= static_cast<int>(profile->carPrefabs.size()) ||
        profile->carPrefabs[static_cast<size_t>(selected)].empty()) {
        eng::Log::Warning("Selected car " + std::to_string(selected) +
                          " is not in the catalogue; keeping the scene's vehicle");
        return;
    }
    // A null result leaves playerCar as it was, so a failed load cannot wipe out the scene's
    // vehicle.
    if (eng::GameObject* vehicle = eng::Resources::Load(profile->carPrefabs[static_cast<size_t>(selected)]))
        manager.playerCar = vehicle;
}

}  // namespace

void DataLoader::LoadRacePreferences() {
    RaceManager* manager = RaceManager::instance;
    if (!manager) return;

    if (Store::HasKey(RacePreferences::PlayerVehicle)) LoadPlayerVehicle(*manager);

    if (Store::HasKey(RacePreferences::PlayerName)) {
        const std::string name = Store::GetString(RacePreferences::PlayerName);
        // An empty stored name counts as no choice and keeps the manager's name.
        if (!name.empty()) {
            eng::Log::Info("Loading Player Name : " + name);
            manager->playerName = name;
        }
    }

    if (Store::HasKey(RacePreferences::Laps)) {
        const int laps = Store::GetInt(RacePreferences::Laps);
        eng::Log::Info("Loading Laps : " + std::to_string(laps));
        manager->totalLaps = laps;
    }

    if (Store::HasKey(RacePreferences::Opponents)) {
        // The "+ 1" for the player must not overflow a stored maximum.
        const std::int64_t racers = static_cast<std::int64_t>(Store::GetInt(RacePreferences::Opponents)) + 1;
        // A stored 3 becomes 4 racers. A stored 2147483647 becomes 2147483648 in 64 bits and is
        // clamped back to 2147483647 before narrowing to int.
        const int n = static_cast<int>(std::clamp<std::int64_t>(racers, std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max()));
        eng::Log::Info("Loading Racers : " + std::to_string(n));
        manager->totalRacers = n;
    }

    if (Store::HasKey(RacePreferences::AiDifficulty)) {
        const std::string value = Store::GetString(RacePreferences::AiDifficulty);
        // Only a placeholder: it reaches the manager only if one of the names below matches and
        // replaces it. Both "Medium" and "Meduim" are accepted, and matching is case-sensitive.
        AiDifficulty level = AiDifficulty::Custom;
        bool known = true;
        if (value == "Easy")
            level = AiDifficulty::Easy;
        else if (value == "Medium" || value == "Meduim")
            level = AiDifficulty::Meduim;
        else if (value == "Hard")
            level = AiDifficulty::Hard;
        else
            known = false;
        if (known) {
            eng::Log::Info(std::string("Loading AI Difficulty : ") + AiDifficultyName(level));
            manager->aiDifficulty = level;
        }
    }

    if (Store::HasKey(RacePreferences::RaceType)) {
        const std::string value = Store::GetString(RacePreferences::RaceType);
        // Filled in by ParseRaceType and copied only when that reports success, so unknown text
        // changes nothing.
        RaceManager::RaceType type{};
        if (value.empty()) {
            eng::Log::Warning("Race type was not loaded");
        } else if (RaceManager::ParseRaceType(value, type)) {
            eng::Log::Info("Loading Race Type : " + value);
            manager->raceType = type;
        }
    }
}

}  // namespace game
