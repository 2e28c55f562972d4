#pragma once
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace eng {

class Graphic;
class Image;
class Slider;

// Tweens of interface widgets, tied to the widget: a destroyed widget drops its tweens silently.
// Like every tween they start from the value current when they start and ease out-quad by default.
class UiTweens {
public:
    // The alpha of an image's or a text's colour (its red, green and blue stay as they are).
    static Tween FadeTo(Graphic& graphic, float alpha, float duration);
    static Tween ColorTo(Graphic& graphic, Color color, float duration);
    // An image's fill amount (the image keeps it within 0..1).
    static Tween FillAmountTo(Image& image, float fillAmount, float duration);
    // A slider's value (the slider keeps it within its range).
    static Tween SliderValueTo(Slider& slider, float value, float duration);
};

}  // namespace eng
