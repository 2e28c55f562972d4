#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng

namespace content {

// The game's icons, drawn in code. This sheet holds the ones the catalogue does not: a side view
// of each truck style as it is built (and the rival), coins, experience, the lock, the three
// medals, the trophy, the chequered flag and the nitro bottle, each registered as a named Sprite
// asset ("Icons/Coin", "Icons/Truck3", ...). All() adds the catalogue's icons (rims, paints,
// props, nitro flames, celebrations, decals, steering wheels) for showing the whole set.
class GameIcons {
public:
    static constexpr int kIconSize = 96;
    struct Named {
        std::string name;
        std::shared_ptr<eng::Sprite> sprite;
    };

    // Built once, on first use.
    static const GameIcons& Get();
    static void Register();
    // This sheet's icons followed by the catalogue's, in a fixed order.
    static std::vector<Named> All();

    std::shared_ptr<eng::Texture2D> atlas;
    std::vector<Named> icons;
};

}  // namespace content
