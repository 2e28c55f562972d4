/*
 * Keeps tweens in a pool of reusable slots and advances them once per frame. Add fills a slot and
 * lists it by index and generation; BeforeLateUpdate calls Step for each listed tween, which
 * spends the delay, counts loops, eases the progress and hands it to the apply function. Ending a
 * tween goes through Release, which bumps the generation so that old handles and list entries stop
 * resolving. Setters and callbacks may add or kill tweens during the update, so the active list is
 * neither extended nor compacted until the loop is over.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

namespace {
// Frame times are floats: fifty 0.02 s frames must still finish a one-second tween on the fiftieth.
constexpr double kEndSlack = 1e-5;
}  // namespace

TweenSystem* TweenSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->GetSystem<TweenSystem>() : nullptr;
}

// May return null, which callers must check; handles compare their own system against this one
// before touching a slot.
TweenSystem* TweenSystem::find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->FindSystem<TweenSystem>() : nullptr;
}

Tween TweenSystem::Add(Object* target, float duration, Apply apply) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
    }
    Data& d = pool_[index];
    // The generation outlives the reset. Restarting it at 0 would let a handle from an earlier use
    // of the slot match the new tween.
    const uint32_t generation = d.generation;
    d = Data{};
    d.generation = generation;
    d.alive = true;
    d.hasTarget = target != nullptr;
    if (target) d.target = target->handle();
    // Zero, negative and NaN durations all become 0, the instant case.
    d.duration = duration > 0.0f ? duration : 0.0f;
    d.apply = std::move(apply);
    (updating_ ? added_ : active_).push_back({index, generation});
    if (d.duration <= 0.0f) {
        // Instant: the value is there now; completion follows at the next update.
        d.started = true;
        pool_[index].apply(1.0f, true);
    }
    return Tween(this, index, generation);
}

// Null for a slot that is out of range, released or reused: a handle with generation 0 fails once
// Release has moved the slot to 1. Look the tween up again after running a callback, since the
// address stays valid but may hold another tween.
TweenSystem::Data* TweenSystem::Get(uint32_t index, uint32_t generation) {
    if (index >= pool_.size()) return nullptr;
    Data& d = pool_[index];
    return d.alive && d.generation == generation ? &d : nullptr;
}

const TweenSystem::Data* TweenSystem::Get(uint32_t index, uint32_t generation) const {
    if (index >= pool_.size()) return nullptr;
    const Data& d = pool_[index];
    return d.alive && d.generation == generation ? &d : nullptr;
}

bool TweenSystem::TargetGone(const Data& d) const {
    if (!d.hasTarget) return false;
    Object* o = ObjectTable::Resolve(d.target);
    return !o || o->isDestroyed();
}

void TweenSystem::Release(uint32_t index) {
    Data& d = pool_[index];
    if (!d.alive) return;
    d.alive = false;
    ++d.generation;
    if (updating_) {
        // The function may be running right now (a setter that kills its own tween).
        trashApply_.push_back(std::move(d.apply));
        trashComplete_.push_back(std::move(d.onComplete));
    }
    d.apply = nullptr;
    d.onComplete = nullptr;
    free_.push_back(index);
}

// Checks only that the slot is alive, not whose it is, so the caller must have matched the
// generation first.
void TweenSystem::Finish(uint32_t index, bool complete) {
    if (index >= pool_.size() || !pool_[index].alive) return;
    Data& d = pool_[index];
    if (!complete || TargetGone(d)) {
        Release(index);
        return;
    }
    // Jump to the end of the last loop, then complete.
    const bool backwards = d.loopType == LoopType::Yoyo && d.loops > 0 && d.loops % 2 == 0;
    // A tween completed during its delay has not taken its start value yet, so the apply function
    // is still told that this is its first run.
    const bool first = !d.started;
    d.started = true;
    Apply apply = d.apply;  // a copy: this may run inside the tween's own setter
    // Callback and apply function are taken out before Release clears the slot; by the time they
    // run, the tween's handle is already inactive.
    std::function<void()> done = std::move(d.onComplete);
    Release(index);
    if (apply) apply(backwards ? 0.0f : 1.0f, first);
    if (done) done();
}

int TweenSystem::Kill(const Object& target, bool complete) {
    const GameObject* go = dynamic_cast<const GameObject*>(&target);
    // Matches are collected before any is finished, because completion callbacks may add tweens
    // and so grow the lists being walked.
    std::vector<uint32_t> victims;
    auto check = [&](const std::vector<Slot>& list) {
        for (const Slot& s : list) {
            const Data* d = Get(s.index, s.generation);
            if (!d || !d->hasTarget) continue;
            if (d->target == target.handle()) {
                victims.push_back(s.index);
            } else if (go) {
                // Killing an object stops the tweens of its components (its Transform, its images).
                const auto* c = dynamic_cast<const Component*>(ObjectTable::Resolve(d->target));
                if (c && &c->gameObject() == go) victims.push_back(s.index);
            }
        }
    };
    check(active_);
    check(added_);
    for (uint32_t v : victims) Finish(v, complete);
    return static_cast<int>(victims.size());
}

void TweenSystem::KillAll() {
    for (const Slot& s : active_)
        if (Get(s.index, s.generation)) Release(s.index);
    for (const Slot& s : added_)
        if (Get(s.index, s.generation)) Release(s.index);
    // During an update the lists stay as they are, since BeforeLateUpdate is walking active_; the
    // released entries no longer resolve and are dropped after the loop.
    if (!updating_) {
        active_.clear();
        added_.clear();
    }
}

// Matches the exact target only; unlike Kill, a GameObject does not count the tweens of its
// components.
bool TweenSystem::IsTweening(const Object& target) const {
    auto has = [&](const std::vector<Slot>& list) {
        return std::any_of(list.begin(), list.end(), [&](const Slot& s) {
            const Data* d = Get(s.index, s.generation);
            return d && d->hasTarget && d->target == target.handle();
        });
    };
    return has(active_) || has(added_);
}

bool TweenSystem::Step(Slot slot, float dt, float unscaledDt) {
    Data* d = Get(slot.index, slot.generation);
    if (!d) return false;
    if (TargetGone(*d)) {
        Release(slot.index);  // silently: no value, no callback
        return false;
    }
    double step = d->unscaled ? unscaledDt : dt;
    if (d->delay > 0.0f) {
        const double left = d->delay - step;
        if (left > kEndSlack) {
            d->delay = static_cast<float>(left);
            return true;
        }
        // Time beyond the delay goes to the tween: with 0.01 s of delay left and a 0.03 s step, it
        // starts 0.02 s in.
        step = left < 0.0 ? -left : 0.0;
        d->delay = 0.0f;
    }
    d->elapsed += step;

    bool done = false;
    bool forward = true;
    float progress = 0.0f;
    if (d->duration <= 0.0f) {
        done = true;
        // An endless tween with no length counts as one loop, so that it ends.
        d->loopsDone = d->loops < 0 ? 1 : d->loops;
    } else {
        d->time += step;
        if (d->time >= d->duration - kEndSlack) {
            // Whole loops passed this frame (several for a long frame and a short tween).
            const int passed = std::max(1, static_cast<int>(std::floor((d->time + kEndSlack) / d->duration)));
            if (d->loops >= 0 && d->loopsDone + passed >= d->loops) {
                d->loopsDone = d->loops;
                done = true;
            } else {
                d->loopsDone += passed;
                // Keeps the remainder so that loops do not drift: duration 0.2 with time 0.65
                // passes three loops and leaves 0.05, a progress of 0.25. The slack can count a
                // loop slightly early, hence the clamp at 0 below.
                d->time -= static_cast<double>(passed) * d->duration;
                if (d->time < 0.0) d->time = 0.0;
            }
        }
        progress = static_cast<float>(d->time / d->duration);
    }
    if (done) {
        // The last loop ends forwards, or backwards for an even yoyo count.
        forward = !(d->loopType == LoopType::Yoyo && d->loopsDone % 2 == 0);
        progress = 1.0f;
    } else {
        // An odd number of finished yoyo loops means the current one runs backwards, retracing the
        // same curve from 1 - progress.
        forward = !(d->loopType == LoopType::Yoyo && d->loopsDone % 2 == 1);
    }
    const float eased = Easing::Evaluate(d->ease, forward ? progress : 1.0f - progress);
    const bool first = !d->started;
    // Set before the call, so a setter that completes its own tween does not make Finish report a
    // first run again and retake the start value.
    d->started = true;
    if (d->apply) d->apply(eased, first);
    if (!done) return true;

    d = Get(slot.index, slot.generation);  // the setter may have killed it
    if (!d) return false;
    // Moved out and released first, so the callback finds the tween inactive and may start a new
    // one in the same slot.
    std::function<void()> complete = std::move(d->onComplete);
    Release(slot.index);
    if (complete) complete();
    return false;
}

void TweenSystem::BeforeLateUpdate(float dt, float unscaledDt) {
    if (active_.empty() && added_.empty()) return;
    updating_ = true;
    for (size_t i = 0; i < active_.size(); ++i) Step(active_[i], dt, unscaledDt);
    updating_ = false;
    // Also sweeps out entries of tweens killed between updates, which Release leaves in the list.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [&](const Slot& s) { return Get(s.index, s.generation) == nullptr; }),
                  active_.end());
    for (const Slot& s : added_)
        if (Get(s.index, s.generation)) active_.push_back(s);
    added_.clear();
    trashApply_.clear();
    trashComplete_.clear();
}

}  // namespace eng
