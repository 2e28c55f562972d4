/*
 * Checks how TimeManager stores a moment as text and later counts the whole seconds since then.
 * The fixture points the static now hook at its own clock member, so a test moves time by
 * assigning clock between saveDate and checkDate. Both calls work through the preference
 * lastSavedDate, which some tests write directly to try texts that saveDate would not produce.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "game/profile/TimeManager.h"
#include "tests/game/profile/ProfileTest.h"

using eng::PreferenceStore;
using game::TimeManager;
using namespace std::chrono_literals;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// 2024-01-01 00:00:00 UTC.
const TimeManager::Clock::time_point kNewYear = TimeManager::Clock::time_point{} + 1704067200s;

class TimeManagerTest : public profiletest::ProfileTest {
protected:
    TimeManagerTest() {
        // The lambda holds this fixture's address, so the hook is valid only as long as the
        // fixture lives. It returns the current value of clock on each call.
        TimeManager::now = [this] { return clock; };
    }
    TimeManager& LoadTimeScene() {
        TimeManager* manager = nullptr;
        LoadScene([&](eng::Scene&) {
            manager = eng::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        });
        RunFrames(1);
        return *manager;
    }

    TimeManager::Clock::time_point clock = kNewYear;
};

TEST_F(TimeManagerTest, SecondsSinceTheSavedMomentAreTruncatedAndSaturated) {
    TimeManager& tm = LoadTimeScene();
    struct Case {
        std::chrono::nanoseconds later;
        int want;
    };
    // Seventy years of 365 days are 2207520000 seconds, more than an int holds (2147483647), so
    // the result stops at the limit on either side. The same span still fits in 64-bit
    // nanoseconds.
    const Case cases[] = {
        {90700ms, 90},
        {0ms, 0},
        {999ms, 0},
        {-500ms, 0},  // toward zero, not down
        {-90700ms, -90},
        {std::chrono::hours(24 * 365 * 70), kMax},
        {-std::chrono::hours(24 * 365 * 70), kMin},
    };
    for (const Case& c : cases) {
        // Back to the same start each round, so that an offset does not add to the one before.
        clock = kNewYear;
        tm.saveDate();
        clock = kNewYear + c.later;
        EXPECT_EQ(tm.checkDate(), c.want) << c.later.count() << " ns later";
        EXPECT_EQ(tm.currentDate, clock);
    }
}

TEST_F(TimeManagerTest, TheMomentIsStoredAsAPackedLocalDateTime) {
    TimeManager& tm = LoadTimeScene();
    tm.saveDate();
    // 2024-01-01 UTC is 638396640000000000 ticks after year 1; the top bits 10 make it negative.
    EXPECT_EQ(PreferenceStore::GetString("lastSavedDate"), "-8584975396854775808");
    // 123 ns is 1.23 ticks and is cut to 1, the same as 100 ns.
    EXPECT_EQ(TimeManager::ToBinary(kNewYear + 123ns), TimeManager::ToBinary(kNewYear + 100ns))
        << "ticks are 100 ns";
    EXPECT_EQ(TimeManager::UtcTicksFromBinary(TimeManager::ToBinary(kNewYear)), 638396640000000000);
}

TEST_F(TimeManagerTest, NothingOrNothingReadableSavedMeansTheLongestWait) {
    TimeManager& tm = LoadTimeScene();
    // The default "1" parses as one tick, and the more than 2000 years since then saturate the
    // result.
    EXPECT_EQ(tm.checkDate(), kMax) << "nothing saved: the default \"1\" is a moment in year 1";
    // The whole text must be a number: a trailing letter or a leading space spoils it, and the row
    // of twenty nines does not fit in 64 bits. The last two parse but lie outside the calendar's
    // range.
    const char* unreadable[] = {
        "",
        "soon",
        "12x",
        " 5",
        "99999999999999999999",
        "4611686018427387903",   // unmarked ticks past year 9999
        "-6067993060854775808",  // local-kind ticks just past year 9999
    };
    for (const char* text : unreadable) {
        PreferenceStore::SetString("lastSavedDate", text);
        EXPECT_EQ(tm.checkDate(), kMax) << '"' << text << '"';
    }
    PreferenceStore::SetInt("lastSavedDate", 5);  // another type reads as absent
    EXPECT_EQ(tm.checkDate(), kMax);
}

TEST_F(TimeManagerTest, AMomentSavedAsUtcOrUnmarkedTicksAlsoCounts) {
    TimeManager& tm = LoadTimeScene();
    const int64_t ticks = 638396640000000000;
    // Bit 62 marks the ticks as UTC, while saveDate sets bit 63 instead.
    PreferenceStore::SetString("lastSavedDate", std::to_string(ticks | (int64_t{1} << 62)));  // UTC mark
    clock = kNewYear + 42s;
    EXPECT_EQ(tm.checkDate(), 42);
    PreferenceStore::SetString("lastSavedDate", std::to_string(ticks));  // no mark
    EXPECT_EQ(tm.checkDate(), 42);
}

TEST_F(TimeManagerTest, AChangeOfTimeZoneBetweenSaveAndCheckDoesNotShiftTheResult) {
    const char* old = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    TimeManager& tm = LoadTimeScene();
    setenv("TZ", "America/New_York", 1);
    tzset();
    tm.saveDate();
    // In January the two zones are 14 hours apart, so a result based on local time would be off by
    // 50400 seconds.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    clock = kNewYear + 90700ms;
    EXPECT_EQ(tm.checkDate(), 90);
    // The zone belongs to the whole process, so it is put back for later tests, or removed if it
    // was not set.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(TimeManagerTest, WithoutATestClockNowIsTheSystemClock) {
    // An empty hook makes Now() fall back to the real clock.
    TimeManager::now = nullptr;
    const auto before = TimeManager::Clock::now();
    const auto now = TimeManager::Now();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, std::chrono::minutes(1));
}

}  // namespace
