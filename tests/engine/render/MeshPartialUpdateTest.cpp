/*
 * Checks that part of a mesh can be rewritten without replacing the whole of it. The first two
 * tests work on the mesh alone: they look at the range it reports as changed since a given
 * version, and at what happens to rewrites that don't fit. The last one draws the mesh, moves one
 * of its quads and draws again, to see that the GPU copy follows. All of them use the same
 * two-quad mesh, with quad A in vertices 0 to 3 and quad B in 4 to 7.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "GLTestSupport.h"
#include "SceneKit.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

using namespace eng;

namespace {

// Two unit quads facing both ways: A at x = -1, B wherever `bx` puts it.
std::shared_ptr<Mesh> TwoQuads(float bx) {
    auto m = std::make_shared<Mesh>("TwoQuads");
    std::vector<Vector3> v;
    for (float cx : {-1.0f, bx})
        for (Vector3 c : {Vector3{-0.5f, -0.5f, 0}, Vector3{0.5f, -0.5f, 0}, Vector3{-0.5f, 0.5f, 0},
                          Vector3{0.5f, 0.5f, 0}})
            v.push_back(c + Vector3{cx, 0, 0});
    m->SetVertices(v);
    std::vector<int> t;
    // Each quad gets four triangles, two per winding, so it shows from either side. That is 12
    // indices per quad, and B's start at 12.
    for (int q = 0; q < 2; ++q)
        for (int i : {0, 2, 1, 2, 3, 1, 0, 1, 2, 2, 1, 3}) t.push_back(q * 4 + i);
    m->SetTriangles(t);
    m->MarkDynamic();
    return m;
}

// The corner order matches TwoQuads, so the existing indices still fit after a quad is
// overwritten.
std::array<Vector3, 4> QuadAt(float cx) {
    return {Vector3{cx - 0.5f, -0.5f, 0}, Vector3{cx + 0.5f, -0.5f, 0}, Vector3{cx - 0.5f, 0.5f, 0},
            Vector3{cx + 0.5f, 0.5f, 0}};
}

TEST(MeshPartialUpdate, RewritesInPlaceAndReportsOnlyWhatChangedSinceTheUpload) {
    auto m = TwoQuads(3.0f);
    // Taken before the rewrites: it stands for the state the GPU holds, and ChangedSince measures
    // from it.
    const uint32_t uploaded = m->version();
    m->MarkUploaded();
    const auto quad = QuadAt(5.0f);
    Mesh::VertexSpans spans;
    spans.vertices = quad;
    m->UpdateVertices(4, spans);
    EXPECT_EQ(m->vertexCount(), 8);
    EXPECT_EQ(m->vertices()[5], quad[1]);
    EXPECT_EQ(m->vertices()[0], (Vector3{-1.5f, -0.5f, 0})) << "the other quad untouched";
    const int flipped[3] = {4, 5, 6};
    m->UpdateTriangles(12, flipped);

    Mesh::ChangedRange r = m->ChangedSince(uploaded);
    ASSERT_TRUE(r.valid);
    // Ranges are half open: four vertices from 4 give [4, 8), three indices from 12 give [12, 15).
    EXPECT_EQ(r.vertexBegin, 4u);
    EXPECT_EQ(r.vertexEnd, 8u);
    EXPECT_EQ(r.indexBegin, 12u);
    EXPECT_EQ(r.indexEnd, 15u);
    EXPECT_EQ(m->bounds().max().x, 5.5f) << "bounds follow the rewrite";

    // A whole-array change after that: whoever holds the old version needs everything.
    m->SetVertices(m->vertices());
    EXPECT_FALSE(m->ChangedSince(uploaded).valid);
    // Even the version just before the whole-array change gets no partial range.
    EXPECT_FALSE(m->ChangedSince(m->version() - 1).valid);
}

TEST(MeshPartialUpdate, RewritesPastTheArraysAreDroppedAndBadIndicesFlattened) {
    Log::SetQuiet(true);
    auto m = TwoQuads(3.0f);
    const std::vector<Vector3> before = m->vertices();
    const auto quad = QuadAt(9.0f);
    Mesh::VertexSpans spans;
    spans.vertices = quad;
    // Four vertices from 5 would end at 9, past the 8 there are. A rewrite that doesn't fit is
    // dropped whole, not clipped, and a negative or huge start is treated alike.
    for (int start : {5, 8, -1, 1 << 20}) {
        m->UpdateVertices(start, spans);
        EXPECT_EQ(m->vertices(), before) << start;
        EXPECT_EQ(m->vertexCount(), 8) << start;
    }
    const int bad[3] = {1, 99, -4};
    // Unlike a bad start, bad values don't cancel the rewrite: 99 and -4 become 0 while the valid
    // 1 is kept.
    m->UpdateTriangles(0, bad);
    EXPECT_EQ(m->indexData()[0], 1u);
    EXPECT_EQ(m->indexData()[1], 0u);
    EXPECT_EQ(m->indexData()[2], 0u);
    const int tooMany[3] = {0, 1, 2};
    m->UpdateTriangles(23, tooMany);  // would run past the 24 indices
    EXPECT_EQ(m->indexData().size(), 24u);
    // Quiet is a global switch, so it is turned back off for the tests that follow.
    Log::SetQuiet(false);
}

class MeshPartialUpload : public test::GLEngineTest {};

// The GPU copy follows a rewrite of part of the mesh, and keeps the rest.
TEST_F(MeshPartialUpload, AMovedQuadShowsWhereItWentAndTheOtherStays) {
    ASSERT_NE(window, nullptr);
    auto mesh = TwoQuads(100.0f);  // B far out of sight
    LoadScene([&](Scene&) {
        test::MakeCamera("Cam", {0, 0, -5}, {0, 0, 0}, Color::black());
        MeshRenderer* r = test::MakeBox("Quads", {}, test::Unlit(Color::red()));
        r->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    });
    // The first frame gets the mesh to the GPU as a whole, so the later change has a copy to
    // update.
    RunFrames(1);
    Bitmap b = Capture();
    // Quads centred on x = -1 and x = 1 cover these two columns; the gap between them leaves the
    // middle column black.
    const int left = 128 - 44, right = 128 + 44;
    ASSERT_TRUE(test::Near(b.GetPixel(left, 128), Color32(255, 0, 0))) << test::Str(b.GetPixel(left, 128));
    ASSERT_TRUE(test::Near(b.GetPixel(right, 128), Color32(0, 0, 0))) << test::Str(b.GetPixel(right, 128));

    const auto quad = QuadAt(1.0f);
    Mesh::VertexSpans spans;
    spans.vertices = quad;
    mesh->UpdateVertices(4, spans);
    RunFrames(1);
    b = Capture();
    EXPECT_TRUE(test::Near(b.GetPixel(right, 128), Color32(255, 0, 0))) << test::Str(b.GetPixel(right, 128));
    EXPECT_TRUE(test::Near(b.GetPixel(left, 128), Color32(255, 0, 0))) << test::Str(b.GetPixel(left, 128));
    EXPECT_TRUE(test::Near(b.GetPixel(128, 128), Color32(0, 0, 0))) << test::Str(b.GetPixel(128, 128));
}

}  // namespace
