/*
 * Pins down when renderers and mesh filters share an asset and when they hold their own copy.
 * Asking for the own material or mesh replaces the shared one in that component with a copy, while
 * the shared accessors return whatever the slot holds now and copy nothing. The tests change one
 * side and check that the other keeps its value, including after a whole object is cloned. The
 * last test looks at a material alone, at how its answers depend on the shader it currently uses.
 */
#include <gtest/gtest.h>

#include "SceneKit.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Mesh.h"
#include "tests/support/EngineTest.h"

using namespace eng;

class MaterialSharing : public test::EngineTest {};

TEST_F(MaterialSharing, OwnMaterialIsACopyNamedInstanceAndLeavesTheAssetAlone) {
    auto asset = std::make_shared<Material>("Standard", "Body");
    asset->SetColor(Color::red());
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    LoadScene([&](Scene&) {
        a = test::MakeBox("A", {0, 0, 0}, asset);
        b = test::MakeBox("B", {2, 0, 0}, asset);
    });
    // The first call makes the copy and puts it in A's slot; B still points at the asset. That is
    // why the later green change reaches B but not A, which stays blue.
    auto own = a->material();
    EXPECT_NE(own, asset);
    EXPECT_EQ(own->name(), "Body (Instance)");
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    own->SetColor(Color::blue());
    EXPECT_EQ(asset->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial(), asset);
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    // A change to the shared asset shows on every renderer that still uses it.
    asset->SetColor(Color::green());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::green());
    EXPECT_EQ(a->material()->color(), Color::blue());
}

TEST_F(MaterialSharing, MaterialsCopiesEverySlotOnceAndSettingASharedOneDropsTheCopy) {
    auto m0 = std::make_shared<Material>("Standard", "Tyre");
    auto m1 = std::make_shared<Material>("Standard", "Rim");
    MeshRenderer* r = nullptr;
    LoadScene([&](Scene&) { r = test::MakeBox("Wheel", {}, m0); });
    // The same material sits in slots 1 and 2 on purpose: copying goes by slot, not by distinct
    // material, so the two end up with different copies.
    r->SetSharedMaterials({m0, m1, m1});
    const auto& own = r->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0]->name(), "Tyre (Instance)");
    EXPECT_EQ(own[1]->name(), "Rim (Instance)");
    EXPECT_NE(own[1], own[2]) << "each slot gets its own copy";
    EXPECT_EQ(r->sharedMaterials()[0], own[0]) << "after the copy, the slot holds the copy";
    // Puts the asset back in the first slot. The next material() call must copy m0 afresh; copying
    // the earlier copy would give a name with "(Instance)" twice.
    r->SetSharedMaterial(m0);
    EXPECT_EQ(r->sharedMaterial(), m0);
    EXPECT_EQ(r->material()->name(), "Tyre (Instance)");
}

TEST_F(MaterialSharing, ARendererWithoutMaterialGetsADefaultOwnMaterial) {
    MeshRenderer* r = nullptr;
    LoadScene([&](Scene&) { r = test::MakeBox("Bare", {}, nullptr); });
    // There is nothing to copy here, so the renderer has to create a material rather than return
    // null.
    auto m = r->material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shaderName(), "Standard");
}

TEST_F(MaterialSharing, OwnMeshIsACopyAndDentingItLeavesTheSharedMeshAlone) {
    auto shared = MeshFactory::Box();
    shared->SetName("Chassis");
    MeshFilter* fa = nullptr;
    MeshFilter* fb = nullptr;
    LoadScene([&](Scene&) {
        fa = test::MakeBox("A", {}, nullptr)->GetComponent<MeshFilter>();
        fb = test::MakeBox("B", {}, nullptr)->GetComponent<MeshFilter>();
        fa->SetSharedMesh(shared);
        fb->SetSharedMesh(shared);
    });
    auto own = fa->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Chassis (Instance)");
    EXPECT_NE(own->resourceId(), shared->resourceId());
    // The vertices are edited in a separate vector and handed back through SetVertices, so the
    // mesh learns of the change.
    std::vector<Vector3> dented = own->vertices();
    dented[0] = dented[0] * 0.5f;
    own->SetVertices(dented);
    own->RecalculateNormals();
    EXPECT_NE(own->vertices()[0], shared->vertices()[0]);
    EXPECT_EQ(fb->sharedMesh(), shared);
    // As with materials, the filter's shared slot now holds the copy.
    EXPECT_EQ(fa->sharedMesh(), own);
}

TEST_F(MaterialSharing, CloneOfATintedObjectHasItsOwnIndependentCopies) {
    auto asset = std::make_shared<Material>("Standard", "Body");
    MeshRenderer* original = nullptr;
    LoadScene([&](Scene&) { original = test::MakeBox("Truck", {}, asset); });
    // This call and the mesh() call below also serve to give the original its own copies before it
    // is cloned; mesh() is called for that effect alone.
    original->material()->SetColor(Color::yellow());
    original->GetComponent<MeshFilter>()->mesh();
    GameObject* copy = Instantiate(original->gameObject());
    auto* cr = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(cr->sharedMaterial()->color(), Color::yellow());
    EXPECT_NE(cr->sharedMaterial(), original->sharedMaterial());
    // Writing through the shared accessor would tint the original as well if the clone had kept
    // the same material object.
    cr->sharedMaterial()->SetColor(Color::cyan());
    EXPECT_EQ(original->sharedMaterial()->color(), Color::yellow());
    EXPECT_NE(copy->GetComponent<MeshFilter>()->sharedMesh(), original->GetComponent<MeshFilter>()->sharedMesh());
}

TEST_F(MaterialSharing, PropertiesKeywordsAndQueueFollowTheShader) {
    Material m("Standard", "Paint");
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_DetailAlbedoMap"));
    EXPECT_FALSE(m.HasProperty("_ReflectionTex"));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::black()) << "unset values read the shader's default";
    // Without an override the queue comes from the shader: 2000 here, 3000 after the switch to the
    // transparent one. The explicit 2450 further down then wins over the shader's value.
    EXPECT_EQ(m.renderQueue(), 2000);
    m.EnableKeyword("_DETAIL_MULX2");
    EXPECT_TRUE(m.IsKeywordEnabled("_DETAIL_MULX2"));
    // The one enabled keyword sets the lowest bit. The mask is worked out against the current
    // shader, so the same keyword gives 0 after the switch below.
    EXPECT_EQ(m.variantMask(), 1u);
    m.SetColor("_Missing", Color::red());  // kept, not read
    m.SetShader("Transparent/Diffuse");
    EXPECT_EQ(m.renderQueue(), 3000);
    EXPECT_EQ(m.GetColor("_Missing"), Color::red()) << "a shader change keeps the values";
    EXPECT_EQ(m.variantMask(), 0u) << "the new shader has no such keyword";
    m.SetRenderQueue(2450);
    EXPECT_EQ(m.renderQueue(), 2450);
    Material mirror("FX/MirrorReflection");
    EXPECT_TRUE(mirror.HasProperty("_ReflectionTex"));
}
