#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// The coin balance, trophy count and pending-ad counter, kept in memory and in the store.
class PlayerData {
public:
    static inline int32_t startingCurrency = 0;
    static inline int32_t startingTrophies = 0;
    static inline int32_t startingAds = 0;
    static inline int32_t currency = 0;  // mirrors "Currency"
    static inline int32_t Trophies = 0;  // mirrors "Trophies"
    static inline int32_t ads = 0;       // mirrors "Ads"

    // A store without "Currency" gets the starting balances (ClearData); otherwise both are read.
    static void LoadCurrency();
    static void LoadAds();
    static void SaveCurrency();
    static void SaveAds();
    static void AddCurrency(int32_t amount);
    static void AddTrophies(int32_t amount);
    static void Add_Ads(int32_t amount);
    // Deducts only from a positive balance, so a big enough deduction can leave it negative.
    static void DeductCurrency(int32_t amount);
    static void DeductTrophies(int32_t amount);
    static void DeductAds(int32_t amount);
    static void Unlock(std::string_view name);
    // Puts the starting balances in memory and in the store; every other key is kept.
    static void ClearData();

private:
    // SaveCurrency writes both balances, so each change first picks up the stored pair: a process
    // that never loaded them (a scene started directly) must not write its zeros over them.
    static void SyncCurrency();
};

}  // namespace game
