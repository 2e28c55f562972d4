#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace eng {

class RectTransform;
class UIGeometry;

// What the drawing pass knows about the element being drawn.
struct UIDrawContext {
    float alpha = 1.0f;        // product of the CanvasGroups above
    float canvasScale = 1.0f;  // screen pixels per canvas unit
};

// Base of drawn interface elements (Image, Text). Its colour is multiplied by a tint that
// selectable widgets cross-fade between their states. A raycast target catches pointer events;
// one that is not lets them through to what lies below.
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Fades the tint to target over duration seconds (0: at once) of unscaled time.
    void CrossFadeColor(Color target, float duration);
    Color tint() const;
    // The colour drawn this frame: colour x tint x the groups' alpha.
    Color32 DrawColor(const UIDrawContext& ctx) const;

    // Adds this element's shapes (in its local units) to the frame's geometry.
    virtual void Populate(UIGeometry& geometry, const UIDrawContext& ctx) = 0;
    // Whether a screen point hits this element (its rectangle by default).
    virtual bool HitTest(Vector2 screenPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic& other);
    void Awake() override;

    Color color_ = Color::white();

private:
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    float fadeStart_ = 0.0f;
    float fadeDuration_ = 0.0f;
};

}  // namespace eng
