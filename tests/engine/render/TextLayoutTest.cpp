/*
 * Checks how text turns into glyph quads and how a text component turns those into a mesh. Most
 * tests pass a record from Settings to TextLayout::Build, which fills a list of quads and returns
 * the size used, and then compare counts, sizes and edges. Sizes are often compared with each
 * other, so little depends on exact font metrics.
 */
#include <gtest/gtest.h>

#include "SceneKit.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {
TextSettings Settings(Vector2 box, TextAnchor a = TextAnchor::UpperLeft, bool wrap = true) {
    TextSettings s;
    // The settings carry a bare pointer and do not keep the font alive.
    s.font = Font::Regular().get();
    s.pixelSize = 20;
    s.box = box;
    s.alignment = a;
    s.wrap = wrap;
    return s;
}
float MinX(const std::vector<GlyphQuad>& q) {
    float m = 1e9f;
    for (const auto& g : q) m = std::min(m, g.x0);
    return m;
}
float MaxX(const std::vector<GlyphQuad>& q) {
    float m = -1e9f;
    for (const auto& g : q) m = std::max(m, g.x1);
    return m;
}
}  // namespace

TEST(TextLayout, BundledFontsLoadAndRasteriseGlyphsIntoTheAtlas) {
    ASSERT_TRUE(Font::Regular()->valid());
    ASSERT_TRUE(Font::Bold()->valid());
    const Glyph g = Font::Bold()->GetGlyph('W', 40);
    EXPECT_TRUE(g.visible);
    EXPECT_GT(g.x1 - g.x0, 20.0f);
    EXPECT_GT(g.advance, 0.0f);
    EXPECT_FALSE(Font::Regular()->GetGlyph(' ', 40).visible);
    EXPECT_EQ(Font::Find("Bold"), Font::Bold());
    EXPECT_EQ(Font::Find("Comic"), nullptr);
}

TEST(TextLayout, WrapsAtSpacesToFitTheBoxAndKeepsWordsWhole) {
    std::vector<GlyphQuad> quads;
    // A box of 1000 leaves room for one line, so this is the size the narrower builds are measured
    // against.
    const Vector2 wide = TextLayout::Build("DUST BOWL RALLY", Settings({1000, 200}), quads);
    std::vector<GlyphQuad> narrow;
    const Vector2 used = TextLayout::Build("DUST BOWL RALLY", Settings({wide.x * 0.6f, 200}), narrow);
    EXPECT_EQ(narrow.size(), quads.size()) << "spaces draw nothing either way";
    EXPECT_LE(used.x, wide.x * 0.6f);
    EXPECT_GT(used.y, wide.y * 1.5f) << "two lines";
    // With wrapping off, the box width of 10 has no effect and the line keeps its full width.
    std::vector<GlyphQuad> noWrap;
    EXPECT_FLOAT_EQ(TextLayout::Build("DUST BOWL RALLY", Settings({10, 200}, TextAnchor::UpperLeft, false), noWrap).x,
                    wide.x);
}

TEST(TextLayout, AlignsLinesInTheBox) {
    struct Case {
        TextAnchor anchor;
        float left, right;  // expected gap on each side as a fraction of the free width
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0.0f, 1.0f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        std::vector<GlyphQuad> q;
        const Vector2 used = TextLayout::Build("LAP", Settings({300, 100}, c.anchor), q);
        const float free = 300.0f - used.x;
        // If the text used 60 of the 300, free would be 240 and centred text should leave 120 on
        // each side. The tolerance of 3 covers the blank margin that glyphs have inside their
        // advance.
        EXPECT_NEAR(MinX(q), free * c.left, 3.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(300.0f - MaxX(q), free * c.right, 3.0f) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, TruncateDropsLinesThatDoNotFitAndBadBytesDrawAReplacement) {
    std::vector<GlyphQuad> q;
    // A height of 30 holds one line of 20-pixel text but not two, so only the three glyphs of the
    // first line remain.
    TextSettings s = Settings({400, 30});
    s.truncate = true;
    const Vector2 used = TextLayout::Build("one\ntwo\nthree", s, q);
    EXPECT_LT(used.y, 30.5f);
    EXPECT_EQ(q.size(), 3u);
    // 0xC3 opens a two-byte UTF-8 sequence and 'B' cannot continue it, so the decoder must replace
    // the first byte and still read B by itself.
    const char bad[] = {'A', static_cast<char>(0xC3), 'B', 0x07, 0};
    std::vector<CaretStop> carets;
    TextLayout::Build(bad, Settings({400, 100}), q, &carets);
    // The list already held 3 quads from the build above, so this also shows that Build starts it
    // afresh instead of appending.
    EXPECT_EQ(q.size(), 3u) << "A, the replacement character, B; the bell is dropped";
    // One stop before each of the three characters and one after the last.
    EXPECT_EQ(carets.size(), 4u);
}

class TextMeshTest : public test::EngineTest {};

TEST_F(TextMeshTest, BuildsOneQuadPerGlyphCentredOnItsAnchor) {
    TextMesh* tm = nullptr;
    LoadScene([&](Scene&) {
        tm = GameObject::Create("Label")->AddComponent<TextMesh>();
        tm->SetText("GO!");
        tm->characterSize = 2.0f;
    });
    const Mesh* m = tm->builtMesh();
    EXPECT_EQ(m->triangleCount(), 6);
    const Bounds b = m->bounds();
    EXPECT_NEAR(b.center.x, 0.0f, 0.1f);
    EXPECT_GT(b.size().y, 1.0f);
    EXPECT_LT(b.size().y, 2.0f) << "cap height within one em";
    // b is a copy of the old bounds, so it stays usable when the mesh is rebuilt for the new text.
    tm->SetText("GO GO!");
    EXPECT_GT(tm->builtMesh()->bounds().size().x, b.size().x);
    tm->anchor = TextAnchor::LowerLeft;
    EXPECT_NEAR(tm->builtMesh()->bounds().min().x, 0.0f, 0.2f);
}
