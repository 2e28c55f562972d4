#include "game/profile/TimeManager.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Format.h"
#include "engine/store/PreferenceStore.h"

namespace game {

namespace {
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 in ticks since year 1
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // the last tick of year 9999
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kTicksCeiling = 0x4000'0000'0000'0000ull;
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
}  // namespace

void TimeManager::Awake() {
    if (!instance)
        instance = this;
    else
        eng::Object::Destroy(gameObject());
    eng::DontDestroyOnLoad(&gameObject());
}

void TimeManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

TimeManager::Clock::time_point TimeManager::Now() {
    return now ? now() : Clock::now();
}

int64_t TimeManager::UtcTicks(Clock::time_point moment) {
    return std::chrono::floor<Ticks>(moment.time_since_epoch()).count() + kUnixEpochTicks;
}

int64_t TimeManager::ToBinary(Clock::time_point moment) {
    int64_t ticks = UtcTicks(moment);
    uint64_t stored = ticks < 0 ? kTicksCeiling + static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    return static_cast<int64_t>((stored & kTicksMask) | kLocalMask);
}

std::optional<int64_t> TimeManager::UtcTicksFromBinary(int64_t packed) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // A local time just after year 1 in a zone east of UTC has UTC ticks below zero, stored wrapped.
    if ((bits & kLocalMask) && ticks > static_cast<int64_t>(kTicksCeiling) - kTicksPerDay)
        ticks -= static_cast<int64_t>(kTicksCeiling);
    if (ticks < -kTicksPerDay || ticks > kMaxTicks) return std::nullopt;
    return ticks;
}

void TimeManager::saveDate() {
    eng::PreferenceStore::SetString(saveLocation, std::to_string(ToBinary(Now())));
}

int TimeManager::checkDate() {
    currentDate = Now();
    const std::string text = eng::PreferenceStore::GetString(saveLocation, "1");
    int64_t packed = 0;
    std::optional<int64_t> saved;
    if (eng::Format::ParseInt64(text, packed)) saved = UtcTicksFromBinary(packed);
    // Anything unreadable counts as never saved: the default "1", a moment in year 1.
    if (!saved) saved = 1;

    // Both sides are within years 1..9999, so the tick difference cannot overflow 64 bits.
    const int64_t seconds = (UtcTicks(currentDate) - *saved) / kTicksPerSecond;
    if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (seconds < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(seconds);
}

}  // namespace game
