#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace eng {

// Every number-to-text and text-to-number form the game uses, independent of the system locale:
// "," groups thousands and "." is the decimal point. Rounding to a number of digits goes half away
// from zero (2.5 -> "3", -2.5 -> "-3"), judged on the exact binary value (1.005 is just below, so
// Fixed(1.005, 2) is "1.00"). A result that rounds to zero never shows a minus sign.
struct Format {
    // Whole number with thousands separators: 12500 -> "12,500", -1234.5 -> "-1,235".
    static std::string N0(double value);
    template <std::integral T>
    static std::string N0(T value) {
        return N0Int(static_cast<std::int64_t>(value));
    }
    static std::string N0Int(std::int64_t value);

    // At least two digits: 5 -> "05", 123 -> "123", -5 -> "-05".
    static std::string Pad2(std::int64_t value);

    // Exactly `decimals` digits after the point, no grouping: Fixed(1.5, 2) -> "1.50",
    // Fixed(2.5, 0) -> "3". decimals is clamped to 0..15.
    static std::string Fixed(double value, int decimals);

    // Shortest text that reads back as the same float: 123.5f -> "123.5", 3.0f -> "3", 0.1f -> "0.1".
    // Plain digits for magnitudes from 1e-5 up to 1e15, otherwise "1.5E+20" / "1E-07".
    static std::string Float(float value);
    // The same for doubles.
    static std::string Double(double value);

    static std::string Int(std::int64_t value);
    // "True" / "False".
    static std::string Bool(bool value);

    // "mm:ss:hh" (minutes, seconds, hundredths; minutes may have more digits): 83.456 -> "01:23:45".
    // Digits are cut, not rounded, so 59.999 -> "00:59:99". Negative and NaN times give "00:00:00".
    static std::string Time(double seconds);

    // The same forms written into a caller's buffer, for texts rebuilt often: they allocate nothing
    // and return the part of `out` written. A result longer than `out` is cut to fit; 32 chars hold
    // every time, whole number and float text (Fixed of a huge value may need more).
    static std::string_view N0To(double value, std::span<char> out);
    static std::string_view N0IntTo(std::int64_t value, std::span<char> out);
    static std::string_view FixedTo(double value, int decimals, std::span<char> out);
    static std::string_view FloatTo(float value, std::span<char> out);
    static std::string_view IntTo(std::int64_t value, std::span<char> out);
    static std::string_view TimeTo(double seconds, std::span<char> out);

    // Parses a whole string as a decimal integer with an optional leading '+' or '-' (no spaces, no
    // other characters). On failure (empty, junk, out of range) returns false and sets out to 0.
    static bool ParseInt(std::string_view text, int& out);
    static bool ParseInt64(std::string_view text, std::int64_t& out);
    // Parses a whole string as a decimal float ("1.5", "-2", "3e4"); same failure rules.
    static bool ParseFloat(std::string_view text, float& out);
};

}  // namespace eng
