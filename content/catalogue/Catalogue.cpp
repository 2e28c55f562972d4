/*
 * Holds the prices of the catalogue's items and copies them into a player's save data. One table
 * per kind keeps asset, price and ad count together on a row; Assets, Prices and Ads split a table
 * into the parallel arrays the profile uses, and the icons come from CatalogueIcons. Item n of a
 * kind is therefore index n in each of its arrays, which holds only while tables and icons keep
 * the same order and length.
 */
#include "content/catalogue/Catalogue.h"

#include <cstdint>
#include <string>
#include <vector>

#include "content/catalogue/CatalogueIcons.h"
#include "game/profile/SaveUserData.h"

namespace content {

namespace {

// One catalogue entry: its asset (empty for none), price in coins and rewarded ads to unlock it.
struct Item {
    const char* asset;
    int32_t price;
    int32_t ads;
};

// These tables are built at run time during start-up, so FillCatalogue must not be called from
// another file's static initialiser: it could find them still empty.
const std::vector<Item> kTrucks = {
    {"PlayerVehicles/Buggy0", 0, 0},     {"PlayerVehicles/Buggy1", 4000, 2},
    {"PlayerVehicles/Buggy2", 9000, 3},  {"PlayerVehicles/Buggy3", 16000, 4},
    {"PlayerVehicles/Buggy4", 27500, 5}, {"PlayerVehicles/Buggy5", 45000, 6},
};
// FillCatalogue takes only prices and ad counts from this table; the asset column isn't read.
const std::vector<Item> kSteeringWheels = {
    {"", 0, 0}, {"", 1200, 1}, {"", 2500, 2}, {"", 4000, 2}, {"", 6500, 3}, {"", 9000, 4},
};
const std::vector<Item> kRims = {
    {"RimMaterials/Steel", 0, 0},    {"RimMaterials/Chrome", 1500, 1}, {"RimMaterials/Gold", 3000, 2},
    {"RimMaterials/Black", 2000, 1}, {"RimMaterials/Rust", 800, 1},    {"RimMaterials/Neon", 5000, 3},
};
const std::vector<Item> kPaints = {
    {"PaintTextures/Plain", 0, 0},   {"PaintTextures/Stripes", 1000, 1}, {"PaintTextures/Flames", 3500, 2},
    {"PaintTextures/Camo", 2500, 2}, {"PaintTextures/Checker", 4500, 3}, {"PaintTextures/Lightning", 6000, 3},
};
const std::vector<Item> kProps = {
    {"", 0, 0},  // the starter truck carries nothing on its roof
    {"Props/RoofLights", 1500, 1},
    {"Props/Spoiler", 2500, 2},
    {"Props/Horns", 4000, 2},
    {"Props/Antenna", 900, 1},
    {"Props/Cactus", 6000, 3},
};
// Five rows, not six: the icons are four two-colour flames with the rainbow one last, so a new row
// needs another icon at the same place.
const std::vector<Item> kNos = {
    {"NosEffects/Blue", 0, 0},      {"NosEffects/Red", 2000, 1},     {"NosEffects/Green", 3500, 2},
    {"NosEffects/Purple", 5000, 3}, {"NosEffects/Rainbow", 8000, 4},
};
// The ad column is 0 throughout and isn't copied; the profile gets assets, prices and icons for
// this kind.
const std::vector<Item> kEndParticles = {
    {"EndParticles/Confetti", 0, 0}, {"EndParticles/Dust", 1500, 0},  {"EndParticles/Fireworks", 2500, 0},
    {"EndParticles/Stars", 4000, 0}, {"EndParticles/Coins", 6000, 0},
};
const std::vector<Item> kDecals = {
    {"Decals/Number", 0, 0},   {"Decals/Stripe", 1200, 1},   {"Decals/Sun", 2000, 1},
    {"Decals/Skull", 3000, 2}, {"Decals/Scorpion", 4500, 3}, {"Decals/Lightning", 5500, 3},
};

std::vector<std::string> Assets(const std::vector<Item>& items) {
    std::vector<std::string> out;
    for (const Item& item : items) out.emplace_back(item.asset);
    return out;
}
std::vector<int32_t> Prices(const std::vector<Item>& items) {
    std::vector<int32_t> out;
    for (const Item& item : items) out.push_back(item.price);
    return out;
}
std::vector<int32_t> Ads(const std::vector<Item>& items) {
    std::vector<int32_t> out;
    for (const Item& item : items) out.push_back(item.ads);
    return out;
}

}  // namespace

// Each list is assigned whole, so a second call replaces the catalogue instead of doubling it. The
// icons are copied out of a shared set that stays unchanged.
void FillCatalogue(game::SaveUserData& p) {
    const CatalogueIcons& icons = CatalogueIcons::Get();

    p.carSprites = icons.trucks;
    p.carPrefabs = Assets(kTrucks);
    p.carPrices = Prices(kTrucks);
    p.carAds = Ads(kTrucks);

    p.steeringWheelSprite = icons.steeringWheels;
    p.steeringWheelPrice = Prices(kSteeringWheels);
    p.steeringWheelAds = Ads(kSteeringWheels);

    p.rimSprites = icons.rims;
    p.rimMaterials = Assets(kRims);
    p.rimPrices = Prices(kRims);
    p.rimAds = Ads(kRims);

    p.carPaintSprites = icons.paints;
    p.carPaint = Assets(kPaints);
    p.carPaintPrices = Prices(kPaints);
    p.carPaintAds = Ads(kPaints);

    p.propsSprites = icons.props;
    p.probs = Assets(kProps);
    p.propsPrices = Prices(kProps);
    p.propAds = Ads(kProps);

    p.nosSprites = icons.nos;
    p.nosParticles = Assets(kNos);
    p.nosParticlesPrices = Prices(kNos);
    p.nosParticleAds = Ads(kNos);

    p.endParticleSprites = icons.endParticles;
    p.endParticles = Assets(kEndParticles);
    p.endParticlesPrices = Prices(kEndParticles);

    p.decalSprites = icons.decals;
    p.decals = Assets(kDecals);
    p.decalsPrices = Prices(kDecals);
    p.decalAds = Ads(kDecals);

    p.aiCarPrefabs = {"AIVehicles/Buggy0", "AIVehicles/Buggy1", "AIVehicles/Buggy2", "AIVehicles/Buggy3"};
    p.sideCarPrefabs = {"SideVehicles/Pickup", "SideVehicles/Hauler", "SideVehicles/Wreck"};
    p.aiAndSideCarMaterial = {"AIMaterials/Rust", "AIMaterials/Teal", "AIMaterials/Sand"};
    // These names also occur in kRims, so renaming a rim material there means renaming it here.
    p.aiRimMaterials = {"RimMaterials/Steel", "RimMaterials/Black", "RimMaterials/Rust"};
    // This list is built by appending, so it has to be emptied first. Its length follows kTrucks,
    // which gives the names Buggy0 to Buggy5.
    p.tyre.clear();
    for (size_t n = 0; n < kTrucks.size(); ++n) p.tyre.push_back("TyreMaterials/Buggy" + std::to_string(n));
}

}  // namespace content
