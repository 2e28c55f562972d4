#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class Selectable;

// Routes the mouse and touches to the topmost interface target: enter/exit, down, up, click, begin
// drag, drag, end drag and scroll, each to the first object from the target upwards that handles
// it. Keeps the selected object (pressing a selectable widget selects it; pressing elsewhere
// clears the selection). Each frame it reads the pointers from Input; tests and tools feed it
// directly with ProcessPointer.
//
// Keys and pads drive the selection on the top-most navigable canvas that holds a usable widget:
// arrows, d-pad and left stick move it (once at once, then repeating while held, in unscaled time),
// Return, keypad Enter and pad A submit it. The first move or submit with nothing usable selected
// there only selects the canvas's firstSelected (or its first widget).
class EventSystem : public EngineSystem {
public:
    static constexpr int kMousePointerId = -1;

    int order() const override { return 10; }  // after input is polled
    void BeginFrame() override;
    void OnSceneUnloading(Scene& scene) override;

    // One sample of a pointer: where it is and whether it is pressed. A pointer goes down, moves
    // and comes up through successive samples.
    void ProcessPointer(int pointerId, Vector2 screenPosition, bool down);
    // The pointer is gone (a lifted finger): leaves whatever it was over.
    void ForgetPointer(int pointerId);
    void ProcessScroll(Vector2 screenPosition, Vector2 delta);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    // Whether a pointer (any, or the one with this id) is over an interface target: input code
    // asks this before treating a press as a game control.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    // Pixels a pointer must travel before a press becomes a drag.
    float pixelDragThreshold = 10.0f;
    // Reads Input each frame (switch off to drive it only by hand).
    bool readsInput = true;
    // Arrows, d-pad and stick move the selection; Return / pad A submit it.
    bool navigationEnabled = true;
    // Whether the last input that reached the interface was a key or pad move or submit.
    bool lastInputWasNavigation() const { return lastInputWasNavigation_; }
    // Seconds a held move waits before it repeats, then between repeats.
    float repeatDelay = 0.4f;
    float repeatRate = 0.12f;
    // The top-most navigable canvas holding an active, interactable selectable; null when none
    // (keys and pads are then the game's alone).
    Canvas* navigationCanvas() const;
    // One move or submit as a key or pad gives it (BeginFrame calls them; tools may too).
    void Navigate(MoveDirection direction);
    void Submit();

    static EventSystem* current();

private:
    bool lastInputWasNavigation_ = false;
    int heldMove_ = -1;
    double nextRepeat_ = 0.0;
    void ReadNavigation();
    // The selected widget when it is usable and on that canvas, else null.
    Selectable* SelectedOn(const Canvas& canvas) const;
    void SelectFirst(Canvas& canvas);
    struct Pointer {
        int id = 0;
        bool down = false;
        bool seen = false;
        bool placed = false;     // has had a position
        bool fromInput = false;  // sampled from Input (not by hand), so Input decides its end
        PointerEventData data;
        Ref<GameObject> enter, press, drag;
    };
    Pointer& PointerFor(int id);
    void Sample(int pointerId, Vector2 position, bool down);
    void Forget(int pointerId);
    GameObject* TopTarget(Vector2 p);
    void UpdateHover(Pointer& ptr, GameObject* hit);
    void Press(Pointer& ptr, GameObject* hit);
    void Move(Pointer& ptr);
    void Release(Pointer& ptr, GameObject* hit);

    std::vector<Pointer> pointers_;
    std::vector<Graphic*> hits_;
    Ref<GameObject> selected_;
};

}  // namespace eng
