/*
 * Keeps one list of type-and-function pairs and turns pointer events into calls on it. Each
 * handler override passes its own event type to a shared private dispatcher, which runs the
 * matching functions in the order they were added. Listeners can be added or cleared at any
 * moment, even from inside a running callback.
 */
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll };

// Calls functions registered at run time for pointer events on its object (on-screen sticks and
// pedals that need down / up / drag without being a button).
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;
    // The same function added twice runs twice per event; an empty one is stored but skipped when
    // firing.
    void AddListener(EventTriggerType type, Callback fn) { entries_.emplace_back(type, std::move(fn)); }
    void RemoveAllListeners() { entries_.clear(); }

    // Being a handler for all these interfaces, an enabled trigger ends
    // ExecuteEvents::GetHandler's upward search, even when no function is registered for that
    // event. Parents then do not receive it through ExecuteHierarchy.
    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
    void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }

private:
    void Fire(EventTriggerType type, PointerEventData& e) {
        // A copy: a callback may register more or clear them.
        const auto entries = entries_;
        // Listeners cleared by a callback still run for this event, and ones just added wait for
        // the next.
        for (const auto& [t, fn] : entries)
            if (t == type && fn) fn(e);
    }
    std::vector<std::pair<EventTriggerType, Callback>> entries_;
};

}  // namespace eng
