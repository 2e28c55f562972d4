#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace eng {
class GameObject;
}

namespace game {

// The garage's drag pad: while a finger drags on it, the garage's orbit camera holds still and the
// target object slides along its own axes with the drag.
class TouchPadManager : public eng::Behaviour,
                        public eng::IBeginDragHandler,
                        public eng::IDragHandler,
                        public eng::IEndDragHandler {
public:
    // What the pad needs of the garage's orbit camera, which implements it.
    class OrbitCamera {
    public:
        virtual ~OrbitCamera() = default;
        virtual void SetOrbiting(bool on) = 0;
        // Stops its swing (velocities in x and y to 0) and resets its values.
        virtual void StopAndReset() = 0;
    };

    eng::Ref<eng::GameObject> targetObject;
    bool horizontal = false;  // the drag's x moves the target
    bool vertical = false;    // the drag's y moves the target
    bool toMove = false;
    bool movementY = false;  // along the target's own y
    bool movementZ = false;  // along the target's own z
    float speed = 0.1f;      // target units per pixel of drag
    eng::Vector2 currentMousePosition;
    eng::Vector2 lastMousePosition;
    eng::Vector2 mouseDeltaPosition;
    eng::Vector2 startPoint;
    eng::Vector2 track;
    bool isDragging = false;
    bool istouchpadactive = false;
    // A component implementing OrbitCamera (the garage's); none outside the garage.
    eng::Ref<eng::Component> orbitCamera;

    void Start() override;
    void FixedUpdate() override;

    void ResetMousePosition();
    void TouchpadActivate();
    void TouchpadDeactivate();

    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

private:
    OrbitCamera* Orbit() const;
    // The first finger, or the mouse on a desktop.
    static eng::Vector2 PointerPosition();
};

}  // namespace game
