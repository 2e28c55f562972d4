#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// Remembers a moment in the store and later tells how many whole seconds have passed since then
// (the watch-to-earn timer). One instance lives across scene loads.
class TimeManager : public eng::Behaviour {
public:
    using Clock = std::chrono::system_clock;
    // Where "now" comes from; empty means the system clock. Tests set it to move time without waiting.
    static inline std::function<Clock::time_point()> now;

    static inline TimeManager* instance = nullptr;

    Clock::time_point currentDate{};  // the moment of the last checkDate
    std::string saveLocation = "lastSavedDate";

    void Awake() override;
    void OnDestroy() override;

    // Stores now as a local date-time in the packed 64-bit form, in decimal text.
    void saveDate();
    // Whole seconds from the stored moment to now, truncated and kept inside the 32-bit range; with
    // nothing (or nothing readable) stored, 2147483647.
    int checkDate();

    static Clock::time_point Now();
    // The packed form: the UTC instant in 100 ns ticks since 1 January of year 1 in the low 62 bits,
    // the top two bits 10 for a local time (so the number is negative).
    static int64_t ToBinary(Clock::time_point moment);
    // The UTC ticks of a packed value, or nothing when its ticks lie outside years 1 to 9999.
    static std::optional<int64_t> UtcTicksFromBinary(int64_t packed);
    static int64_t UtcTicks(Clock::time_point moment);
};

}  // namespace game
