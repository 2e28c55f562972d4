#include "game/race/RacePreferences.h"

#include <algorithm>
#include <string>

#include "engine/store/PreferenceStore.h"
#include "game/profile/SaveUserData.h"

namespace game {

namespace {

// The selected truck's template name, as the menu stores it; without a catalogue the truck's index
// form, which only says that a truck was chosen (the loader takes the truck from the profile).
std::string SelectedVehicleName() {
    const SaveUserData* profile = SaveUserData::instance;
    if (profile && !profile->carPrefabs.empty()) {
        const int last = static_cast<int>(profile->carPrefabs.size()) - 1;
        const int index = std::clamp(profile->getSelectedCar(), 0, last);
        const std::string& name = profile->carPrefabs[static_cast<size_t>(index)];
        if (!name.empty()) return name;
    }
    return "Buggy" + std::to_string(std::max(0, eng::PreferenceStore::GetInt("selectedCar")));
}

}  // namespace

void RacePreferences::WriteRaceStart(std::optional<RaceManager::RaceType> raceType, std::optional<int> laps,
                                     std::optional<int> opponents) {
    using Store = eng::PreferenceStore;
    Store::SetString(Mode, "Race");
    Store::SetString(PlayerVehicle, SelectedVehicleName());
    if (raceType) Store::SetString(RaceType, RaceManager::RaceTypeName(*raceType));
    if (laps) Store::SetInt(Laps, *laps);
    if (opponents) Store::SetInt(Opponents, *opponents);
}

}  // namespace game
