#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace eng {

// The lambdas hold raw widget pointers: each tween's target is its widget, so the tween is dropped
// before a destroyed widget's memory goes.
Tween UiTweens::FadeTo(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::To(
        g, [g] { return g->color().a; },
        [g](float a) {
            Color c = g->color();
            c.a = a;
            g->SetColor(c);
        },
        alpha, duration);
}

Tween UiTweens::ColorTo(Graphic& graphic, Color color, float duration) {
    Graphic* g = &graphic;
    return Tweens::To(
        g, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, color, duration);
}

Tween UiTweens::FillAmountTo(Image& image, float fillAmount, float duration) {
    Image* i = &image;
    return Tweens::To(
        i, [i] { return i->fillAmount(); }, [i](float f) { i->SetFillAmount(f); }, fillAmount, duration);
}

Tween UiTweens::SliderValueTo(Slider& slider, float value, float duration) {
    Slider* s = &slider;
    // Through SetValue, so listeners of the slider hear each step as if the player dragged it.
    return Tweens::To(
        s, [s] { return s->value(); }, [s](float v) { s->SetValue(v); }, value, duration);
}

}  // namespace eng
