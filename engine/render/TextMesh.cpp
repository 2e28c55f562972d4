/*
 * Draws text in the world by turning laid-out glyph quads into a mesh of its own. Setters and
 * public fields just change values; Rebuild compares them with the key of the last build and does
 * the work when the mesh, its bounds or its draw is asked for. Layout happens in pixels, then the
 * quads are shifted by the anchor and scaled to world units. The vertex lists are static and
 * shared by all instances, so rebuilds must not overlap.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {
// Made on first use and kept until the program ends, so the raw pointer put in a draw stays valid.
const std::shared_ptr<Material>& FontMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>("GUI/Text Shader", "Font Material");
        mat->SetMainTexture(Font::atlas());
        return mat;
    }();
    return m;
}
}  // namespace

TextMesh::TextMesh() : mesh_(std::make_shared<Mesh>("TextMesh")) {
    mesh_->MarkDynamic();
    castShadows = false;
    receiveShadows = false;
}

// The copy gets its own mesh, since sharing one would let either text overwrite the other. The
// build key is left at its defaults rather than copied, because the new mesh is still empty.
TextMesh::TextMesh(const TextMesh& other)
    : Renderer(other),
      fontSize(other.fontSize),
      characterSize(other.characterSize),
      anchor(other.anchor),
      alignment(other.alignment),
      lineSpacing(other.lineSpacing),
      offsetZ(other.offsetZ),
      font(other.font),
      text_(other.text_),
      color_(other.color_),
      mesh_(std::make_shared<Mesh>("TextMesh")) {
    mesh_->MarkDynamic();
}

void TextMesh::SetText(std::string_view text) {
    if (text_ != text) text_.assign(text);
}

void TextMesh::SetColor(Color c) { color_ = c; }

void TextMesh::Rebuild() {
    Font* f = font ? font.get() : Font::Bold().get();
    const Key& b = built_;
    // The atlas generation is part of the key because a rebuilt atlas can move glyphs, leaving the
    // stored UVs wrong although the text is unchanged.
    if (b.text == text_ && b.fontSize == fontSize && b.characterSize == characterSize && b.lineSpacing == lineSpacing &&
        b.offsetZ == offsetZ && b.anchor == anchor && b.alignment == alignment && b.color == color_ && b.font == f &&
        b.atlasGeneration == Font::atlasGeneration())
        return;

    TextSettings s;
    s.font = f;
    // Also keeps the division by pixelSize below away from zero.
    s.pixelSize = std::max(fontSize, 1);
    s.lineSpacing = lineSpacing;
    s.wrap = false;
    // Quads are scaled into world units afterwards, so whole-pixel positions would only make the
    // spacing uneven.
    s.snap = false;
    // Lay out in a zero-width box aligned by the paragraph alignment, then move by the anchor.
    static const TextAnchor byAlignment[] = {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight};
    s.alignment = byAlignment[static_cast<int>(alignment)];
    const Vector2 size = TextLayout::Measure(text_, s);
    // The second pass uses the measured size as its box, so shorter lines are aligned against the
    // widest one.
    s.box = size;
    TextLayout::Build(text_, s, quads_);

    const int a = static_cast<int>(anchor);
    // The anchor point within the text block, with y up: UpperLeft (0) gives (0, height),
    // MiddleCenter (4) gives half of both, LowerRight (8) gives (width, 0).
    const float ax = (a % 3) * 0.5f * size.x, ay = (2 - a / 3) * 0.5f * size.y;
    // One em is pixelSize pixels, so a larger fontSize sharpens the text without enlarging it.
    const float scale = characterSize / static_cast<float>(s.pixelSize);
    static std::vector<Vector3> v;
    static std::vector<Vector2> uv;
    static std::vector<Color32> colors;
    static std::vector<Vector3> normals;
    static std::vector<int> tris;
    v.clear();
    uv.clear();
    colors.clear();
    normals.clear();
    tris.clear();
    const Color32 c = color_.ToColor32();
    for (const GlyphQuad& q : quads_) {
        const int base = static_cast<int>(v.size());
        const float x0 = (q.x0 - ax) * scale, x1 = (q.x1 - ax) * scale;
        const float y0 = (q.y0 - ay) * scale, y1 = (q.y1 - ay) * scale;
        v.insert(v.end(), {{x0, y0, offsetZ}, {x0, y1, offsetZ}, {x1, y1, offsetZ}, {x1, y0, offsetZ}});
        uv.insert(uv.end(), {{q.u0, q.v0}, {q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}});
        colors.insert(colors.end(), {c, c, c, c});
        normals.insert(normals.end(), 4, Vector3::back());
        // Corners run bottom-left, top-left, top-right, bottom-right; the two triangles share the
        // first and third.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Indices are emptied first so that old ones never refer past the end of a shorter vertex
    // list.
    mesh_->SetTriangles({}, 0);
    mesh_->SetVertices(v);
    mesh_->SetUVs(uv);
    mesh_->SetColors(colors);
    mesh_->SetNormals(normals);
    mesh_->SetTriangles(tris, 0);
    built_.text = text_;
    built_.fontSize = fontSize;
    built_.characterSize = characterSize;
    built_.lineSpacing = lineSpacing;
    built_.offsetZ = offsetZ;
    built_.anchor = anchor;
    built_.alignment = alignment;
    built_.color = color_;
    built_.font = f;
    // Read after laying out: that may have rasterised glyphs into a rebuilt atlas.
    built_.atlasGeneration = Font::atlasGeneration();
}

const Mesh* TextMesh::builtMesh() {
    Rebuild();
    return mesh_.get();
}

Bounds TextMesh::bounds() const {
    // Brings the mesh up to date first, so the bounds match edits made since the last draw.
    const_cast<TextMesh*>(this)->Rebuild();
    return mesh_->bounds().Transformed(transform().localToWorldMatrix());
}

void TextMesh::CollectDraws(DrawList& out, const CameraView& view) {
    Rebuild();
    if (mesh_->triangleCount() == 0 || view.shadowPass) return;
    // Must follow Rebuild, which may have added glyphs to the atlas that this draw samples.
    Font::FlushAtlas();
    const auto& shared = sharedMaterial();
    const Material* m = shared ? shared.get() : FontMaterial().get();
    const Matrix4x4 model = transform().localToWorldMatrix();
    out.Add(mesh_.get(), 0, m, model, m->renderQueue(), false, Vector3::Distance(model.GetPosition(), view.position));
}

}  // namespace eng
