/*
 * Fills a profile object with the item catalogue and checks that it hangs together, first as
 * numbers and then as pictures. The catalogue is a set of parallel vectors in which one index
 * means one item, so a vector of the wrong length would pair items with the wrong price or icon.
 * KindsOf gathers those vectors into one table, letting both tests walk the item kinds with the
 * same loop. Read reduces an icon's pixels to a coverage share and a fingerprint, which expose
 * blank, solid and duplicate icons.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/CatalogueIcons.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "game/profile/SaveUserData.h"

using game::CatalogueIcon;
using game::SaveUserData;

namespace {

// One item kind's parallel arrays, as the garage and purchase panel index them.
struct Kind {
    const char* name;
    // The pointers refer to vectors inside the profile given to KindsOf and own nothing, so that
    // profile must outlive the table.
    const std::vector<CatalogueIcon>* icons;
    const std::vector<std::string>* assets;  // null: the kind has none
    const std::vector<int32_t>* prices;
    const std::vector<int32_t>* ads;  // null: the kind has none
};

// A new item kind needs a row here to be covered by either test. A null entry makes the matching
// checks skip that vector.
std::vector<Kind> KindsOf(const SaveUserData& p) {
    return {
        {"truck", &p.carSprites, &p.carPrefabs, &p.carPrices, &p.carAds},
        {"steering wheel", &p.steeringWheelSprite, nullptr, &p.steeringWheelPrice, &p.steeringWheelAds},
        {"rim", &p.rimSprites, &p.rimMaterials, &p.rimPrices, &p.rimAds},
        {"paint", &p.carPaintSprites, &p.carPaint, &p.carPaintPrices, &p.carPaintAds},
        {"prop", &p.propsSprites, &p.probs, &p.propsPrices, &p.propAds},
        {"nitro", &p.nosSprites, &p.nosParticles, &p.nosParticlesPrices, &p.nosParticleAds},
        {"celebration", &p.endParticleSprites, &p.endParticles, &p.endParticlesPrices, nullptr},
        {"decal", &p.decalSprites, &p.decals, &p.decalsPrices, &p.decalAds},
    };
}

TEST(Catalogue, SixTrucksWithPricesAndAdCountsAndAtLeastFiveOfEveryOtherKind) {
    SaveUserData p;  // filling is data only: no scene needed
    content::FillCatalogue(p);
    // Asserted rather than expected because the loops below index up to 5.
    ASSERT_EQ(p.carPrefabs.size(), 6u);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(p.carPrefabs[n], "PlayerVehicles/Buggy" + std::to_string(n));
    EXPECT_EQ(p.tyre.size(), 6u) << "one tyre material per truck";
    // Starts at 1 because each price is compared with the one before it, and because truck 0 needs
    // no ads.
    for (int n = 1; n < 6; ++n) {
        EXPECT_GT(p.carPrices[n], p.carPrices[n - 1]) << "dearer trucks further along";
        EXPECT_GE(p.carAds[n], 1) << "every bought truck can also be unlocked by ads";
    }

    for (const Kind& k : KindsOf(p)) {
        const size_t n = k.prices->size();
        EXPECT_GE(n, 5u) << k.name;
        EXPECT_EQ(k.icons->size(), n) << k.name;
        EXPECT_EQ((*k.prices)[0], 0) << k.name << ": the starter is free";
        for (size_t i = 1; i < n; ++i) EXPECT_GT((*k.prices)[i], 0) << k.name << " " << i;
        if (k.assets) {
            EXPECT_EQ(k.assets->size(), n) << k.name;
        }
        if (k.ads) {
            // The loop below reads the ad counts up to n, so a length mismatch has to stop the
            // test first.
            ASSERT_EQ(k.ads->size(), n) << k.name;
            EXPECT_EQ((*k.ads)[0], 0) << k.name;
            for (size_t i = 0; i < n; ++i) EXPECT_GE((*k.ads)[i], 0) << k.name << " " << i;
        }
    }
    EXPECT_EQ(p.aiAndSideCarMaterial.size(), 3u);
    EXPECT_FALSE(p.aiCarPrefabs.empty());
    EXPECT_FALSE(p.sideCarPrefabs.empty());
    EXPECT_FALSE(p.aiRimMaterials.empty());
}

// Alpha coverage and a fingerprint of one icon's pixels.
struct IconPixels {
    double coverage = 0;
    // Each icon starts from the same value, so identical pixels give identical fingerprints.
    uint64_t hash = 1469598103934665603ull;
};

// Walks the sprite's rectangle in the atlas row by row. The texture must really be a Texture2D, as
// the cast is unchecked, and the rectangle must hold at least one pixel, as the coverage divides
// by the pixel count.
IconPixels Read(const eng::Sprite& sprite) {
    const eng::Texture2D& atlas = static_cast<const eng::Texture2D&>(*sprite.texture());
    const eng::Rect r = sprite.rect();
    IconPixels out;
    int covered = 0, total = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            const eng::Color c = atlas.GetPixel(x, y);
            ++total;
            if (c.a > 0.5f) ++covered;
            // Each channel is scaled to 0..255 and cut to a whole number, so 0.5 becomes 127.
            // Multiplying after every XOR makes the result depend on order, so the same colours in
            // another arrangement hash differently.
            for (float v : {c.r, c.g, c.b, c.a})
                out.hash = (out.hash ^ static_cast<uint64_t>(v * 255.0f)) * 1099511628211ull;
        }
    // The cast comes before the division: 3 covered pixels of 4 give 0.75, where whole-number
    // division would give 0.
    out.coverage = static_cast<double>(covered) / total;
    return out;
}

TEST(Catalogue, EveryItemHasItsOwnVisibleIconInOneAtlas) {
    SaveUserData p;  // filling is data only: no scene needed
    content::FillCatalogue(p);
    const auto& atlas = content::CatalogueIcons::Get().atlas;
    ASSERT_TRUE(atlas);
    // Sets drop duplicates, so at the end their sizes equal the icon count only if no name and no
    // fingerprint came up twice.
    std::set<std::string> names;
    std::set<uint64_t> looks;
    int icons = 0;
    for (const Kind& k : KindsOf(p)) {
        for (size_t i = 0; i < k.icons->size(); ++i) {
            const CatalogueIcon& icon = (*k.icons)[i];
            ASSERT_TRUE(icon) << k.name << " " << i;
            EXPECT_EQ(icon->texture(), atlas) << "one atlas batches the whole garage";
            const eng::Rect r = icon->rect();
            // The upper edges may equal the atlas size because Read stops before xMax and yMax.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= atlas->width() && r.yMax() <= atlas->height())
                << icon->name();
            const IconPixels px = Read(*icon);
            EXPECT_GT(px.coverage, 0.08) << icon->name() << " shows something";
            EXPECT_LT(px.coverage, 0.95) << icon->name() << " has a shape, not a filled square";
            names.insert(icon->name());
            looks.insert(px.hash);
            ++icons;
        }
    }
    EXPECT_EQ(static_cast<int>(names.size()), icons) << "names are unique";
    EXPECT_EQ(static_cast<int>(looks.size()), icons) << "no two icons look alike";
    // Comparing addresses shows that both calls return the same object, not an equal copy.
    EXPECT_EQ(&content::CatalogueIcons::Get(), &content::CatalogueIcons::Get()) << "drawn once";
}

}  // namespace
