/*
 * Checks that registering the game's scenes also installs its look in the shared widget theme.
 * Theme colours are compared one by one with GameTheme, then a few icons are fetched from the
 * sprite library and measured for coverage. The theme is global, so the fixture puts a default one
 * back afterwards.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UITheme.h"
#include "game/ui/GameTheme.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::Color;
using eng::SpriteLibrary;
using eng::UITheme;
using game::GameTheme;

class InterfaceLook : public test::EngineTest {
protected:
    ~InterfaceLook() override { UITheme::Use(UITheme{}); }
};

// Share of the sprite's pixels that are drawn.
float Coverage(const eng::Sprite& s) {
    // Reads pixels from the shared atlas whatever texture the sprite has, so the result means
    // something only for atlas sprites; the test checks that first.
    const eng::Texture2D& atlas = *SpriteLibrary::atlas();
    int drawn = 0, total = 0;
    for (int y = static_cast<int>(s.rect().y); y < static_cast<int>(s.rect().yMax()); ++y)
        for (int x = static_cast<int>(s.rect().x); x < static_cast<int>(s.rect().xMax()); ++x, ++total)
            drawn += atlas.GetPixel(x, y).a > 0.5f;
    return total ? static_cast<float>(drawn) / total : 0.0f;
}

TEST_F(InterfaceLook, TheGamesScenesBringItsPaletteAndIconsToTheWidgets) {
    content::RegisterScenes();
    // Taken after RegisterScenes, so the colours copied into the table below are those in force
    // once the game's theme is installed.
    const UITheme& theme = UITheme::current();
    const struct {
        const char* name;
        Color installed, game;
    } colours[] = {{"panel", theme.panel, GameTheme::panel},
                   {"panelLight", theme.panelLight, GameTheme::panelLight},
                   {"control", theme.control, GameTheme::control},
                   {"track", theme.track, GameTheme::track},
                   {"primary", theme.primary, GameTheme::primary},
                   {"accent", theme.accent, GameTheme::accent},
                   {"text", theme.text, GameTheme::text},
                   {"mutedText", theme.mutedText, GameTheme::mutedText},
                   {"shadow", theme.shadow, GameTheme::shadow}};
    for (const auto& c : colours) EXPECT_EQ(c.installed, c.game) << c.name;

    for (const char* name : {"Icon/Star", "Icon/Gear", "Icon/Coin", "Icon/Lock"}) {
        auto sprite = SpriteLibrary::Get(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->texture(), SpriteLibrary::atlas()) << name;
        const float coverage = Coverage(*sprite);
        // The two limits catch opposite failures: under 15% the icon is nearly blank, over 85% it
        // is close to a solid block with no recognisable shape.
        EXPECT_GT(coverage, 0.15f) << name;
        EXPECT_LT(coverage, 0.85f) << name;
    }
}

}  // namespace
