#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "game/profile/CatalogueIcon.h"

namespace game {

// The player's profile: what is owned and selected, colours, royal-pass claim flags, a second coin
// counter, and the item catalogues the garage, purchase panel, car set-up and royal pass index into.
// One instance lives across scene loads; every change goes to the store at once.
class SaveUserData : public eng::Behaviour {
public:
    // A colour as stored: hue, saturation and value in 0..1. Never written means white.
    struct HSV {
        float h = 0.0f;
        float s = 0.0f;
        float v = 1.0f;
    };

    static inline SaveUserData* instance = nullptr;
    // Set by the garage while it exists: first-run colours are handed to it so it repaints at once.
    static inline std::function<void(int carIndex, float h, float s, float v)> firstCarColorReceiver;

    // Catalogues: parallel arrays per kind, item 0 the one the player starts with. Assets are
    // resource names (templates, materials, textures); an empty name is an item without one.
    std::vector<CatalogueIcon> carSprites;
    std::vector<std::string> carPrefabs;
    std::vector<int32_t> carPrices;
    std::vector<int32_t> carAds;

    std::vector<CatalogueIcon> steeringWheelSprite;
    std::vector<int32_t> steeringWheelPrice;
    std::vector<int32_t> steeringWheelAds;

    std::vector<CatalogueIcon> rimSprites;
    std::vector<std::string> rimMaterials;
    std::vector<int32_t> rimPrices;
    std::vector<int32_t> rimAds;

    std::vector<CatalogueIcon> carPaintSprites;
    std::vector<std::string> carPaint;
    std::vector<int32_t> carPaintPrices;
    std::vector<int32_t> carPaintAds;

    std::vector<CatalogueIcon> propsSprites;
    std::vector<std::string> probs;
    std::vector<int32_t> propsPrices;
    std::vector<int32_t> propAds;

    std::vector<CatalogueIcon> nosSprites;
    std::vector<std::string> nosParticles;
    std::vector<int32_t> nosParticlesPrices;
    std::vector<int32_t> nosParticleAds;

    std::vector<CatalogueIcon> endParticleSprites;
    std::vector<std::string> endParticles;
    std::vector<int32_t> endParticlesPrices;

    std::vector<CatalogueIcon> decalSprites;
    std::vector<std::string> decals;
    std::vector<int32_t> decalsPrices;
    std::vector<int32_t> decalAds;

    // Dressing for opponents and parked trucks.
    std::vector<std::string> aiCarPrefabs;
    std::vector<std::string> sideCarPrefabs;
    std::vector<std::string> aiAndSideCarMaterial = std::vector<std::string>(3);
    std::vector<std::string> aiRimMaterials;
    std::vector<std::string> tyre;

    // Working values: the colour being generated on first run, the balances after the last
    // addCoins (a) and subCoins (b).
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    int32_t a = 0;
    int32_t b = 0;

    // Key prefixes and keys.
    std::string ownCar = "ownCar";
    std::string ownSteeringWheel = "ownSteeringWheel";
    std::string ownTyreRim = "ownTyreRim";
    std::string ownCarPaint = "ownCarPaint";
    std::string ownProbs = "ownProbs";
    std::string ownNos = "ownNos";
    std::string ownEndParticle = "ownEndParticle";
    std::string ownDecal = "ownDecal";
    std::string selectedCar = "selectedCar";
    std::string selectedSteeringWheel = "selectedSteeringWheel";
    std::string selectedRim = "selectedRim";
    std::string selectedCarPaint = "selectedCarPaint";
    std::string selectedProb = "selectedProb";
    std::string selectedNos = "selectedNos";
    std::string selectedEndParticle = "selectedEndParticle";
    std::string selectedDecal = "selectedDecal";
    std::string carColor = "carColor";
    std::string rimColor = "rimColor";
    std::string nosColor = "nosColor";
    std::string decalColor = "decalColor";
    std::string playerPaintName = "playerPaintName";
    std::string playerSteeringSteering = "playerSteeringSteering";
    std::string playerCoins = "playerCoins";
    std::string firstTime = "firstTime";
    std::string freeButtonUpdate = "freeButtonUpdate;";
    std::string freeClaimable = "freeClaimable";
    std::string freeClaimed = "freeClaimed";
    std::string freeAdClaimable = "freeAdClaimable";
    std::string freeAdClaimed = "freeAdClaimed";
    std::string royalFreeAdButtonId = "royalFreeAdButtonId";
    std::string rewarded = "rewarded";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int32_t getCoins() const;
    void addCoins(int32_t amount);
    void subCoins(int32_t amount);
    bool checkBuyStatus(int32_t amount) const;

    void setOwnCar(int id);
    void setOwnSteeringWheel(int id);
    void setOwnTyreRim(int id);
    void setOwnCarPaint(int id);
    void setOwnProb(int id);
    void setOwnNos(int id);
    void setOwnEndParticle(int id);
    void setOwnDecal(int id);
    int checkCarAvailability(int id) const;
    int checkSteeringWheelAvailabilty(int id) const;
    int checkTyreRimAvailabilty(int id) const;
    int checkCarPaintAvailabilty(int id) const;
    int checkProbAvailabilty(int id) const;
    int checkNosAvailabilty(int id) const;
    int checkEndParticleAvailabilty(int id) const;
    int checkDecalAvailabilty(int id) const;

    void setSelectedCar(int id);
    int getSelectedCar() const;
    void setSelectedSteeringWheel(int id);
    int getSelectedSteeringWheel() const;
    void setSelectedRim(int id);
    int getSelectedRim() const;
    void setSelectedCarPaint(int id);
    int getSelectedCarPaint() const;
    void setSelectedProb(int id);
    int getSelectedProb() const;
    void setSelectedNos(int id);
    int getSelectedNos() const;
    void setSelectedEndParticle(int id);
    int getSelectedEndParticle() const;
    void setSelectedDecal(int id);
    int getSelectedDecal() const;

    void setCarColor(int carIndex, float h, float s, float v);
    HSV getCarColor(int carIndex) const;
    void setRimColor(int rimIndex, float h, float s, float v);
    HSV getRimColor(int rimIndex) const;
    void setNosColor(int nosIndex, float h, float s, float v);
    HSV getNosColor(int nosIndex) const;
    void setDecalColor(int decalIndex, float h, float s, float v);
    HSV getDecalColor(int decalIndex) const;
    eng::Color getDecalColorInColor(int decalIndex) const;

    void setCarDecalName(int carId);
    // The stored save name, reduced to letters, digits, '_' and '-' so it can never name a path.
    std::string getCarDecalName(int carId) const;
    void setControlsSetting(int id);
    int getControlsSetting() const;

    void setFreeButtonUpdate(int id, int val);
    int getFreeButtUpdate(int id) const;
    void setFreeClaimable(int index, int val);
    int getFreeClaimable(int val) const;
    void setFreeClaimed(int index, int val);
    int getFreeClaimed(int val) const;
    void setFreeAdClaimable(int index, int val);
    int getFreeAdClaimable(int val) const;
    void setFreeAdClaimed(int index, int val);
    int getFreeAdClaimed(int val) const;
    void setRoyalRewardedAd(int buttonId);
    int getRoyalRewardedAd() const;
    void setShowRewardedVideoAd(int val);
    int getShowRewardedVideoAd() const;

private:
    static std::string Key(std::string_view prefix, int n);
    static void SetColor(std::string_view prefix, int n, float h, float s, float v);
    static HSV GetColor(std::string_view prefix, int n);
};

}  // namespace game
