#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class Texture;

// The interface's vertices for one frame, in screen pixels, cut into batches wherever the sprite
// texture or the clip rectangle changes. Graphics add shapes in their local units; the current
// transform takes them to the screen. Storage is kept from frame to frame.
class UIGeometry {
public:
    void Clear();
    // Local-to-screen transform (2-D part of the element's world matrix) for the shapes that follow.
    void SetTransform(const Matrix4x4& localToScreen);
    // Sprite texture (null: plain colour) and clip for the shapes that follow.
    void SetSprite(const Texture* sprite);
    void SetClip(bool clip, const Rect& clipRect);
    // A screen-space shift and colour applied to what follows (drop shadows).
    void SetEffect(Vector2 offset, const Color32* colorOverride);

    // Adds a vertex in local units; returns its index.
    uint32_t AddVertex(Vector2 local, Vector2 uv, Color32 color, float mode = 0.0f);
    // Adds a vertex already in screen pixels.
    uint32_t AddScreenVertex(Vector2 screen, Vector2 uv, Color32 color, float mode);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(Vector2 bl, Vector2 tr, Vector2 uvBl, Vector2 uvTr, Color32 color, float mode = 0.0f);
    Vector2 ToScreen(Vector2 local) const { return {a_ * local.x + b_ * local.y + tx_, c_ * local.x + d_ * local.y + ty_}; }
    // True when the transform only scales and moves (no rotation), so text can snap to pixels.
    bool axisAligned() const { return b_ == 0.0f && c_ == 0.0f; }
    float scaleX() const { return a_; }
    float scaleY() const { return d_; }

    std::span<const UIVertex> vertices() const { return vertices_; }
    std::span<const uint32_t> indices() const { return indices_; }
    std::span<const UIBatch> batches() const { return batches_; }

private:
    void EnsureBatch(bool usesSprite);
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UIBatch> batches_;
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, tx_ = 0, ty_ = 0;
    const Texture* sprite_ = nullptr;
    bool clip_ = false;
    Rect clipRect_;
    Vector2 effectOffset_;
    bool overrideColor_ = false;
    Color32 override_;
    bool pendingSprite_ = false;  // text-only batches take whatever sprite the next shape needs
};

}  // namespace eng
