#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace eng {

// Runs every tween of the engine, after Update and before LateUpdate. A tween drives a value through
// an apply function from eased progress; when its target object is destroyed it is dropped silently.
class TweenSystem : public EngineSystem {
public:
    // Applies eased progress p (0 at the start, 1 at the end; may overshoot). `first` is true on the
    // first application after the delay, when tweens take their start value.
    using Apply = std::function<void(float p, bool first)>;

    static TweenSystem* current();  // created on first use; null with no engine
    static TweenSystem* find();

    void BeforeLateUpdate(float dt, float unscaledDt) override;

    // A new tween on target (may be null for none). Duration <= 0 with no delay applies the end
    // value at once; OnComplete then runs at the next update.
    Tween Add(Object* target, float duration, Apply apply);
    // Stops every tween of target without completing it; returns how many.
    int Kill(const Object& target, bool complete = false);
    void KillAll();
    int activeCount() const { return static_cast<int>(active_.size()); }
    bool IsTweening(const Object& target) const;

    // Tween handle support.
    struct Data;
    Data* Get(uint32_t index, uint32_t generation);
    const Data* Get(uint32_t index, uint32_t generation) const;
    void Finish(uint32_t index, bool complete);

    struct Data {
        uint32_t generation = 0;
        bool alive = false;
        bool started = false;  // start value taken
        bool hasTarget = false;
        bool unscaled = false;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        int loops = 1;  // -1 forever
        int loopsDone = 0;
        ObjectHandle target;
        float duration = 0.0f;
        float delay = 0.0f;
        double time = 0.0;  // within the current loop
        double elapsed = 0.0;
        Apply apply;
        std::function<void()> onComplete;
    };

private:
    struct Slot {
        uint32_t index;
        uint32_t generation;
    };
    bool Step(Slot slot, float dt, float unscaledDt);  // false when the tween ended
    bool TargetGone(const Data& d) const;
    void Release(uint32_t index);

    std::deque<Data> pool_;  // stable addresses: callbacks may add tweens mid-update
    std::vector<uint32_t> free_;
    std::vector<Slot> active_;
    std::vector<Slot> added_;        // created during an update: they start with the next one
    std::vector<Apply> trashApply_;  // functions released mid-update, freed after it
    std::vector<std::function<void()>> trashComplete_;
    bool updating_ = false;
};

}  // namespace eng
