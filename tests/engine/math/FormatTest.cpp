/*
 * Pins down the exact text produced for numbers, booleans and times, and which text the parsers
 * accept. The tests mainly walk tables of input and expected result, so a new case is usually one
 * more row. The string-returning forms are checked against literals, and the buffer forms are then
 * compared with them, so both must share the same rounding and sign rules. Formatting and parsing
 * meet in the float test, where printed text has to read back as the same value.
 */
#include "engine/math/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace eng {
namespace {

TEST(FormatN0, GroupsThousandsAndRoundsHalfAwayFromZero) {
    struct Case {
        double in;
        const char* out;
    };
    // Rounding comes before grouping: 999999.5 becomes 1000000 and only then gets its commas. A
    // negative that rounds to zero loses its sign, so -0.4 gives "0".
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12500, "12,500"},
        {-1234, "-1,234"},
        {-1234567, "-1,234,567"},
        {1e9, "1,000,000,000"},
        {999999.5, "1,000,000"},
        {2.5, "3"},
        {-2.5, "-3"},
        {0.5, "1"},
        {1.4999, "1"},
        {-0.4, "0"},
        {123456.7, "123,457"},
        {100000, "100,000"},
        {-999, "-999"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::N0(c.in), c.out) << c.in;
    EXPECT_EQ(Format::N0(12500), "12,500");  // integer overload
    // The lowest 64-bit value has no positive counterpart, so its digits cannot come from simply
    // negating it. It is written as a subtraction because 9223372036854775808 does not fit a
    // signed 64-bit literal.
    EXPECT_EQ(Format::N0(std::int64_t{-9223372036854775807LL - 1}), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Format::N0(12500.0f), "12,500");
}

TEST(FormatPad2, PadsToTwoDigits) {
    struct Case {
        std::int64_t in;
        const char* out;
    };
    // The sign does not count towards the two digits, and longer numbers are kept whole.
    const Case cases[] = {{0, "00"},    {5, "05"},   {10, "10"},  {59, "59"},
                          {123, "123"}, {-5, "-05"}, {-12, "-12"}};
    for (const auto& c : cases) EXPECT_EQ(Format::Pad2(c.in), c.out) << c.in;
}

TEST(FormatFixed, KeepsExactlyTheDecimalsAsked) {
    struct Case {
        double in;
        int decimals;
        const char* out;
    };
    // Rounding works on the binary value the double really holds, and exact ties such as 0.125 go
    // away from zero. A negative number of decimals acts as 0, so (7, -3) gives "7". Thousands are
    // not grouped here.
    const Case cases[] = {
        {1.5, 2, "1.50"},    {0, 2, "0.00"},       {2.345, 2, "2.35"},  // 2.345 is just above in binary
        {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"}, {1.005, 2, "1.00"},  // 1.005 is just below
        {2.5, 0, "3"},       {3.5, 0, "4"},        {12345.678, 1, "12345.7"},
        {-0.001, 2, "0.00"}, {9.999, 2, "10.00"},  {1.25, 1, "1.3"},
        {0.05, 1, "0.1"},    {7, -3, "7"},         {1234567.0, 2, "1234567.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::Fixed(c.in, c.decimals), c.out) << c.in << " " << c.decimals;
}

TEST(FormatFloat, ShortestRoundTripText) {
    struct Case {
        float in;
        const char* out;
    };
    // Small values stay in plain decimals down to 1e-5; 1e-6 switches to an exponent with a sign
    // and two digits. Negative zero prints without its sign.
    const Case cases[] = {
        {123.5f, "123.5"},
        {3.0f, "3"},
        {0.1f, "0.1"},
        {-2.25f, "-2.25"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {100000, "100000"},
        {1e14f, "100000000000000"},
        {0.0001f, "0.0001"},
        {1e-5f, "0.00001"},
        {1e-6f, "1E-06"},
        {1.5e20f, "1.5E+20"},
        {16777216.0f, "16777216"},
        {1.1f, "1.1"},
        {0.3f, "0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::Float(c.in), c.out) << c.in;
    EXPECT_EQ(Format::Float(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(Format::Float(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(Format::Float(std::nanf("")), "NaN");
    EXPECT_EQ(Format::Double(0.1), "0.1");
    // Sixteen digits are the fewest that still read back as this double.
    EXPECT_EQ(Format::Double(1.0 / 3.0), "0.3333333333333333");
    // Every printed value reads back as the same float.
    for (float f : {0.1f, 1.0f / 3.0f, 123.456f, 9.99e-4f, 65504.0f}) {
        float back = 0;
        ASSERT_TRUE(Format::ParseFloat(Format::Float(f), back)) << Format::Float(f);
        EXPECT_EQ(back, f);
    }
}

TEST(FormatScalars, IntAndBool) {
    EXPECT_EQ(Format::Int(0), "0");
    EXPECT_EQ(Format::Int(-42), "-42");
    EXPECT_EQ(Format::Int(9223372036854775807LL), "9223372036854775807");
    EXPECT_EQ(Format::Bool(true), "True");
    EXPECT_EQ(Format::Bool(false), "False");
}

TEST(FormatTime, MinutesSecondsHundredths) {
    struct Case {
        double in;
        const char* out;
    };
    // There is no hour field, so 6000 seconds show as 100 minutes. Hundredths are cut, yet binary
    // error must be forgiven: 0.29 * 100 comes out as 28.999999999999996 in double, and a bare
    // floor would show 28. The allowance has to stay small enough that 59.999 does not reach a
    // full minute.
    const Case cases[] = {
        {0, "00:00:00"},
        {83.456, "01:23:45"},
        {59.999, "00:59:99"},  // cut, not rounded
        {60, "01:00:00"},
        {5.5, "00:05:50"},
        {0.29, "00:00:29"},  // 0.29 is just below
        {0.29f, "00:00:29"},
        {83.45f, "01:23:45"},
        {3599.99, "59:59:99"},
        {6000.0, "100:00:00"},
        {-0.01, "00:00:00"},
        {-65.5, "00:00:00"},  // negatives clamp
        {std::nan(""), "00:00:00"},
        {0.009, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::Time(c.in), c.out) << c.in;
}

TEST(FormatParse, AcceptsWholeDecimalIntegersOnly) {
    struct Case {
        const char* in;
        bool ok;
        int value;
    };
    // The whole text must be a number, so spaces, a lone sign or trailing letters fail. Leading
    // zeros are still decimal. Both ends of the int range pass, and one step beyond either end
    // fails.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-17", true, -17},
        {"+8", true, 8},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"", false, 0},
        {"12a", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"+-1", false, 0},
        {"1.5", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"0x10", false, 0},
        {"Truck", false, 0},
    };
    for (const auto& c : cases) {
        // The failing rows expect 0, so this start value shows that a failed parse overwrites out
        // instead of leaving it alone.
        int out = 12345;
        EXPECT_EQ(Format::ParseInt(c.in, out), c.ok) << '"' << c.in << '"';
        EXPECT_EQ(out, c.value) << '"' << c.in << '"';
    }
    std::int64_t big = 1;
    EXPECT_TRUE(Format::ParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(Format::ParseInt64("9223372036854775808", big));
    EXPECT_EQ(big, 0);
    EXPECT_FALSE(Format::ParseInt64("", big));
    // A view into a longer buffer reads only its own characters.
    std::string text = "123456";
    int part = 0;
    // The character after the view is another digit, not a terminator, so a parser that ignored
    // the view's length would return 123456.
    EXPECT_TRUE(Format::ParseInt(std::string_view(text).substr(0, 3), part));
    EXPECT_EQ(part, 123);
}

TEST(FormatParse, FloatsRejectJunkAndNonFinite) {
    float f = 0;
    EXPECT_TRUE(Format::ParseFloat("1.5", f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(Format::ParseFloat("-2", f));
    EXPECT_EQ(f, -2.0f);
    EXPECT_TRUE(Format::ParseFloat("+3e2", f));
    EXPECT_EQ(f, 300.0f);
    // f still holds 300 when the loop starts, so the check for 0 shows that failure clears it.
    // 1e99 is well formed but too large for a float, and that counts as failure too.
    for (const char* bad : {"", "1,5", "abc", "1.5x", " 1", "inf", "nan", "1e99"}) {
        EXPECT_FALSE(Format::ParseFloat(bad, f)) << bad;
        EXPECT_EQ(f, 0.0f);
    }
}

// The buffer forms give the same text as the string forms, inside the caller's buffer.
TEST(FormatTo, SameTextInTheCallersBuffer) {
    char buf[64];
    // Tells whether a view points into buf, which catches text that is held somewhere else. An
    // empty view passes wherever it points.
    auto inBuf = [&](std::string_view v) { return v.empty() || (v.data() >= buf && v.data() < buf + sizeof buf); };
    const double numbers[] = {0, 2.5, -2.5, 12500, -1234567.5, 999999.5, 1.005, 0.125, -0.001, 1e15, 7e-6};
    for (double d : numbers) {
        // Each call overwrites buf, so a view has to be compared before the next call is made.
        EXPECT_EQ(Format::N0To(d, buf), Format::N0(d)) << d;
        EXPECT_TRUE(inBuf(Format::N0To(d, buf)));
        EXPECT_EQ(Format::FixedTo(d, 2, buf), Format::Fixed(d, 2)) << d;
        EXPECT_EQ(Format::FloatTo(static_cast<float>(d), buf), Format::Float(static_cast<float>(d))) << d;
        EXPECT_EQ(Format::TimeTo(d, buf), Format::Time(d)) << d;
    }
    const std::int64_t whole[] = {0, 7, -5, 1234, -9223372036854775807LL - 1};
    for (std::int64_t i : whole) {
        EXPECT_EQ(Format::IntTo(i, buf), Format::Int(i)) << i;
        EXPECT_EQ(Format::N0IntTo(i, buf), Format::N0Int(i)) << i;
    }
    EXPECT_EQ(Format::TimeTo(83.456, buf), "01:23:45");
    EXPECT_EQ(Format::FloatTo(123.5f, buf), "123.5");
    EXPECT_EQ(Format::N0To(std::nan(""), buf), "NaN");
    EXPECT_EQ(Format::FloatTo(-std::numeric_limits<float>::infinity(), buf), "-Infinity");
}

TEST(FormatTo, CutsToAShortBuffer) {
    char small[5];
    // No room is kept for a terminator: all five chars hold text. The cut "1,234" still looks like
    // a proper number, so a caller who needs the full value must size the buffer for it.
    EXPECT_EQ(Format::N0To(1234567, small), "1,234");
    EXPECT_EQ(Format::TimeTo(83.456, small), "01:23");
    EXPECT_EQ(Format::IntTo(42, std::span<char>(small, 0)), "");
}

}  // namespace
}  // namespace eng
