#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace eng {

class RectTransform;

// The root of a screen-space interface, drawn over every camera. Its content is laid out in
// canvas units on a reference resolution (1920 x 1080) that is scaled to the screen: the scale
// blends the width and height ratios (matchWidthOrHeight 0 = width only, 1 = height only).
// Canvases with a higher sortingOrder draw on top and get pointer events first.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    bool scaleWithScreenSize = true;
    float constantScaleFactor = 1.0f;  // used when not scaling with the screen
    // Keys and pads move the selection among this canvas's widgets (off: the keys stay the game's).
    bool navigable = false;
    // Selected by the first key or pad input when nothing is.
    Ref<GameObject> firstSelected;

    // Screen pixels per canvas unit, as of the last layout.
    float scaleFactor() const { return scale_; }
    RectTransform* rectTransform() const;
    // False for a canvas inside another canvas: it is laid out and drawn as part of its parent.
    bool isRootCanvas() const;
    // Places the canvas over a screen of this size (the layout pass calls it).
    void FitScreen(int width, int height);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scale_ = 1.0f;
};

}  // namespace eng
