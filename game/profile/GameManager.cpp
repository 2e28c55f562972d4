/*
 * Keeps ownership, stars and cash in PreferenceStore and starts the delayed load of a level.
 * Per-item keys are a prefix plus an index, so carOwn(3) sets "ownenCar3" to 1. The getters for
 * these read the store on each call, so a change made elsewhere is seen at once.
 */
#include "game/profile/GameManager.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/Saturating.h"
#include "game/ui/LoadingScreen.h"

using eng::PreferenceStore;

namespace game {

void GameManager::Awake() {
    if (!instance)
        instance = this;
    else
        eng::Object::Destroy(gameObject());
    eng::DontDestroyOnLoad(&gameObject());
}

// Truck 0 and level 0 are granted on every start; writing 1 again changes nothing for an existing
// profile.
void GameManager::Start() {
    carOwn(0);
    setOwnLevel(0, 1);
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string GameManager::currentScene() const {
    return eng::SceneManager::GetActiveScene().name();
}
std::string GameManager::getCurrentScene() const {
    return currentScene();
}

void GameManager::carOwn(int index) {
    PreferenceStore::SetInt(ownenCar + std::to_string(index), 1);
}
int GameManager::getOwnCar(int index) const {
    return PreferenceStore::GetInt(ownenCar + std::to_string(index));
}
void GameManager::selectCar(int index) {
    PreferenceStore::SetInt(slectedCar, index);
}
int GameManager::getSelectedCar() const {
    return PreferenceStore::GetInt(slectedCar);
}

int GameManager::getCash() const {
    return PreferenceStore::GetInt(playerCash);
}
// Adds to the balance instead of replacing it: with 500 stored, -200 leaves 300. ExpGoldManager
// uses the same default key, so both classes change one balance.
void GameManager::setCash(int amount) {
    PreferenceStore::SetInt(playerCash, SaturatingAdd(getCash(), amount));
}
bool GameManager::canBuyCar(int carAmount) const {
    return getCash() >= carAmount;
}

void GameManager::setOwnLevel(int levelNumber, int val) {
    PreferenceStore::SetInt(ownLevel + std::to_string(levelNumber), val);
}
int GameManager::getOwnLevel(int levelNumber) const {
    return PreferenceStore::GetInt(ownLevel + std::to_string(levelNumber));
}

void GameManager::unlockAllLevels() {
    for (int n = 0; n <= 99; ++n) setOwnLevel(n, 1);
}

// Stops at the first gap, so with levels 0, 1 and 3 open it returns 2.
int GameManager::getOwnLevelScroll() const {
    for (int n = 0; n <= 99; ++n)
        if (getOwnLevel(n) == 0) return n;
    return 100;
}

void GameManager::setStars(int levelNumber, int starNumbers) {
    PreferenceStore::SetInt(star + std::to_string(levelNumber), starNumbers);
}
int GameManager::getLevelStar(int levelNumber) const {
    return PreferenceStore::GetInt(star + std::to_string(levelNumber));
}

void GameManager::setLevel(int id) {
    currentLevel = id;
    StartRoutine(LoadLevel());
}

eng::Routine GameManager::LoadLevel() {
    // Counts real time, so slowed or paused game time does not hold up the load.
    co_await eng::WaitForSecondsRealtime{0.5f};
    LoadingScreen::LoadLevel("GamePlay1");
}

bool GameManager::isWifiConnected() const {
    ifaddrs* interfaces = nullptr;
    // If the interfaces cannot be listed, the answer is no connection.
    if (getifaddrs(&interfaces) != 0) return false;
    bool reachable = false;
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // ifa_addr can be null for an interface without an address, and such an interface does not
        // count.
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && i->ifa_addr) {
            reachable = true;
            break;
        }
    }
    // getifaddrs allocates the list, so it is freed here, after the loop, whether or not a match
    // was found.
    freeifaddrs(interfaces);
    return reachable;
}

}  // namespace game
