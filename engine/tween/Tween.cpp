#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace eng {

// Handles are only used on the main thread while their engine lives; a handle kept past its
// engine is a programming error (asserted through the system pointer being current).
namespace {
TweenSystem::Data* Resolve(TweenSystem* s, uint32_t index, uint32_t generation) {
    if (!s || s != TweenSystem::find()) return nullptr;
    return s->Get(index, generation);
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (auto* d = Resolve(system_, index_, generation_)) d->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* d = Resolve(system_, index_, generation_)) d->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* d = Resolve(system_, index_, generation_)) {
        d->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* d = Resolve(system_, index_, generation_)) d->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* d = Resolve(system_, index_, generation_)) d->onComplete = std::move(fn);
    return *this;
}

bool Tween::isActive() const {
    return Resolve(system_, index_, generation_) != nullptr;
}

float Tween::elapsed() const {
    const auto* d = Resolve(system_, index_, generation_);
    return d ? static_cast<float>(d->elapsed) : 0.0f;
}

void Tween::Kill(bool complete) {
    if (Resolve(system_, index_, generation_)) system_->Finish(index_, complete);
}

}  // namespace eng
