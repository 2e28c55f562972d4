/*
 * Moves the menu's selection through trucks and tracks, edits the shown track's race settings and
 * hands the result to the race. The arrows change an index and then refresh panels and focus,
 * while the adjusters write straight into the menuTracks entry. Play and FreeMode leave their
 * choices in the preference store before LoadSequence starts, and share leaving_ so that a second
 * press cannot start another load.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/menu/MenuManager.h"
#include "game/profile/SaveUserData.h"
#include "game/ui/LoadingScreen.h"

namespace game {

using eng::PreferenceStore;

namespace {
// Both constants are positions in menuTracks, so the list's order matters: 0 to 9 are races, 10 is
// the free drive, 11 and up are arenas.
constexpr int kFreeDriveEntry = 10;
constexpr int kFirstArena = 11;
}  // namespace

// The pointer reaches into menuTracks itself, so a write through it changes the entry the race
// settings are read from. An empty list gives null too.
MenuTrack* MenuManager::shownTrack() {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(menuTracks.size())) return nullptr;
    return &menuTracks[static_cast<size_t>(trackIndex)];
}

// The adjusters count from 1 and the enums from 0: a stored race type of 2 gives raceTypeIndex 3,
// and AdjustRaceType writes back 3 - 1.
void MenuManager::AdjustersFromShownTrack() {
    if (const MenuTrack* t = shownTrack()) {
        raceTypeIndex = static_cast<int>(t->raceType) + 1;
        aiDiffIndex = static_cast<int>(t->aiDifficulty) + 1;
    }
}

void MenuManager::NextArrow() {
    ButtonSFX();
    const int n = static_cast<int>(menuVehicles.size());
    if (state == State::VehicleSelect && n > 0) {
        // Saved before the index moves, because ShowPrevRotation reads the outgoing truck's angle
        // through it.
        prevVehicleIndex = vehicleIndex;
        vehicleIndex = (vehicleIndex + 1) % n;
    } else if (state == State::TrackSelect && !menuTracks.empty()) {
        // Tracks stop at the free drive; the arenas (reached backwards from the first track) stop at
        // the last one, so the index never leaves the list.
        const int last = static_cast<int>(menuTracks.size()) - 1;
        // With 14 entries, 9 steps to 10 and stays there, while 11 can go on to 13.
        if (trackIndex != kFreeDriveEntry && trackIndex < last) ++trackIndex;
        AdjustersFromShownTrack();
    } else {
        return;
    }
    if (state == State::VehicleSelect) ShowPrevRotation();
    UpdateUI();
    SelectDefault();
}

void MenuManager::PreviousArrow() {
    ButtonSFX();
    const int n = static_cast<int>(menuVehicles.size());
    if (state == State::VehicleSelect && n > 0) {
        prevVehicleIndex = vehicleIndex;
        vehicleIndex = vehicleIndex <= 0 ? n - 1 : vehicleIndex - 1;
        ShowPrevRotation();
    } else if (state == State::TrackSelect && !menuTracks.empty()) {
        // Going back from 0 wraps to the last entry, and going back from 11 lands on the free
        // drive.
        trackIndex = trackIndex <= 0 ? static_cast<int>(menuTracks.size()) - 1 : trackIndex - 1;
        AdjustersFromShownTrack();
    } else {
        return;
    }
    UpdateUI();
    SelectDefault();
}

// The new truck takes over the old one's local rotation, so the turntable doesn't jump; without an
// old truck object it starts at identity.
void MenuManager::ShowPrevRotation() {
    eng::Quaternion rot = eng::Quaternion::identity();
    if (prevVehicleIndex >= 0 && prevVehicleIndex < static_cast<int>(menuVehicles.size()))
        if (auto* v = menuVehicles[static_cast<size_t>(prevVehicleIndex)].vehicle.get())
            rot = v->transform().localRotation();
    ShowVehicle(vehicleIndex, rot);
}

void MenuManager::AdjustRaceType(int val) {
    ButtonSFX();
    raceTypeIndex += val;
    if (raceTypeIndex <= 0) raceTypeIndex = 1;
    // With raceTypes at 7, a step up from 7 stays at 7 and stores enum value 6.
    raceTypeIndex = std::min(raceTypeIndex, raceTypes);
    if (MenuTrack* t = shownTrack()) t->raceType = static_cast<RaceManager::RaceType>(raceTypeIndex - 1);
    UpdateUI();
}

void MenuManager::AdjustLaps(int val) {
    ButtonSFX();
    if (MenuTrack* t = shownTrack()) t->laps = std::clamp(t->laps + val, 1, 1000);
    UpdateUI();
}

void MenuManager::AdjustAiCount(int val) {
    ButtonSFX();
    // Zero opponents is a valid choice. maxOpponents must not be negative, since std::clamp needs
    // its low bound no higher than its high one.
    if (MenuTrack* t = shownTrack()) t->aiCount = std::clamp(t->aiCount + val, 0, maxOpponents);
    UpdateUI();
}

void MenuManager::AdjustAiDifficulty(int val) {
    ButtonSFX();
    aiDiffIndex = std::clamp(aiDiffIndex + val, 1, 4);
    if (MenuTrack* t = shownTrack()) t->aiDifficulty = static_cast<AiDifficulty>(aiDiffIndex - 1);
    UpdateUI();
}

void MenuManager::ChooseVehicle() {
    ButtonSFX();
    PreferenceStore::SetInt("SelectedVehicle", vehicleIndex);
    // The race drives the profile's selected truck: the turntable lists the catalogue in order.
    if (SaveUserData* profile = SaveUserData::instance) profile->setSelectedCar(vehicleIndex);
}

// Truck and track are written independently, so a missing one leaves its earlier keys in place.
// FreeMode passes false and leaves LevelInt as it was.
void MenuManager::WriteRaceKeys(bool withLevelInt) {
    if (const MenuVehicle* v = shownVehicle())
        PreferenceStore::SetString("PlayerVehicle", v->resourceName);
    else
        eng::Log::Info("No vehicles in the menu; the race keeps its own");
    const MenuTrack* t = shownTrack();
    if (!t) return;
    PreferenceStore::SetString("RaceType", RaceManager::RaceTypeName(t->raceType));
    PreferenceStore::SetString("AiDifficulty", AiDifficultyName(t->aiDifficulty));
    PreferenceStore::SetInt("Opponents", t->aiCount);
    PreferenceStore::SetInt("Laps", t->laps);
    if (withLevelInt) PreferenceStore::SetInt("LevelInt", t->levelInt);
}

void MenuManager::Play() {
    ButtonSFX();
    if (leaving_) return;
    const MenuTrack* t = shownTrack();
    if (!t) {
        eng::Log::Info("No track at the menu's index; nothing to start");
        return;
    }
    // Set after the track check, so a press that finds no track leaves the button working.
    leaving_ = true;
    state = State::Loading;
    UpdateUI();
    WriteRaceKeys(true);
    // A stale "Mode" would turn a track into a derby (or an arena into a race).
    PreferenceStore::SetString("Mode", trackIndex >= kFirstArena ? "Derby" : "Race");
    StartRoutine(LoadSequence(t->sceneName));
}

void MenuManager::FreeMode() {
    ButtonSFX();
    if (leaving_) return;
    if (static_cast<int>(menuTracks.size()) <= kFreeDriveEntry) {
        eng::Log::Info("No free drive in the menu's list; nothing to start");
        return;
    }
    leaving_ = true;
    state = State::Loading;
    // Must come before UpdateUI and WriteRaceKeys, which both read the track at trackIndex.
    trackIndex = kFreeDriveEntry;
    UpdateUI();
    PreferenceStore::SetString("Mode", "Free Mode");
    WriteRaceKeys(false);
    StartRoutine(LoadSequence(menuTracks[kFreeDriveEntry].sceneName));
}

void MenuManager::DerbyPlay() { StartRoutine(DerbyLoad()); }

eng::Routine MenuManager::DerbyLoad() {
    std::shared_ptr<eng::AsyncOperation> op = eng::SceneManager::LoadSceneAsync("Durby Mode2");
    // Yields a frame per pass so the bar can follow the load; a null operation ends the routine at
    // once.
    while (op && !op->isDone()) {
        if (auto* bar = loadingBar.get()) bar->SetValue(op->progress());
        co_await eng::NextFrame{};
    }
}

void MenuManager::StartShownTrack() {
    if (trackIndex == kFreeDriveEntry)
        FreeMode();
    else
        Play();
}

// The scene name is taken by value because the routine still needs it after the wait, when the
// caller has returned.
eng::Routine MenuManager::LoadSequence(std::string scene) {
    // The wait stays as it is; the scene's preparation runs hidden meanwhile.
    LoadingScreen::Preload(scene);
    co_await eng::WaitForSeconds{0.5f};
    LoadingScreen::LoadLevel(scene);
}

}  // namespace game
