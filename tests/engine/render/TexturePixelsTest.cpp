/*
 * Creates textures in three ways while the static keepPixels switch is off, and checks that they
 * know their size but hold no data and drop writes.
 */
#include <gtest/gtest.h>
#include <memory>

#include "engine/render/Bitmap.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {

// Switches textures to keeping no pixels for one test, as a headless run does.
struct NoPixels {
    // The switch is shared by all textures, so the destructor turns it back on even when a test
    // leaves the scope early.
    NoPixels() { Texture2D::keepPixels = false; }
    ~NoPixels() { Texture2D::keepPixels = true; }
};

TEST(TexturePixels, ATextureWithoutPixelsKeepsItsSizeAndIgnoresEveryWrite) {
    Bitmap picture(8, 4);
    std::unique_ptr<Texture2D> made[3];
    {
        NoPixels headless;
        made[0] = std::make_unique<Texture2D>(64, 32, TextureFormat::RGBA32);
        made[1] = std::make_unique<Texture2D>(64, 32, TextureFormat::R8);
        made[2] = std::make_unique<Texture2D>(picture);
    }
    // The switch is on again here, which shows that a texture's choice is fixed when it is made.
    for (auto& t : made) {
        EXPECT_FALSE(t->hasPixels());
        EXPECT_EQ(t->data(), nullptr);
        EXPECT_GT(t->width(), 0);
        t->SetPixel(1, 1, Color::red());
        t->SetPixel32(2, 2, Color32(1, 2, 3, 4));
        t->Fill(Color::white());
        t->Apply();
        const Color c = t->GetPixel(1, 1);
        // Red and white both have an alpha of 1, so 0 means neither write was kept.
        EXPECT_EQ(c.a, 0.0f);
        EXPECT_EQ(c.r, 0.0f);
    }
    EXPECT_EQ(made[0]->width(), 64);
    EXPECT_EQ(made[2]->height(), 4);
    // Made afterwards, a texture has its pixels again.
    Texture2D back(4, 4);
    ASSERT_TRUE(back.hasPixels());
    back.SetPixel(1, 1, Color::red());
    EXPECT_EQ(back.GetPixel(1, 1).r, 1.0f);
}

}  // namespace
