#pragma once
#include "engine/math/Vector2.h"

namespace eng {

class GameObject;

// One pointer (the mouse or a finger) as the handlers see it; positions in screen pixels from the
// bottom-left. Object pointers are valid for the duration of the handler call.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;          // movement since the last event of this pointer
    Vector2 pressPosition;  // where it went down
    Vector2 scrollDelta;
    GameObject* pointerEnter = nullptr;  // topmost target under the pointer
    GameObject* pointerPress = nullptr;  // what took the press
    GameObject* pointerDrag = nullptr;   // what takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    void Use() { used = true; }
};

}  // namespace eng
