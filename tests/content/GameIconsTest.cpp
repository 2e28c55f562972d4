/*
 * Checks the icon sprites that GameIcons supplies. They must have unique names, contain visible
 * pixels and load through Resources under those names. Coverage measures how much of a sprite's
 * rectangle is opaque, and a last test compares the rectangles pairwise for overlap.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/icons/GameIcons.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineTest.h"

namespace {

using content::GameIcons;

class GameIconsTest : public test::EngineTest {
protected:
    GameIconsTest() { GameIcons::Register(); }
};

// Share of the icon's pixels that are drawn (not transparent).
float Coverage(const eng::Sprite& s) {
    // A sprite whose texture is missing or is not a Texture2D scores 0 and so fails as empty. Only
    // the sprite's own rectangle is scanned, not the sheet around it.
    auto* tex = dynamic_cast<const eng::Texture2D*>(s.texture().get());
    if (!tex) return 0.0f;
    int drawn = 0, total = 0;
    for (int y = static_cast<int>(s.rect().y); y < static_cast<int>(s.rect().y + s.rect().height); ++y)
        for (int x = static_cast<int>(s.rect().x); x < static_cast<int>(s.rect().x + s.rect().width); ++x) {
            ++total;
            drawn += tex->GetPixel(x, y).a > 0.5f;
        }
    return total ? static_cast<float>(drawn) / total : 0.0f;
}

TEST_F(GameIconsTest, EveryIconIsDrawnAndTheSheetsLoadByName) {
    std::set<std::string> names;
    for (const GameIcons::Named& n : GameIcons::All()) {
        // insert reports false in second when the name was already in the set, which is how
        // duplicates are caught.
        EXPECT_TRUE(names.insert(n.name).second) << "twice: " << n.name;
        ASSERT_NE(n.sprite, nullptr) << n.name;
        // For a 100 x 100 icon this asks for more than 800 opaque pixels.
        EXPECT_GT(Coverage(*n.sprite), 0.08f) << n.name << " is (nearly) empty";
    }
    // Compares pointers, so loading by name has to return the same sprite and not an equal copy.
    for (const GameIcons::Named& n : GameIcons::Get().icons)
        EXPECT_EQ(eng::Resources::LoadAsset<eng::Sprite>(n.name), n.sprite) << n.name;
    for (const char* kind : {"Icons/Truck0", "Icons/Truck5", "Icons/Rival", "Icons/Coin", "Icons/Experience",
                             "Icons/Lock", "Icons/MedalGold", "Icons/MedalSilver", "Icons/MedalBronze", "Icons/Trophy",
                             "Icons/Rim0", "Icons/Paint0", "Icons/Prop1", "Icons/NitroFlame0", "Icons/Celebration0",
                             "Icons/Decal0", "Icons/SteeringWheel0"})
        EXPECT_TRUE(names.count(kind)) << kind;
}

TEST_F(GameIconsTest, IconsDoNotOverlapOnTheirSheet) {
    const auto& icons = GameIcons::Get().icons;
    for (size_t i = 0; i < icons.size(); ++i)
        for (size_t j = i + 1; j < icons.size(); ++j) {
            const eng::Rect& a = icons[i].sprite->rect();
            const eng::Rect& b = icons[j].sprite->rect();
            // Two rectangles are apart if one ends before the other starts on either axis.
            // Touching edges are allowed: an icon spanning 0 to 64 and one starting at 64 pass.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << icons[i].name << " and " << icons[j].name;
        }
}

}  // namespace
