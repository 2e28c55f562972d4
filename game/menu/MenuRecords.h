#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/common/AiDifficulty.h"
#include "game/race/RaceManager.h"

namespace game {

// A truck of the vehicle screen.
struct MenuVehicle {
    std::string name;                   // display name and unlock key ("Dune Runner")
    std::string resourceName;           // written to "PlayerVehicle" ("Buggy0")
    eng::Ref<eng::GameObject> vehicle;  // the display truck on the turntable
    int price = 0;
    bool unlocked = false;                                         // scene data: free from the start
    std::shared_ptr<eng::Material> vehicleBody, VehicleRims;       // the display truck's own instances
    float speed = 0, acceleration = 0, handling = 0, braking = 0;  // 0..1 bar targets
};

// An entry of the track screen: a track, the free drive or an arena.
struct MenuTrack {
    std::string name, trackLength, levelName, sceneName;
    int levelInt = 0;
    std::shared_ptr<eng::Sprite> image;
    RaceManager::RaceType raceType = RaceManager::RaceType::Circuit;
    AiDifficulty aiDifficulty = AiDifficulty::Meduim;
    int laps = 3, aiCount = 4, price = 0, reward = 0;
    bool unlocked = false;
    eng::Ref<eng::Image> freeModeLock;
    eng::Ref<eng::Button> freeModeTrack;
    int ads = 0;  // not persisted: each menu load starts from the scene value
};

struct CustomizeItem {
    std::string name;
    int ID = 0;
    int price = 0;
    eng::Ref<eng::Text> priceText;
    bool unlocked = false;
};

struct BodyColorAndRims {
    std::string vehicle_name;
    std::shared_ptr<eng::Texture> texture;
};

// A paint or rim colour, with its texture for each truck.
struct VisualUpgrade : CustomizeItem {
    std::vector<BodyColorAndRims> visualUpgrade;
};

}  // namespace game
