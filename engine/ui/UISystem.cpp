/*
 * Places, draws and hit-tests the interface by walking each active root canvas depth first. Render
 * lays out first, then sorts the canvases and walks them again to fill geometry_, which goes to
 * the RenderSystem in one call. Alpha, clip and raycast blocking are passed down by value, so a
 * change made by one object reaches its descendants but not its siblings. Hit-testing uses the
 * same canvas and child order as drawing, which is why the last hit found is the topmost.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace eng {

// The components of one object the passes care about, found in one walk over its list.
struct UISystem::NodeParts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Shadow* shadow = nullptr;
    Graphic* graphics[4] = {};
    int graphicCount = 0;

    // Disabled components count as absent. Graphics beyond the fourth enabled one are neither
    // drawn nor hit, and of several enabled groups, masks or shadows the last one wins.
    explicit NodeParts(const GameObject& go) {
        for (Component* c : go.components()) {
            if (!rect)
                if (auto* r = dynamic_cast<RectTransform*>(c)) {
                    rect = r;
                    continue;
                }
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                if (graphicCount < 4 && g->enabled()) graphics[graphicCount++] = g;
                continue;
            }
            if (auto* cg = dynamic_cast<CanvasGroup*>(c)) {
                if (cg->enabled()) group = cg;
            } else if (auto* m = dynamic_cast<RectMask*>(c)) {
                if (m->enabled()) mask = m;
            } else if (auto* s = dynamic_cast<Shadow*>(c)) {
                if (s->enabled()) shadow = s;
            }
        }
    }
};

UISystem& UISystem::Get() { return Engine::current().GetSystem<UISystem>(); }

void UISystem::AddCanvas(Canvas* c) {
    // A canvas added twice is kept once, so it is not drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UISystem::RemoveCanvas(Canvas* c) {
    auto it = std::find(canvases_.begin(), canvases_.end(), c);
    if (it != canvases_.end()) canvases_.erase(it);
}

void UISystem::SortCanvases() {
    // Sorts a copy, because the order of canvases_ is itself the tie-breaker and must stay the
    // order of registration.
    sorted_.assign(canvases_.begin(), canvases_.end());
    // Stable by registration: equal sorting orders keep the order they were enabled in.
    std::sort(sorted_.begin(), sorted_.end(), [this](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return std::find(canvases_.begin(), canvases_.end(), a) < std::find(canvases_.begin(), canvases_.end(), b);
    });
}

void UISystem::LayoutNode(GameObject& go, RectTransform& rt) {
    // Controllers run before the children are placed, since ApplyLayout below works from what they
    // set. The size is read again on each pass, so the loop survives components being added by a
    // call.
    for (size_t i = 0; i < go.components().size(); ++i)
        if (auto* lc = dynamic_cast<ILayoutController*>(go.components()[i])) {
            auto* b = dynamic_cast<Behaviour*>(go.components()[i]);
            // A controller that is not a Behaviour has no enabled state and runs unconditionally.
            if (!b || b->isActiveAndEnabled()) lc->LayoutChildren();
        }
    for (Transform* child : go.transform().children()) {
        GameObject& cg = child->gameObject();
        if (!cg.activeSelf() || cg.isDestroyed()) continue;
        RectTransform* crt = cg.GetComponent<RectTransform>();
        // An object without a RectTransform ends the walk, so its whole subtree is left out of
        // layout.
        if (!crt) continue;
        // A child settles its own size before it is placed in the parent's rectangle, and only
        // then are its own children laid out against the result.
        for (size_t i = 0; i < cg.components().size(); ++i)
            if (auto* lc = dynamic_cast<ILayoutController*>(cg.components()[i])) lc->FitSize();
        crt->ApplyLayout(rt.rect());
        LayoutNode(cg, *crt);
    }
}

void UISystem::UpdateLayout() {
    Engine* e = Engine::currentOrNull();
    const RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
    // Without an engine or renderer the default screen size stands in, so layout can still run.
    const int w = rs ? rs->screenWidth() : RenderSystem::kDefaultWidth;
    const int h = rs ? rs->screenHeight() : RenderSystem::kDefaultHeight;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        c->FitScreen(w, h);
        if (RectTransform* rt = c->rectTransform()) LayoutNode(c->gameObject(), *rt);
    }
    // Counts layout passes, whether or not anything moved.
    ++layoutStamp_;
}

void UISystem::DrawNode(GameObject& go, float alpha, bool clip, Rect clipRect, float scale) {
    const NodeParts parts(go);
    if (!parts.rect) return;
    // Group alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25, or at 0.5 if the inner
    // group ignores its parents.
    if (parts.group) alpha = parts.group->ignoreParentGroups ? parts.group->alpha : alpha * parts.group->alpha;
    if (alpha <= 0.0f) return;
    if (parts.mask) {
        const Rect r = parts.rect->screenRect();
        // Nested masks clip to their overlap: x from 0 to 100 inside x from 60 to 200 leaves 60 to
        // 100. An empty overlap skips the subtree.
        clipRect = clip ? Rect::MinMaxRect(std::max(clipRect.xMin(), r.xMin()), std::max(clipRect.yMin(), r.yMin()),
                                           std::min(clipRect.xMax(), r.xMax()), std::min(clipRect.yMax(), r.yMax()))
                        : r;
        clip = true;
        if (clipRect.width <= 0.0f || clipRect.height <= 0.0f) return;
    }
    if (parts.graphicCount > 0) {
        // The object's own graphics go in before its children, so the children lie over them and
        // may then replace the transform and clip.
        geometry_.SetTransform(go.transform().localToWorldMatrix());
        geometry_.SetClip(clip, clipRect);
        const UIDrawContext ctx{alpha, scale};
        for (int i = 0; i < parts.graphicCount; ++i) {
            Graphic* g = parts.graphics[i];
            // The shadow is the same shape populated first with an offset and a flat colour, so it
            // lies underneath. The offset is multiplied by the canvas scale because effects shift
            // in screen pixels, and the effect is reset before the real shape.
            if (parts.shadow) {
                const Shadow& s = *parts.shadow;
                Color sc = s.effectColor;
                sc.a *= alpha;
                const Color32 c32 = sc.ToColor32();
                geometry_.SetEffect(s.effectDistance * scale, &c32);
                g->Populate(geometry_, ctx);
                geometry_.SetEffect({}, nullptr);
            }
            g->Populate(geometry_, ctx);
        }
    }
    for (Transform* child : go.transform().children()) {
        GameObject& cg = child->gameObject();
        if (cg.activeSelf() && !cg.isDestroyed()) DrawNode(cg, alpha, clip, clipRect, scale);
    }
}

void UISystem::Render() {
    UpdateLayout();
    SortCanvases();
    geometry_.Clear();
    for (Canvas* c : sorted_) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        DrawNode(c->gameObject(), 1.0f, false, Rect(), c->scaleFactor());
    }
    Font::FlushAtlas();
    if (auto* rs = Engine::current().FindSystem<RenderSystem>())
        rs->DrawScreenUI(geometry_.vertices(), geometry_.indices(), geometry_.batches(), Font::atlas().get());
}

// Collects hits in drawing order. A missed mask rules out the whole subtree, while a group that
// ignores its parents can turn blocking back on for its descendants.
void UISystem::CollectHits(GameObject& go, Vector2 p, bool clipOk, bool blocks) {
    const NodeParts parts(go);
    if (!parts.rect) return;
    if (parts.group) {
        blocks = parts.group->ignoreParentGroups ? parts.group->blocksRaycasts : blocks && parts.group->blocksRaycasts;
    }
    if (parts.mask && !parts.rect->ContainsScreenPoint(p)) clipOk = false;
    if (clipOk && blocks)
        for (int i = 0; i < parts.graphicCount; ++i)
            if (parts.graphics[i]->raycastTarget && parts.graphics[i]->HitTest(p)) hits_.push_back(parts.graphics[i]);
    for (Transform* child : go.transform().children()) {
        GameObject& cg = child->gameObject();
        if (cg.activeSelf() && !cg.isDestroyed()) CollectHits(cg, p, clipOk, blocks);
    }
}

// Does not run a layout first; UpdateLayout or Render must have placed the elements.
void UISystem::RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out) {
    SortCanvases();
    hits_.clear();
    for (Canvas* c : sorted_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) CollectHits(c->gameObject(), screenPoint, true, true);
    // Drawn last is on top.
    out.assign(hits_.rbegin(), hits_.rend());
}

// Same walk as RaycastAll, but takes the last hit directly instead of filling a reversed list.
Graphic* UISystem::Raycast(Vector2 screenPoint) {
    SortCanvases();
    hits_.clear();
    for (Canvas* c : sorted_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) CollectHits(c->gameObject(), screenPoint, true, true);
    return hits_.empty() ? nullptr : hits_.back();
}

}  // namespace eng
