/*
 * Registers a canvas with the UI system while it is enabled in a scene that runs hooks, and fits
 * its rectangle to the screen by turning the pixel size into one scale and a size in canvas units.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (gameObject().scene() && gameObject().scene()->runsHooks()) Engine::current().GetSystem<UISystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = Engine::current().FindSystem<UISystem>()) ui->RemoveCanvas(this);
}

void Canvas::FitScreen(int width, int height) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // A zero-sized screen counts as 1 x 1, which keeps the logarithms finite and the scale above
    // zero.
    const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    if (scaleWithScreenSize && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
        // Ratios blend as logarithms so that doubling and halving cancel out: 3840 x 540 on a 1920
        // x 1080 reference gives 1 and -1, which at match 0.5 is a scale of 1, where averaging 2
        // and 0.5 would give 1.25.
        const float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
        scale_ = std::exp2(Mathf::Lerp(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
    } else {
        scale_ = constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    }
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {};
    rt->sizeDelta = {w / scale_, h / scale_};
    Transform& t = transform();
    const Vector3 pos(w * 0.5f, h * 0.5f, 0.0f);
    if (t.localPosition() != pos) t.SetLocalPosition(pos);
    const Vector3 s(scale_, scale_, 1.0f);
    if (t.localScale() != s) t.SetLocalScale(s);
    rt->SetRootRect(rt->sizeDelta);
}

}  // namespace eng
