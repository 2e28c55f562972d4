/*
 * Guards the link between the catalogue's plain strings and the assets they name. The fixture
 * opens an in-memory preference store and registers the scenes, then a profile is filled and its
 * names are looked up as templates, materials or textures. A second test samples decal pixels to
 * see that each has both a drawn part and a transparent part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/catalogue/Catalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/SaveUserData.h"
#include "tests/support/EngineTest.h"

namespace {

class CatalogueAssetsTest : public test::EngineTest {
protected:
    CatalogueAssetsTest() {
        eng::PreferenceStore::OpenInMemory();
        content::RegisterScenes();
    }
    ~CatalogueAssetsTest() override { eng::PreferenceStore::Close(); }

    // A template, a material or a texture of that name.
    static bool Resolves(const std::string& name) {
        // Templates are asked for first, as that check needs no load. The log capture then lives
        // until the function returns, so it covers both the material and the texture attempt.
        if (eng::Resources::HasTemplate(name)) return true;
        eng::LogCapture quiet;  // a miss is logged; the answer is what counts here
        return eng::Resources::LoadAsset<eng::Material>(name) ||
               eng::Resources::LoadAsset<eng::Texture>(name);
    }
};

TEST_F(CatalogueAssetsTest, EveryNameInTheCatalogueIsARealAsset) {
    game::SaveUserData* profile = nullptr;
    // The profile component is created and filled inside the scene builder; the pointer carries it
    // out to the checks below.
    LoadScene([&](eng::Scene&) {
        profile = eng::GameObject::Create("SaveUserData")->AddComponent<game::SaveUserData>();
        content::FillCatalogue(*profile);
    });
    // The names members are references into the profile, not copies, so the table is valid only
    // while the profile component exists. The list label is there for failure messages.
    const struct {
        const char* list;
        const std::vector<std::string>& names;
    } lists[] = {
        {"carPrefabs", profile->carPrefabs},
        {"rimMaterials", profile->rimMaterials},
        {"carPaint", profile->carPaint},
        {"probs", profile->probs},
        {"nosParticles", profile->nosParticles},
        {"endParticles", profile->endParticles},
        {"decals", profile->decals},
        {"aiCarPrefabs", profile->aiCarPrefabs},
        {"sideCarPrefabs", profile->sideCarPrefabs},
        {"aiAndSideCarMaterial", profile->aiAndSideCarMaterial},
        {"aiRimMaterials", profile->aiRimMaterials},
        {"tyre", profile->tyre},
    };
    for (const auto& l : lists) {
        // An empty list would make the loop below pass without checking anything.
        EXPECT_FALSE(l.names.empty()) << l.list;
        for (const std::string& name : l.names) {
            if (name.empty()) continue;  // "none" entries (the bare roof)
            EXPECT_TRUE(Resolves(name)) << l.list << ": " << name;
        }
    }
}

TEST_F(CatalogueAssetsTest, DecalsAreStickersWithClearGround) {
    for (const char* name : {"Decals/Number", "Decals/Stripe", "Decals/Sun", "Decals/Skull",
                             "Decals/Scorpion", "Decals/Lightning"}) {
        auto t = eng::Resources::LoadAsset<eng::Texture2D>(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->width(), 256) << name;
        int ink = 0, clear = 0;
        // Every fourth pixel in each direction gives 64 x 64 = 4096 samples, and the conditional
        // picks which counter to increment. More than 150 inked samples is about 4% of the
        // picture; more than 1500 clear ones is about 37%.
        for (int y = 0; y < 256; y += 4)
            for (int x = 0; x < 256; x += 4) (t->GetPixel(x, y).a > 0.5f ? ink : clear)++;
        EXPECT_GT(ink, 150) << name << ": something is drawn";
        EXPECT_GT(clear, 1500) << name << ": the truck shows round it";
    }
}

}  // namespace
