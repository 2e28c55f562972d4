/*
 * Keeps three counters in static fields and in PreferenceStore. Each add or deduct reads the
 * stored value, applies a saturating sum and writes it back, so changes made directly in the store
 * are kept. Coins and trophies are saved as a pair, ads separately.
 */
#include "game/profile/PlayerData.h"

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/Saturating.h"

using eng::PreferenceStore;

namespace game {

void PlayerData::LoadCurrency() {
    // The "Currency" key alone decides: without it, stored trophies and ads are reset too.
    if (!PreferenceStore::HasKey("Currency")) {
        ClearData();
        return;
    }
    currency = PreferenceStore::GetInt("Currency");
    Trophies = PreferenceStore::GetInt("Trophies");
}

void PlayerData::LoadAds() {
    if (PreferenceStore::HasKey("Ads")) ads = PreferenceStore::GetInt("Ads");
}

void PlayerData::SaveCurrency() {
    PreferenceStore::SetInt("Currency", currency);
    PreferenceStore::SetInt("Trophies", Trophies);
}

void PlayerData::SaveAds() {
    PreferenceStore::SetInt("Ads", ads);
}

void PlayerData::SyncCurrency() {
    // The value in memory is the fallback, so a missing key does not wipe it.
    currency = PreferenceStore::GetInt("Currency", currency);
    Trophies = PreferenceStore::GetInt("Trophies", Trophies);
}

void PlayerData::AddCurrency(int32_t amount) {
    SyncCurrency();
    currency = SaturatingAdd(currency, amount);
    SaveCurrency();
}

void PlayerData::AddTrophies(int32_t amount) {
    SyncCurrency();
    Trophies = SaturatingAdd(Trophies, amount);
    SaveCurrency();
}

void PlayerData::Add_Ads(int32_t amount) {
    ads = SaturatingAdd(PreferenceStore::GetInt("Ads", ads), amount);
    SaveAds();
}

void PlayerData::DeductCurrency(int32_t amount) {
    SyncCurrency();
    // With 30 coins, deducting 50 leaves -20, and a further deduction changes nothing.
    if (currency > 0) currency = SaturatingSub(currency, amount);
    SaveCurrency();
}

void PlayerData::DeductTrophies(int32_t amount) {
    SyncCurrency();
    if (Trophies > 0) Trophies = SaturatingSub(Trophies, amount);
    SaveCurrency();
}

void PlayerData::DeductAds(int32_t amount) {
    // Ads have a key of their own, so this skips SyncCurrency and leaves coins and trophies alone.
    ads = PreferenceStore::GetInt("Ads", ads);
    if (ads > 0) ads = SaturatingSub(ads, amount);
    SaveAds();
}

void PlayerData::Unlock(std::string_view name) {
    PreferenceStore::SetInt(name, 1);
}

void PlayerData::ClearData() {
    currency = startingCurrency;
    Trophies = startingTrophies;
    ads = startingAds;
    SaveCurrency();
    SaveAds();
    eng::Log::Info("Player data has been reset.");
}

}  // namespace game
