#pragma once
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace eng {

class Object;
class Transform;

// Tween helpers of the current engine. Each tween starts from the value current when it starts (after
// its delay), uses out-quad unless told otherwise and runs on game time unless SetUnscaled.
class Tweens {
public:
    // A value reached through a getter and setter; target (may be null) ties the tween's life to an object.
    static Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
    static Tween To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                    Vector2 to, float duration);
    static Tween To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                    Vector3 to, float duration);
    static Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                    float duration);

    static Tween MoveTo(Transform& t, Vector3 position, float duration);
    static Tween LocalMoveTo(Transform& t, Vector3 localPosition, float duration);
    static Tween LocalMoveYTo(Transform& t, float localY, float duration);  // local height only
    static Tween ScaleTo(Transform& t, float uniformScale, float duration);
    static Tween ScaleTo(Transform& t, Vector3 localScale, float duration);
    static Tween RotateTo(Transform& t, Quaternion rotation, float duration);  // world rotation, shortest way
    static Tween RotateTo(Transform& t, Vector3 eulerAngles, float duration);
    // Turns to face a fixed world point, the facing taken when the tween starts.
    static Tween LookAt(Transform& t, Vector3 point, float duration);

    // Stops the target's tweens without completing them (a Transform's and its object's alike).
    static int Kill(Object& target, bool complete = false);
    static void KillAll();
    static bool IsTweening(Object& target);
};

}  // namespace eng
