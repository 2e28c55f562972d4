#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"

namespace eng {

class TweenSystem;

enum class LoopType { Restart, Yoyo };

// A handle to a running tween, for chained settings: `Tweens::ScaleTo(t, 1.2f, 0.3f).SetEase(Ease::Linear)`.
// A handle to a finished or killed tween does nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count loops (-1 forever); Yoyo plays every other loop backwards. One loop is the default.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Real time instead of game time (runs while the game is paused with time scale 0).
    Tween& SetUnscaled(bool unscaled = true);
    // Called once, after the last loop. Not called when killed or when its target is destroyed.
    Tween& OnComplete(std::function<void()> fn);

    bool isActive() const;
    float elapsed() const;  // seconds since the delay ended, over all loops
    // Stops the tween where it is; with complete, jumps to the end value and calls OnComplete.
    void Kill(bool complete = false);

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    TweenSystem* system_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace eng
