/*
 * Holds an element's colour and a tint that fades over time. The tint is worked out from the clock
 * whenever it is asked for, so no per-frame update is needed.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Both ends of the fade take the source's present tint, so a copy made in mid-fade stays at that
// tint.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other), raycastTarget(other.raycastTarget), color_(other.color_), tintFrom_(other.tint()),
      tintTo_(other.tint()) {}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::CrossFadeColor(Color target, float duration) {
    // Asking again for the same target must not restart a running fade.
    if (target == tintTo_) return;
    // Read before tintTo_ changes, so a fade interrupted halfway goes on from the tint now shown.
    tintFrom_ = tint();
    tintTo_ = target;
    fadeStart_ = Time::unscaledTime();
    fadeDuration_ = duration > 0.0f ? duration : 0.0f;
}

Color Graphic::tint() const {
    if (fadeDuration_ <= 0.0f) return tintTo_;
    const float t = Mathf::Clamp01((Time::unscaledTime() - fadeStart_) / fadeDuration_);
    return Color::Lerp(tintFrom_, tintTo_, t);
}

Color32 Graphic::DrawColor(const UIDrawContext& ctx) const {
    Color c = color_ * tint();
    c.a *= ctx.alpha;
    return Color(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)).ToColor32();
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace eng
