/*
 * Builds tweens from getters, setters and Transform properties and hands them to the TweenSystem
 * as apply functions. The To overloads share ValueTween, while rotations add their own function
 * because they slerp. Each apply function stores its start value on its first run, after the
 * delay, and then blends from there to the target. Creating a tween uses current(), whereas the
 * kill and query calls use find() and do nothing when there is no system.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {

// These overloads let ValueTween pick the blend by type. They are unclamped because back and
// elastic curves leave the 0..1 range: from 10 to 20, a progress of 1.1 must give 21.
float LerpValue(float a, float b, float t) {
    return Mathf::LerpUnclamped(a, b, t);
}
Vector2 LerpValue(Vector2 a, Vector2 b, float t) {
    return Vector2::LerpUnclamped(a, b, t);
}
Vector3 LerpValue(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
Color LerpValue(Color a, Color b, float t) {
    return Color::LerpUnclamped(a, b, t);
}

// The end value is fixed at the call, but the start value is read on the first run, so a delayed
// tween picks up changes made while it waits. Later loops reuse that start value instead of
// reading again.
template <class T>
Tween ValueTween(Object* target, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    TweenSystem* sys = TweenSystem::current();
    if (!sys || !get || !set) {
        if (sys) Log::Warning("Tween without a getter or setter ignored");
        // An empty handle accepts chained settings and ignores them, so callers need no check.
        return Tween{};
    }
    T from{};
    return sys->Add(target, duration,
                    [get = std::move(get), set = std::move(set), from, to](float p, bool first) mutable {
                        if (first) from = get();
                        set(LerpValue(from, to, p));
                    });
}

}  // namespace

Tween Tweens::To(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
    return ValueTween<float>(target, std::move(get), std::move(set), to, duration);
}
Tween Tweens::To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                 float duration) {
    return ValueTween<Vector2>(target, std::move(get), std::move(set), to, duration);
}
Tween Tweens::To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                 float duration) {
    return ValueTween<Vector3>(target, std::move(get), std::move(set), to, duration);
}
Tween Tweens::To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                 float duration) {
    return ValueTween<Color>(target, std::move(get), std::move(set), to, duration);
}

// Transform helpers capture the raw pointer: the tween is tied to the Transform as its target, so it
// is dropped before the pointer could dangle.
Tween Tweens::MoveTo(Transform& t, Vector3 position, float duration) {
    Transform* tr = &t;
    return To(
        tr, [tr] { return tr->position(); }, [tr](Vector3 v) { tr->SetPosition(v); }, position, duration);
}

// Works relative to the parent, so the parent's own movement still carries the object along;
// MoveTo writes world positions instead.
Tween Tweens::LocalMoveTo(Transform& t, Vector3 localPosition, float duration) {
    Transform* tr = &t;
    return To(
        tr, [tr] { return tr->localPosition(); }, [tr](Vector3 v) { tr->SetLocalPosition(v); }, localPosition,
        duration);
}

Tween Tweens::LocalMoveYTo(Transform& t, float localY, float duration) {
    Transform* tr = &t;
    return To(
        tr, [tr] { return tr->localPosition().y; },
        [tr](float y) {
            // Reads the position afresh at each step and changes only y, so x and z stay free for
            // other code or another tween to move.
            Vector3 p = tr->localPosition();
            p.y = y;
            tr->SetLocalPosition(p);
        },
        localY, duration);
}

// Sets the same end value on all three axes but starts from the scale as it is: (1, 2, 1) to 3
// passes (2, 2.5, 2) at half progress.
Tween Tweens::ScaleTo(Transform& t, float uniformScale, float duration) {
    return ScaleTo(t, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}

Tween Tweens::ScaleTo(Transform& t, Vector3 localScale, float duration) {
    Transform* tr = &t;
    return To(
        tr, [tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->SetLocalScale(v); }, localScale,
        duration);
}

// Does not go through ValueTween, since a rotation is slerped between two quaternions rather than
// lerped.
Tween Tweens::RotateTo(Transform& t, Quaternion rotation, float duration) {
    TweenSystem* sys = TweenSystem::current();
    if (!sys) return Tween{};
    Transform* tr = &t;
    Quaternion from = Quaternion::identity();
    return sys->Add(tr, duration, [tr, from, rotation](float p, bool first) mutable {
        if (first) from = tr->rotation();
        tr->SetRotation(Quaternion::SlerpUnclamped(from, rotation, p));
    });
}

// Converted to one quaternion up front, so the turn follows a slerp to the final orientation and
// does not run through the separate angles; 360 degrees on an axis therefore does not give a full
// spin.
Tween Tweens::RotateTo(Transform& t, Vector3 eulerAngles, float duration) {
    return RotateTo(t, Quaternion::Euler(eulerAngles), duration);
}

Tween Tweens::LookAt(Transform& t, Vector3 point, float duration) {
    TweenSystem* sys = TweenSystem::current();
    if (!sys) return Tween{};
    Transform* tr = &t;
    Quaternion from = Quaternion::identity(), to = Quaternion::identity();
    return sys->Add(tr, duration, [tr, from, to, point](float p, bool first) mutable {
        // Direction and end rotation are worked out once, from where the Transform is when the
        // tween starts; moving it afterwards does not change the aim.
        if (first) {
            from = tr->rotation();
            Vector3 dir = point - tr->position();
            // The limit is on the squared length, so it applies within 1e-5 units of the point,
            // where there is no usable direction.
            to = dir.sqrMagnitude() > 1e-10f ? Quaternion::LookRotation(dir)
                                             : from;  // at the point: keep facing
        }
        tr->SetRotation(Quaternion::SlerpUnclamped(from, to, p));
    });
}

// Returns the number of tweens stopped, or 0 without a system. With complete, end values are
// applied and callbacks run before this returns.
int Tweens::Kill(Object& target, bool complete) {
    TweenSystem* sys = TweenSystem::find();
    return sys ? sys->Kill(target, complete) : 0;
}

void Tweens::KillAll() {
    if (TweenSystem* sys = TweenSystem::find()) sys->KillAll();
}

bool Tweens::IsTweening(Object& target) {
    TweenSystem* sys = TweenSystem::find();
    return sys && sys->IsTweening(target);
}

}  // namespace eng
