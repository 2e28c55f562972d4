/*
 * Turns pointer samples and held keys into calls on interface handlers. BeginFrame feeds touches
 * and the mouse through Sample, which updates hover and then picks Press, Move or Release by
 * comparing the new button state with the stored one; Forget ends a pointer and erases its entry.
 * Navigation is read last and acts on the selection, which presses also change. Handlers can run
 * arbitrary code, including code that destroys targets or adds pointers, so targets are kept as
 * Refs and read again between steps.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

constexpr float kStickMove = 0.5f;  // stick deflection that counts as a move

// The first usable selectable under go in hierarchy order.
Selectable* FirstUsable(GameObject& go) {
    // An inactive object rules out its whole branch, while an active but unusable selectable still
    // has its children searched.
    if (!go.activeInHierarchy()) return nullptr;
    if (Selectable* s = go.GetComponent<Selectable>(); s && s->IsInteractable()) return s;
    for (Transform* child : go.transform().children())
        if (Selectable* s = FirstUsable(child->gameObject())) return s;
    return nullptr;
}

const Canvas* RootCanvasOf(const GameObject& go) {
    const Canvas* root = nullptr;
    // Each enabled canvas on the way up replaces the last, so the outermost one wins; the result
    // is null outside any enabled canvas.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

}  // namespace

EventSystem* EventSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->GetSystem<EventSystem>() : nullptr;
}

// Drops the targets without sending exit, up or end-drag events. The pointer entries stay, with
// their ids and last positions.
void EventSystem::OnSceneUnloading(Scene&) {
    for (Pointer& p : pointers_) {
        p.enter.Reset();
        p.press.Reset();
        p.drag.Reset();
        p.down = false;
        p.data.dragging = false;
    }
}

// Finds the entry for an id or creates it. The reference points into a vector, so adding or
// erasing pointers can invalidate it.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    Pointer& p = pointers_.emplace_back();
    p.id = id;
    p.data.pointerId = id;
    return p;
}

GameObject* EventSystem::TopTarget(Vector2 p) {
    Graphic* g = UISystem::Get().Raycast(p);
    return g ? &g->gameObject() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Stored before any handler runs, so handlers that ask for the selection see the new one, and
    // selecting the same object again from a handler returns at once.
    selected_ = go;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // The deselect handler may have chosen another selection; only announce ours if it stands.
    if (go && selected_.get() == go)
        ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const Pointer& p : pointers_)
        if (p.enter) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId) return static_cast<bool>(p.enter);
    return false;
}

// Pointer-exit goes to the old target and its ancestors that the new target does not share,
// pointer-enter to the new ones, like hovering from one nested element to another.
void EventSystem::UpdateHover(Pointer& ptr, GameObject* hit) {
    GameObject* old = ptr.enter.get();
    if (old == hit) return;
    ptr.data.pointerEnter = hit;
    // An object counts as its own ancestor here, so moving from a parent onto its child sends the
    // parent neither exit nor enter.
    auto isAncestorOf = [](GameObject* a, GameObject* b) {
        for (Transform* t = b ? &b->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == a) return true;
        return false;
    };
    // Going from A/B/C to A/B/D, C gets an exit and D an enter; both loops stop at B, so B and A
    // hear nothing.
    for (Transform* t = old ? &old->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = &t->gameObject();
        if (hit && isAncestorOf(go, hit)) break;
        ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(ptr.data); });
    }
    ptr.enter = hit;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = &t->gameObject();
        if (old && isAncestorOf(go, old)) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(ptr.data); });
        // An enter handler can leave the target empty, for example by destroying it; the remaining
        // ancestors are then skipped.
        if (!ptr.enter) break;
    }
}

void EventSystem::Press(Pointer& ptr, GameObject* hit) {
    PointerEventData& d = ptr.data;
    lastInputWasNavigation_ = false;
    d.pressPosition = d.position;
    d.delta = {};
    d.eligibleForClick = true;
    d.dragging = false;
    d.used = false;

    // Pressing something selectable selects it; pressing anything else clears the selection.
    SetSelectedGameObject(ExecuteEvents::GetHandler<ISelectHandler>(hit));
    // The select and deselect handlers have just run and may have destroyed the target.
    if (hit && hit->isDestroyed()) hit = nullptr;

    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // If nothing takes the pointer-down, the object that would take the click is remembered
    // instead. Release clicks only when the remembered object is also the click handler under the
    // release point.
    if (!press) press = ExecuteEvents::GetHandler<IPointerClickHandler>(hit);
    ptr.press = press;
    d.pointerPress = press;
    // Only a candidate so far: the drag begins in Move, once the pointer has travelled far enough.
    GameObject* drag = hit && !hit->isDestroyed() ? ExecuteEvents::GetHandler<IDragHandler>(hit) : nullptr;
    ptr.drag = drag;
    d.pointerDrag = drag;
}

void EventSystem::Move(Pointer& ptr) {
    PointerEventData& d = ptr.data;
    GameObject* drag = ptr.drag.get();
    if (!drag) return;
    // Compares squared lengths, which needs no square root. At the default threshold of 10, a move
    // of (6, 8) gives 100 against 100 and starts the drag.
    if (!d.dragging && (d.position - d.pressPosition).sqrMagnitude() >= pixelDragThreshold * pixelDragThreshold) {
        d.pointerDrag = drag;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Set after the begin handler, which therefore still sees dragging as false. The same
        // sample then goes on to send the first OnDrag.
        d.dragging = true;
        // A drag taken by something other than the pressed object cancels the press's click.
        if (GameObject* press = ptr.press.get(); press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            ptr.press.Reset();
            d.pointerPress = nullptr;
        }
    }
    // The begin and up handlers may have destroyed the dragged object, so it is read again.
    drag = ptr.drag.get();
    if (d.dragging && drag) {
        d.pointerDrag = drag;
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

// Sends up, then click, then end-drag. The dragging flag is cleared only after all three, so the
// up and click handlers can tell that a drag was under way.
void EventSystem::Release(Pointer& ptr, GameObject* hit) {
    PointerEventData& d = ptr.data;
    GameObject* press = ptr.press.get();
    d.pointerPress = press;
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The up handler may have destroyed the pressed object, in which case no click follows.
    press = ptr.press.get();
    GameObject* clickHandler = hit && !hit->isDestroyed() ? ExecuteEvents::GetHandler<IPointerClickHandler>(hit) : nullptr;
    if (press && press == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        if (GameObject* drag = ptr.drag.get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.eligibleForClick = false;
    ptr.press.Reset();
    ptr.drag.Reset();
    d.pointerPress = d.pointerDrag = nullptr;
}

// Hits are tested against the current layout, so public entry points lay out first.
void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool down) {
    UISystem::Get().UpdateLayout();
    Sample(pointerId, position, down);
}

void EventSystem::ForgetPointer(int pointerId) {
    UISystem::Get().UpdateLayout();
    Forget(pointerId);
}

void EventSystem::Sample(int pointerId, Vector2 position, bool down) {
    Pointer& ptr = PointerFor(pointerId);
    const int id = ptr.id;
    ptr.seen = true;
    // A pointer's first sample has no earlier position to measure from, so its delta is zero.
    ptr.data.delta = ptr.placed ? position - ptr.data.position : Vector2();
    ptr.data.position = position;
    ptr.placed = true;
    GameObject* hit = TopTarget(position);
    UpdateHover(ptr, hit);
    // Handlers may add pointers, so look the entry up again after each step.
    Pointer* p = &PointerFor(id);
    // The stored state makes edges out of levels: samples up, down, down, up give hover only,
    // Press, Move, Release. It is updated before the handlers run, so a nested sample sees the new
    // state.
    if (down && !p->down) {
        p->down = true;
        Press(*p, hit);
    } else if (down && p->down) {
        Move(*p);
    } else if (!down && p->down) {
        p->down = false;
        // Hit-tests again instead of using the earlier result, since hover handlers have run in
        // between.
        Release(*p, TopTarget(position));
    }
}

// Ends a pointer in order: release if it is down, exit from everything it hovers, then erase. The
// entry is searched for again after each step because handlers may change the vector, which
// invalidates iterators.
void EventSystem::Forget(int pointerId) {
    auto find = [&] {
        return std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointerId; });
    };
    auto it = find();
    if (it == pointers_.end()) return;
    if (it->down) {
        it->down = false;
        Release(*it, TopTarget(it->data.position));
    }
    if (it = find(); it == pointers_.end()) return;
    UpdateHover(*it, nullptr);
    if (it = find(); it != pointers_.end()) pointers_.erase(it);
}

void EventSystem::ProcessScroll(Vector2 position, Vector2 delta) {
    GameObject* hit = TopTarget(position);
    // A separate event object keeps scrolling from disturbing the mouse pointer's press and drag
    // state.
    PointerEventData d;
    d.pointerId = kMousePointerId;
    d.position = position;
    d.scrollDelta = delta;
    d.pointerEnter = hit;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::BeginFrame() {
    // Without an input system there is nothing to read (and asking Input would make one mid-frame).
    if (!readsInput || !InputSystem::find()) return;
    // Sample sets this mark again; pointers from Input that remain unmarked at the end of the
    // frame are forgotten.
    for (Pointer& p : pointers_) p.seen = false;
    // While the left button is down, Input also reports the mouse as touch 0 (for game code reading
    // touches). Here it stays the mouse: one pointer that keeps its hover through the press.
    const bool mouseIsTouch = Input::touchesFromMouse();
    const int touches = mouseIsTouch ? 0 : Input::touchCount();
    const bool mouse = mouseIsTouch || Input::mousePresent();
    bool laidOut = false;
    // Lays out at most once per frame here, and not at all when there is no pointer to handle.
    auto layoutOnce = [&] {
        if (!laidOut) UISystem::Get().UpdateLayout();
        laidOut = true;
    };
    for (int i = 0; i < touches; ++i) {
        const Touch t = Input::GetTouch(i);
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        layoutOnce();
        Sample(t.fingerId, t.position, !ended);
        PointerFor(t.fingerId).fromInput = true;
        // The sample above already released the finger, so this sends the exit events and erases
        // the entry.
        if (ended) Forget(t.fingerId);
    }
    if (mouse) {
        layoutOnce();
        const Vector3 m = Input::mousePosition();
        const Vector2 at{m.x, m.y};
        const bool held = Input::GetMouseButton(0);
        // Pressed and released between two frames (a quick tap on a slow frame): still a click.
        if (Input::GetMouseButtonDown(0) && !held) Sample(kMousePointerId, at, true);
        // After a quick tap this second sample is the release that completes the click.
        Sample(kMousePointerId, at, held);
        PointerFor(kMousePointerId).fromInput = true;
        const Vector2 scroll = Input::mouseScrollDelta();
        if (scroll.x != 0.0f || scroll.y != 0.0f) ProcessScroll(at, scroll);
    }
    // Fingers that vanished without an Ended phase are let go; so is a mouse that left.
    for (size_t i = 0; i < pointers_.size();) {
        // Pointers fed by hand have fromInput false and stay until ForgetPointer is called.
        if (pointers_[i].fromInput && !pointers_[i].seen) {
            layoutOnce();
            Forget(pointers_[i].id);
            // Erasing moves the next pointer into slot i, so the index must not advance.
            continue;
        }
        ++i;
    }
    if (navigationEnabled) ReadNavigation();
}

void EventSystem::ReadNavigation() {
    const InputSystem* in = InputSystem::find();
    if (!in) return;
    auto held = [&](KeyCode key, int padButton) { return in->key(key) || in->key(JoystickButton(0, padButton)); };
    // MoveDirection starts at 0, so -1 is free to mean that no direction is held.
    int move = -1;
    if (held(KeyCode::UpArrow, 11))
        move = static_cast<int>(MoveDirection::Up);
    else if (held(KeyCode::DownArrow, 12))
        move = static_cast<int>(MoveDirection::Down);
    else if (held(KeyCode::LeftArrow, 13))
        move = static_cast<int>(MoveDirection::Left);
    else if (held(KeyCode::RightArrow, 14))
        move = static_cast<int>(MoveDirection::Right);
    else {
        const float x = in->padAxis(0, GamepadAxis::LeftX), y = in->padAxis(0, GamepadAxis::LeftY);
        // The larger axis decides, and a tie goes to the vertical one: (0.6, 0.3) is Right, (0.6,
        // 0.6) is Up. The stick counts only when no key or pad button gives a direction.
        if (std::max(std::fabs(x), std::fabs(y)) > kStickMove) {
            if (std::fabs(x) > std::fabs(y))
                move = static_cast<int>(x > 0 ? MoveDirection::Right : MoveDirection::Left);
            else
                move = static_cast<int>(y > 0 ? MoveDirection::Up : MoveDirection::Down);
        }
    }
    const double now = Time::realtimeAsDouble();  // unscaled: menus move while the game is paused
    constexpr double kSlack = 1e-4;  // frame times add up in floating point
    if (move < 0) {
        heldMove_ = -1;
    } else if (move != heldMove_) {
        // A new direction acts at once and restarts the delay. With the default timings, a held
        // key moves at about 0, 0.4, 0.52 and 0.64 seconds.
        heldMove_ = move;
        nextRepeat_ = now + repeatDelay;
        Navigate(static_cast<MoveDirection>(move));
    } else if (now + kSlack >= nextRepeat_) {
        nextRepeat_ = now + repeatRate;
        Navigate(static_cast<MoveDirection>(move));
    }
    // Read after the move, so a submit in the same frame goes to the newly selected widget.
    if (in->keyDown(KeyCode::Return) || in->keyDown(KeyCode::KeypadEnter) || in->keyDown(JoystickButton(0, 0)))
        Submit();
}

Canvas* EventSystem::navigationCanvas() const {
    Canvas* best = nullptr;
    for (Canvas* c : UISystem::Get().canvases()) {
        if (!c->navigable || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // On equal sorting orders the canvas listed first wins. Testing the order first also
        // avoids searching canvases that could not win.
        if (best && c->sortingOrder <= best->sortingOrder) continue;
        // A canvas without a usable widget is passed over, so an overlay of plain graphics doesn't
        // take the keys from a menu below it.
        if (FirstUsable(c->gameObject())) best = c;
    }
    return best;
}

Selectable* EventSystem::SelectedOn(const Canvas& canvas) const {
    GameObject* go = selected_.get();
    Selectable* s = go ? go->GetComponent<Selectable>() : nullptr;
    // A selection left on a lower canvas counts as none, so the next move or submit picks a widget
    // on the top canvas.
    if (!s || !s->IsInteractable() || RootCanvasOf(*go) != &canvas) return nullptr;
    return s;
}

void EventSystem::SelectFirst(Canvas& canvas) {
    Selectable* first = nullptr;
    // The preferred object counts only if it is active, usable and on this canvas; otherwise the
    // first usable widget in hierarchy order is taken.
    if (GameObject* go = canvas.firstSelected.get(); go && go->activeInHierarchy() && RootCanvasOf(*go) == &canvas)
        if (Selectable* s = go->GetComponent<Selectable>(); s && s->IsInteractable()) first = s;
    if (!first) first = FirstUsable(canvas.gameObject());
    if (first) SetSelectedGameObject(&first->gameObject());
}

void EventSystem::Navigate(MoveDirection direction) {
    UISystem::Get().UpdateLayout();
    Canvas* top = navigationCanvas();
    if (!top) return;
    // Set only once a canvas is there to take the input; the next pointer press clears it.
    lastInputWasNavigation_ = true;
    Selectable* s = SelectedOn(*top);
    if (!s) {
        SelectFirst(*top);
        return;
    }
    // A widget that captures keys keeps its selection, and one whose OnMove returns true has used
    // the move itself.
    if (s->capturesKeys() || s->OnMove(direction)) return;
    Selectable* next = nullptr;
    switch (direction) {
        case MoveDirection::Up: next = s->FindSelectableOnUp(); break;
        case MoveDirection::Down: next = s->FindSelectableOnDown(); break;
        case MoveDirection::Left: next = s->FindSelectableOnLeft(); break;
        case MoveDirection::Right: next = s->FindSelectableOnRight(); break;
    }
    // With no neighbour in that direction the selection stays where it is.
    if (next) SetSelectedGameObject(&next->gameObject());
}

void EventSystem::Submit() {
    Canvas* top = navigationCanvas();
    if (!top) return;
    lastInputWasNavigation_ = true;
    Selectable* s = SelectedOn(*top);
    if (!s) {
        // This submit only selects, so a widget is never activated before it has been selected.
        SelectFirst(*top);
        return;
    }
    if (s->capturesKeys()) return;
    ExecuteEvents::Execute<ISubmitHandler>(&s->gameObject(), [](ISubmitHandler& h) { h.OnSubmit(); });
}

}  // namespace eng
