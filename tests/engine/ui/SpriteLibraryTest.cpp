/*
 * Checks adding shapes to the shared sprite atlas: a new one is drawn into free room, a known name
 * returns the existing sprite, and one that cannot fit is refused. The library is reached through
 * static calls and nothing here resets it, so tests compare with names and counts read beforehand,
 * not with fixed totals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"

using namespace eng;

namespace {

// Signed distance to a circle of radius 18 round the origin: negative inside, zero on the edge,
// positive outside. In a 40 x 40 sprite that leaves the corners empty.
float Disc(float x, float y) {
    return std::sqrt(x * x + y * y) - 18.0f;
}

// fx and fy are fractions of the sprite's own area and must stay below 1, or the pixel read
// belongs to whatever lies beside it.
float AlphaAt(const Sprite& s, float fx, float fy) {
    const Rect& r = s.rect();
    return SpriteLibrary::atlas()
        ->GetPixel(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy))
        .a;
}

// Rectangles that only share an edge count as apart.
bool Apart(const Rect& a, const Rect& b) {
    return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
}

TEST(SpriteLibrary, AnAddedShapeIsDrawnIntoTheAtlasBesideTheOthersAndUploaded) {
    const auto before = SpriteLibrary::names();
    const uint32_t version = SpriteLibrary::atlas()->version();
    auto disc = SpriteLibrary::Add("Test/Disc", 40, 40, 0, Disc);
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(SpriteLibrary::Get("Test/Disc"), disc);
    EXPECT_EQ(disc->texture(), SpriteLibrary::atlas()) << "batches with the rest of the interface";
    EXPECT_FLOAT_EQ(AlphaAt(*disc, 0.5f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(AlphaAt(*disc, 0.02f, 0.02f), 0.0f);
    for (const std::string& name : before)
        EXPECT_TRUE(Apart(disc->rect(), SpriteLibrary::Get(name)->rect())) << "overlaps " << name;
    // The renderer uploads the atlas again when its version moves, the rows it names.
    const Texture2D& atlas = *SpriteLibrary::atlas();
    EXPECT_GT(atlas.version(), version);
    EXPECT_LE(atlas.appliedRowBegin(), static_cast<int>(disc->rect().y));
    EXPECT_GE(atlas.appliedRowEnd(), static_cast<int>(disc->rect().yMax()));
}

TEST(SpriteLibrary, ANameAlreadyDrawnKeepsItsFirstShape) {
    auto check = SpriteLibrary::Get("Icon/Check");
    ASSERT_NE(check, nullptr);
    const size_t count = SpriteLibrary::names().size();
    const float middle = AlphaAt(*check, 0.5f, 0.5f);
    // This shape is inside everywhere and would fill the icon solid if it were drawn.
    EXPECT_EQ(SpriteLibrary::Add("Icon/Check", 64, 64, 0, [](float, float) { return -1.0f; }), check);
    EXPECT_FLOAT_EQ(AlphaAt(*check, 0.5f, 0.5f), middle);
    EXPECT_EQ(SpriteLibrary::names().size(), count);
}

TEST(SpriteLibrary, AShapeThatDoesNotFitIsRefusedWithOneLineAndWastesNoRoom) {
    const size_t count = SpriteLibrary::names().size();
    // Must exist before the refused calls so that it catches their errors, one for each.
    LogCapture log;
    EXPECT_EQ(SpriteLibrary::Add("Test/Wide", 2048, 64, 0, Disc), nullptr);
    EXPECT_EQ(SpriteLibrary::Add("Test/Tall", 64, 2048, 0, Disc), nullptr);
    EXPECT_EQ(SpriteLibrary::Add("Test/Empty", 0, 64, 0, Disc), nullptr);
    EXPECT_EQ(log.countOf(LogLevel::Error), 3);
    EXPECT_EQ(SpriteLibrary::names().size(), count);
    // The next small shape still goes on the shelf the refused ones would have closed.
    auto last = SpriteLibrary::Get(SpriteLibrary::names().back());
    auto dot = SpriteLibrary::Add("Test/Dot", 16, 16, 0, Disc);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->rect().y, last->rect().y);
}

}  // namespace
