#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Sprite;
class Texture2D;

// The interface's art, drawn in code into one atlas so the game ships no picture files and the
// whole interface batches into few draws: white shapes (tinted by each image's colour) with soft
// anti-aliased edges. Names: "UI/White", "UI/RoundedRect", "UI/RoundedRectLarge", "UI/RoundedOutline",
// "UI/Circle", "UI/Ring", "UI/SoftShadow", and the icons "Icon/Arrow", "Icon/ArrowDown", "Icon/Check",
// "Icon/Cross", "Icon/Star", "Icon/Play", "Icon/Pause", "Icon/Gear", "Icon/Coin", "Icon/Lock".
class SpriteLibrary {
public:
    // The named sprite, or null (logged once) for an unknown name.
    static std::shared_ptr<Sprite> Get(std::string_view name);
    static std::vector<std::string> names();
    static const std::shared_ptr<Texture2D>& atlas();
    // A small solid block: images without a sprite draw with it, staying in the atlas's batch.
    static const std::shared_ptr<Sprite>& white();
};

}  // namespace eng
