#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

// An older profile utility with its own keys: owned trucks, unlocked levels, level stars and cash,
// plus the active scene's name and a few in-memory selections. One instance lives across scene loads.
class GameManager : public eng::Behaviour {
public:
    enum class SceneName { Menu = 0, Gameplay1 = 1, Multiplayer = 2 };

    static inline GameManager* instance = nullptr;

    int currentLevel = 0;
    int currentCar = 0;
    int loadScene = 0;
    SceneName Scenename = SceneName::Menu;

    std::string ownenCar = "ownenCar";
    std::string slectedCar = "slectedCar";
    std::string playerCash = "playerCash";
    std::string star = "star";
    std::string ownLevel = "ownLevel";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    std::string currentScene() const;
    std::string getCurrentScene() const;
    void carOwn(int index);
    int getOwnCar(int index) const;
    void selectCar(int index);
    int getSelectedCar() const;
    int getCash() const;
    void setCash(int amount);
    bool canBuyCar(int carAmount) const;
    void setOwnLevel(int levelNumber, int val);
    int getOwnLevel(int levelNumber) const;
    void unlockAllLevels();
    // The first level still locked, or 100 when levels 0 to 99 are all open.
    int getOwnLevelScroll() const;
    void setStars(int levelNumber, int starNumbers);
    int getLevelStar(int levelNumber) const;
    void setCurrentCar(int id) { currentCar = id; }
    int getCurrentCar() const { return currentCar; }
    void setSceneId(int id) { loadScene = id; }
    int getSceneId() const { return loadScene; }
    int getLevel() const { return currentLevel; }
    // Remembers the level and loads "GamePlay1" half a second (real time) later.
    void setLevel(int id);
    // True when any network interface other than loopback is up and running.
    bool isWifiConnected() const;

private:
    eng::Routine LoadLevel();
};

}  // namespace game
