#pragma once
#include <functional>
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
// "UI/FocusRing", "UI/Circle", "UI/Ring", "UI/SoftShadow", and the icons "Icon/Arrow", "Icon/ArrowDown", "Icon/Check",
// "Icon/Cross", "Icon/Play", "Icon/Pause". A game adds its own icons with Add.
class SpriteLibrary {
public:
    // Signed distance in pixels from the sprite's centre, negative inside.
    using Shape = std::function<float(float x, float y)>;

    // Draws one more white shape into the atlas, sliced by `border` pixels on every side. A name
    // already drawn keeps its first shape; null (logged) when the atlas is full.
    static std::shared_ptr<Sprite> Add(std::string name, int width, int height, float border, Shape shape);
    // The named sprite, or null (logged once) for an unknown name.
    static std::shared_ptr<Sprite> Get(std::string_view name);
    static std::vector<std::string> names();
    static const std::shared_ptr<Texture2D>& atlas();
    // A small solid block: images without a sprite draw with it, staying in the atlas's batch.
    static const std::shared_ptr<Sprite>& white();
};

}  // namespace eng
