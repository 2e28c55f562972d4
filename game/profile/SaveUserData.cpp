/*
 * Keeps the player's profile in PreferenceStore, with no cached copy to fall out of step: setters
 * write to the store and getters read it back. Per-item data sits under keys made of a prefix and
 * the item's index, so an index must keep its meaning in the catalogues for old saves to stay
 * valid. Awake publishes the shared instance and grants item 0 of each kind, then Start hands out
 * random car colours on the first run only. Other code reaches the profile through the instance
 * pointer, which is null before Awake and after OnDestroy.
 */
#include "game/profile/SaveUserData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/PlayerData.h"
#include "game/profile/Saturating.h"

using eng::PreferenceStore;

namespace game {

// Joins prefix and number with no separator, so prefix "ownCar" and 3 give "ownCar3". Changing
// this format would orphan values already saved under the old keys.
std::string SaveUserData::Key(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

// Spreads one colour over three float entries: prefix "carColor" and item 2 write "carColor2h",
// "carColor2s" and "carColor2v". GetColor must use the same suffixes.
void SaveUserData::SetColor(std::string_view prefix, int n, float h, float s, float v) {
    const std::string base = Key(prefix, n);
    PreferenceStore::SetFloat(base + "h", h);
    PreferenceStore::SetFloat(base + "s", s);
    PreferenceStore::SetFloat(base + "v", v);
}

// Each component falls back separately. With nothing stored the result is 0, 0, 1, which is white,
// the same as a default HSV.
SaveUserData::HSV SaveUserData::GetColor(std::string_view prefix, int n) {
    const std::string base = Key(prefix, n);
    return HSV{PreferenceStore::GetFloat(base + "h", 0.0f), PreferenceStore::GetFloat(base + "s", 0.0f),
               PreferenceStore::GetFloat(base + "v", 1.0f)};
}

void SaveUserData::Awake() {
    if (!instance)
        instance = this;
    else
        eng::Object::Destroy(gameObject());
    eng::DontDestroyOnLoad(&gameObject());

    // Item 0 of each kind is granted on every Awake, not just the first run. Writing 1 over 1
    // changes nothing, so repeating it is harmless, and a store that lost these entries gets them
    // back.
    setOwnCar(0);
    setOwnSteeringWheel(0);
    setOwnEndParticle(0);
    setOwnTyreRim(0);
    setOwnNos(0);
    setOwnDecal(0);
    setOwnCarPaint(0);
    setOwnProb(0);
}

void SaveUserData::Start() {
    // The flag lives in the store rather than in the object, so the random colours are dealt once
    // per saved profile and later launches keep what the player has.
    if (PreferenceStore::GetInt(firstTime) != 0) return;
    PreferenceStore::SetInt(firstTime, 1);
    // Covers only the cars in the catalogue at that first run. A car added later has no stored
    // colour and reads back as white until one is set.
    for (int n = 0; n < static_cast<int>(carPrefabs.size()); ++n) {
        h = eng::Random::Range(0.0f, 1.0f);
        // Hue is free, but saturation starts at 0.4 and value at 0.8, which keeps the starting
        // colours from coming out grey or dark.
        s = eng::Random::Range(0.4f, 1.0f);
        v = eng::Random::Range(0.8f, 1.0f);
        setCarColor(n, h, s, v);
        // The receiver is empty when no garage has registered, and calling an empty std::function
        // would throw. The colour is already stored by then, so it can still be read later.
        if (firstCarColorReceiver) firstCarColorReceiver(n, h, s, v);
    }
}

void SaveUserData::OnDestroy() {
    // Only the registered instance clears the pointer. A duplicate being destroyed must leave the
    // surviving profile reachable.
    if (instance == this) instance = nullptr;
}

int32_t SaveUserData::getCoins() const {
    return PreferenceStore::GetInt(playerCoins);
}

void SaveUserData::addCoins(int32_t amount) {
    // Goes through SaturatingAdd because a plain signed addition that overflowed would be
    // undefined. The new balance also stays in the member after the call.
    a = SaturatingAdd(getCoins(), amount);
    PreferenceStore::SetInt(playerCoins, a);
}

void SaveUserData::subCoins(int32_t amount) {
    b = SaturatingSub(getCoins(), amount);
    PreferenceStore::SetInt(playerCoins, b);
}

// Compares with PlayerData::currency, not with the playerCoins balance that addCoins and subCoins
// change. An amount exactly equal to the currency is enough.
bool SaveUserData::checkBuyStatus(int32_t amount) const {
    return PlayerData::currency >= amount;
}

// Ownership is a flag of 1 under the item's own key. None of the setOwn methods writes 0, so an
// item cannot be taken away through them.
void SaveUserData::setOwnCar(int id) {
    PreferenceStore::SetInt(Key(ownCar, id), 1);
}
void SaveUserData::setOwnSteeringWheel(int id) {
    PreferenceStore::SetInt(Key(ownSteeringWheel, id), 1);
}
void SaveUserData::setOwnTyreRim(int id) {
    PreferenceStore::SetInt(Key(ownTyreRim, id), 1);
}
void SaveUserData::setOwnCarPaint(int id) {
    PreferenceStore::SetInt(Key(ownCarPaint, id), 1);
}
void SaveUserData::setOwnProb(int id) {
    PreferenceStore::SetInt(Key(ownProbs, id), 1);
}
void SaveUserData::setOwnNos(int id) {
    PreferenceStore::SetInt(Key(ownNos, id), 1);
}
void SaveUserData::setOwnEndParticle(int id) {
    PreferenceStore::SetInt(Key(ownEndParticle, id), 1);
}
void SaveUserData::setOwnDecal(int id) {
    PreferenceStore::SetInt(Key(ownDecal, id), 1);
}

// The availability checks return the stored number itself, which is 1 once the matching setOwn
// method has run for that id.
int SaveUserData::checkCarAvailability(int id) const {
    return PreferenceStore::GetInt(Key(ownCar, id));
}
int SaveUserData::checkSteeringWheelAvailabilty(int id) const {
    return PreferenceStore::GetInt(Key(ownSteeringWheel, id));
}
int SaveUserData::checkTyreRimAvailabilty(int id) const {
    return PreferenceStore::GetInt(Key(ownTyreRim, id));
}
int SaveUserData::checkCarPaintAvailabilty(int id) const {
    return PreferenceStore::GetInt(Key(ownCarPaint, id));
}
int SaveUserData::checkProbAvailabilty(int id) const {
    return PreferenceStore::GetInt(Key(ownProbs, id));
}
int SaveUserData::checkNosAvailabilty(int id) const {
    return PreferenceStore::GetInt(Key(ownNos, id));
}
int SaveUserData::checkEndParticleAvailabilty(int id) const {
    return PreferenceStore::GetInt(Key(ownEndParticle, id));
}
int SaveUserData::checkDecalAvailabilty(int id) const {
    return PreferenceStore::GetInt(Key(ownDecal, id));
}

// Selections are stored as given, without checking that the id is owned or lies inside the
// catalogue. Code that indexes with a selection has to check the range itself, as
// LoadPlayerVehicle does.
void SaveUserData::setSelectedCar(int id) {
    PreferenceStore::SetInt(selectedCar, id);
}
int SaveUserData::getSelectedCar() const {
    return PreferenceStore::GetInt(selectedCar);
}
void SaveUserData::setSelectedSteeringWheel(int id) {
    PreferenceStore::SetInt(selectedSteeringWheel, id);
}
int SaveUserData::getSelectedSteeringWheel() const {
    return PreferenceStore::GetInt(selectedSteeringWheel);
}
void SaveUserData::setSelectedRim(int id) {
    PreferenceStore::SetInt(selectedRim, id);
}
int SaveUserData::getSelectedRim() const {
    return PreferenceStore::GetInt(selectedRim);
}
void SaveUserData::setSelectedCarPaint(int id) {
    PreferenceStore::SetInt(selectedCarPaint, id);
}
int SaveUserData::getSelectedCarPaint() const {
    return PreferenceStore::GetInt(selectedCarPaint);
}
void SaveUserData::setSelectedProb(int id) {
    PreferenceStore::SetInt(selectedProb, id);
}
int SaveUserData::getSelectedProb() const {
    return PreferenceStore::GetInt(selectedProb);
}
void SaveUserData::setSelectedNos(int id) {
    PreferenceStore::SetInt(selectedNos, id);
}
int SaveUserData::getSelectedNos() const {
    return PreferenceStore::GetInt(selectedNos);
}
void SaveUserData::setSelectedEndParticle(int id) {
    PreferenceStore::SetInt(selectedEndParticle, id);
}
int SaveUserData::getSelectedEndParticle() const {
    return PreferenceStore::GetInt(selectedEndParticle);
}
void SaveUserData::setSelectedDecal(int id) {
    PreferenceStore::SetInt(selectedDecal, id);
}
int SaveUserData::getSelectedDecal() const {
    return PreferenceStore::GetInt(selectedDecal);
}

// The four colour pairs differ only in their prefix, so car 1 and rim 1 keep separate colours.
void SaveUserData::setCarColor(int carIndex, float h, float s, float v) {
    SetColor(carColor, carIndex, h, s, v);
}
SaveUserData::HSV SaveUserData::getCarColor(int carIndex) const {
    return GetColor(carColor, carIndex);
}
void SaveUserData::setRimColor(int rimIndex, float h, float s, float v) {
    SetColor(rimColor, rimIndex, h, s, v);
}
SaveUserData::HSV SaveUserData::getRimColor(int rimIndex) const {
    return GetColor(rimColor, rimIndex);
}
void SaveUserData::setNosColor(int nosIndex, float h, float s, float v) {
    SetColor(nosColor, nosIndex, h, s, v);
}
SaveUserData::HSV SaveUserData::getNosColor(int nosIndex) const {
    return GetColor(nosColor, nosIndex);
}
void SaveUserData::setDecalColor(int decalIndex, float h, float s, float v) {
    SetColor(decalColor, decalIndex, h, s, v);
}
SaveUserData::HSV SaveUserData::getDecalColor(int decalIndex) const {
    return GetColor(decalColor, decalIndex);
}

eng::Color SaveUserData::getDecalColorInColor(int decalIndex) const {
    const HSV c = getDecalColor(decalIndex);
    eng::Color rgb = eng::Color::HSVToRGB(c.h, c.s, c.v, false);
    // Sets alpha explicitly because the stored colour has only hue, saturation and value. A decal
    // that was never coloured comes out as opaque white.
    rgb.a = 1.0f;
    return rgb;
}

void SaveUserData::setCarDecalName(int carId) {
    const std::string key = Key(playerPaintName, carId);
    // The key doubles as the value: car 3 stores "playerPaintName3" under "playerPaintName3".
    PreferenceStore::SetString(key, key);
}

std::string SaveUserData::getCarDecalName(int carId) const {
    std::string name = PreferenceStore::GetString(Key(playerPaintName, carId));
    // Filters on reading, so text that reached the store some other way is reduced too: "../my
    // car" becomes "mycar". A name with no allowed characters, or no stored name, gives an empty
    // string.
    std::erase_if(name, [](char c) {
        // Spelled out as ranges because std::isalnum depends on the locale and is undefined for
        // negative char values.
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-';
        return !safe;
    });
    return name;
}

void SaveUserData::setControlsSetting(int id) {
    PreferenceStore::SetInt(playerSteeringSteering, id);
}
int SaveUserData::getControlsSetting() const {
    return PreferenceStore::GetInt(playerSteeringSteering);
}

void SaveUserData::setFreeButtonUpdate(int id, int val) {
    PreferenceStore::SetInt(Key(freeButtonUpdate, id), val);
}
int SaveUserData::getFreeButtUpdate(int id) const {
    return PreferenceStore::GetInt(Key(freeButtonUpdate, id));
}
void SaveUserData::setFreeClaimable(int index, int val) {
    PreferenceStore::SetInt(Key(freeClaimable, index), val);
}
// The parameter is the index given to setFreeClaimable, not a value. The getters for the other
// claim flags take their index the same way.
int SaveUserData::getFreeClaimable(int val) const {
    return PreferenceStore::GetInt(Key(freeClaimable, val));
}
void SaveUserData::setFreeClaimed(int index, int val) {
    PreferenceStore::SetInt(Key(freeClaimed, index), val);
}
int SaveUserData::getFreeClaimed(int val) const {
    return PreferenceStore::GetInt(Key(freeClaimed, val));
}
void SaveUserData::setFreeAdClaimable(int index, int val) {
    PreferenceStore::SetInt(Key(freeAdClaimable, index), val);
}
int SaveUserData::getFreeAdClaimable(int val) const {
    return PreferenceStore::GetInt(Key(freeAdClaimable, val));
}
void SaveUserData::setFreeAdClaimed(int index, int val) {
    PreferenceStore::SetInt(Key(freeAdClaimed, index), val);
}
int SaveUserData::getFreeAdClaimed(int val) const {
    return PreferenceStore::GetInt(Key(freeAdClaimed, val));
}
// One key serves all the buttons, so a new id replaces the one before it.
void SaveUserData::setRoyalRewardedAd(int buttonId) {
    PreferenceStore::SetInt(royalFreeAdButtonId, buttonId);
}
int SaveUserData::getRoyalRewardedAd() const {
    return PreferenceStore::GetInt(royalFreeAdButtonId);
}
void SaveUserData::setShowRewardedVideoAd(int val) {
    PreferenceStore::SetInt(rewarded, val);
}
int SaveUserData::getShowRewardedVideoAd() const {
    return PreferenceStore::GetInt(rewarded);
}

}  // namespace game
