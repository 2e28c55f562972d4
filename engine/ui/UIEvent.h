#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A widget event (a click, a changed value). Listeners bound with the scene (AddPersistentListener)
// run first in their order, then run-time listeners in the order added. RemoveAllListeners removes
// only the run-time ones, so "its only action becomes X" keeps the scene's wiring.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddPersistentListener(Listener fn) {
        if (fn) persistent_.push_back(std::move(fn));
    }
    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        if (!fn) return 0;
        runtime_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void RemoveListener(int id) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it)
            if (it->first == id) {
                runtime_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { runtime_.clear(); }
    int persistentListenerCount() const { return static_cast<int>(persistent_.size()); }
    int listenerCount() const { return static_cast<int>(runtime_.size()); }

    // Listeners may add or remove listeners (or destroy the widget) while it runs: it calls the
    // list as it stood when the event fired.
    void Invoke(Args... args) const {
        if (persistent_.empty() && runtime_.empty()) return;
        std::vector<Listener> calls;
        calls.reserve(persistent_.size() + runtime_.size());
        for (const Listener& fn : persistent_) calls.push_back(fn);
        for (const auto& [id, fn] : runtime_) calls.push_back(fn);
        for (const Listener& fn : calls) fn(args...);
    }

private:
    std::vector<Listener> persistent_;
    std::vector<std::pair<int, Listener>> runtime_;
    int next_ = 1;
};

}  // namespace eng
