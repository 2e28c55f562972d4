#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIGeometry.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

// Lays out and draws every enabled canvas after the cameras of a frame, and answers which
// interface graphics lie under a screen point. Layout and drawing walk the hierarchy in order;
// later siblings draw over earlier ones.
class UISystem : public EngineSystem {
public:
    int order() const override { return 110; }  // after the renderer's cameras
    void Render() override;

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Places every element for the current screen size.
    void UpdateLayout();
    uint64_t layoutStamp() const { return layoutStamp_; }
    // Graphics under the point, topmost first (raycast targets not blocked by a group or clipped).
    void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& hits);
    Graphic* Raycast(Vector2 screenPoint);
    // What the last frame drew.
    const UIGeometry& geometry() const { return geometry_; }

    static UISystem& Get();

private:
    struct NodeParts;
    void LayoutNode(GameObject& go, RectTransform& rt);
    void DrawNode(GameObject& go, float alpha, bool clip, Rect clipRect, float scale);
    void CollectHits(GameObject& go, Vector2 p, bool clipOk, bool blocks);
    void SortCanvases();

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Graphic*> hits_;
    UIGeometry geometry_;
    uint64_t layoutStamp_ = 0;
};

}  // namespace eng
