/*
 * Turns shapes given in local units into one vertex list, one index list and a run of batches. The
 * setters only record state: the transform and effect are read when a vertex is added, the sprite
 * and clip when a triangle is, so they must be set before the shape they concern. Batches are
 * consecutive index ranges, so shapes are kept in the order they were added, which is also their
 * drawing order.
 */
#include "engine/ui/UIGeometry.h"

namespace eng {

void UIGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    sprite_ = nullptr;
    clip_ = false;
    effectOffset_ = {};
    overrideColor_ = false;
    a_ = d_ = 1.0f;
    b_ = c_ = tx_ = ty_ = 0.0f;
}

void UIGeometry::SetTransform(const Matrix4x4& m) {
    a_ = m(0, 0);
    b_ = m(0, 1);
    tx_ = m(0, 3);
    c_ = m(1, 0);
    d_ = m(1, 1);
    ty_ = m(1, 3);
}

void UIGeometry::SetSprite(const Texture* sprite) { sprite_ = sprite; }

void UIGeometry::SetClip(bool clip, const Rect& clipRect) {
    clip_ = clip;
    clipRect_ = clipRect;
}

void UIGeometry::SetEffect(Vector2 offset, const Color32* colorOverride) {
    effectOffset_ = offset;
    overrideColor_ = colorOverride != nullptr;
    if (colorOverride) override_ = *colorOverride;
}

// Makes sure the last batch suits the next triangle. Text fits a batch with any sprite, so text,
// sprite A, text, sprite A share one batch, and sprite B then opens a second.
void UIGeometry::EnsureBatch(bool usesSprite) {
    if (!batches_.empty()) {
        UIBatch& last = batches_.back();
        const bool sameClip = last.clip == clip_ && (!clip_ || last.clipRect == clipRect_);
        if (sameClip) {
            if (!usesSprite) return;
            if (last.sprite == sprite_ && !pendingSprite_) return;
            if (pendingSprite_) {  // the batch so far holds only text: adopt this sprite
                last.sprite = sprite_;
                pendingSprite_ = false;
                return;
            }
        }
    }
    UIBatch b;
    b.indexStart = static_cast<uint32_t>(indices_.size());
    b.sprite = sprite_;
    b.clip = clip_;
    b.clipRect = clipRect_;
    batches_.push_back(b);
    pendingSprite_ = !usesSprite;
}

uint32_t UIGeometry::AddScreenVertex(Vector2 screen, Vector2 uv, Color32 color, float mode) {
    UIVertex& v = vertices_.emplace_back();
    v.position = screen + effectOffset_;
    v.uv = uv;
    // The override replaces the colour but is scaled by the shape's own alpha: 115 over a vertex
    // alpha of 128 gives 57.
    v.color = overrideColor_ ? Color32(override_.r, override_.g, override_.b,
                                       static_cast<uint8_t>(override_.a * color.a / 255))
                             : color;
    v.mode = mode;
    return static_cast<uint32_t>(vertices_.size() - 1);
}

uint32_t UIGeometry::AddVertex(Vector2 local, Vector2 uv, Color32 color, float mode) {
    return AddScreenVertex(ToScreen(local), uv, color, mode);
}

void UIGeometry::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // The first corner's mode speaks for the whole triangle; below 0.5 it needs the sprite.
    const float mode = vertices_[a].mode;
    // Must come before the indices are pushed, because a new batch takes the current index count
    // as its start.
    EnsureBatch(mode < 0.5f);
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    batches_.back().indexCount += 3;
}

void UIGeometry::AddQuad(Vector2 bl, Vector2 tr, Vector2 uvBl, Vector2 uvTr, Color32 color, float mode) {
    const uint32_t i0 = AddVertex(bl, uvBl, color, mode);
    const uint32_t i1 = AddVertex({bl.x, tr.y}, {uvBl.x, uvTr.y}, color, mode);
    const uint32_t i2 = AddVertex(tr, uvTr, color, mode);
    const uint32_t i3 = AddVertex({tr.x, bl.y}, {uvTr.x, uvBl.y}, color, mode);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

}  // namespace eng
