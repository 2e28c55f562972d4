/*
 * Turns numbers and times into text and parses numbers back through charconv, so the system locale
 * has no effect. Each number or time form is built in a Buf on the stack. The functions taking a
 * span copy out what fits, while the others return a std::string, several of them by calling the
 * span form on a small local array. Parsing goes through one template that accepts a text only if
 * all of it is used.
 */
#include "engine/math/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace eng {

namespace {

constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A fixed text under construction: every form builds here, then copies what fits to its caller.
struct Buf {
    // The largest double has 309 integer digits; with a sign and 102 commas that makes 412
    // characters, so the number forms stay within this array.
    char d[560];
    std::size_t n = 0;
    void Put(char c) {
        if (n < sizeof(d)) d[n++] = c;
    }
    void Put(std::string_view s) {
        for (char c : s) Put(c);
    }
    // Shifts the tail right and fills the gap. If the result would not fit, the text stays as it
    // was. The position must not be past n, or the tail length would wrap.
    void Insert(std::size_t at, std::size_t count, char c) {
        if (n + count > sizeof(d)) return;
        std::memmove(d + at + count, d + at, n - at);
        std::memset(d + at, c, count);
        n += count;
    }
    // Needs at < n, since the length moved is unsigned.
    void Erase(std::size_t at) {
        std::memmove(d + at, d + at + 1, n - at - 1);
        --n;
    }
    // Points into this Buf, so it must be copied before the Buf goes out of scope.
    std::string_view view() const { return {d, n}; }
};

// The returned view refers to the caller's buffer, not to the local Buf, so it stays valid after
// the form returns. No terminating zero is written.
std::string_view Emit(const Buf& b, std::span<char> out) {
    std::size_t n = b.n < out.size() ? b.n : out.size();
    std::memcpy(out.data(), b.d, n);
    return {out.data(), n};
}

// Removes the sign of a result whose digits are all zero ("-0.00" -> "0.00").
void DropNegativeZero(Buf& s) {
    if (s.n == 0 || s.d[0] != '-') return;
    for (std::size_t i = 1; i < s.n; ++i)
        if (s.d[i] >= '1' && s.d[i] <= '9') return;
    s.Erase(0);
}

void NonFinite(double v, Buf& b) {
    if (std::isnan(v))
        b.Put("NaN");
    else
        b.Put(v < 0 ? "-Infinity" : "Infinity");
}

// value with exactly `decimals` fraction digits, ties away from zero, no grouping.
void FixedText(double value, int decimals, Buf& s) {
    if (!std::isfinite(value)) return NonFinite(value, s);
    // Also keeps decimals a valid index into kPow10.
    decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
    // to_chars rounds the exact binary value correctly but sends exact ties to even; detect a tie
    // (value * 10^decimals exactly n + 0.5) and round it away from zero instead.
    double scale = kPow10[decimals];
    double p = value * scale;
    // fma yields the rounding error of the product, so zero means p is exact. 1.45 is stored
    // slightly low, yet 1.45 * 10 rounds to 14.5; the nonzero err keeps it from passing as a tie,
    // and one decimal gives "1.4".
    double err = std::fma(value, scale, -p);
    double fl = std::floor(p);
    // From 2^52 upwards a double has no fraction bits, so no tie is possible.
    if (err == 0.0 && std::fabs(p) < 4503599627370496.0 && p - fl == 0.5) {
        // For negative values floor has already stepped away from zero: -2.5 has fl -3, while 2.5
        // has fl 2 and needs the 1 added.
        double away = p > 0.0 ? fl + 1.0 : fl;
        auto res = std::to_chars(s.d, s.d + sizeof(s.d), away, std::chars_format::fixed, 0);
        s.n = static_cast<std::size_t>(res.ptr - s.d);
        std::size_t first = (s.n > 0 && s.d[0] == '-') ? 1 : 0;
        if (decimals > 0) {
            auto digits = s.n - first;
            auto want = static_cast<std::size_t>(decimals);
            // Pads so that a digit remains before the point. 0.125 with two decimals gives "13",
            // then "013", then "0.13".
            if (digits <= want) s.Insert(first, want + 1 - digits, '0');
            s.Insert(s.n - want, 1, '.');
        }
    } else {
        auto res = std::to_chars(s.d, s.d + sizeof(s.d), value, std::chars_format::fixed, decimals);
        s.n = static_cast<std::size_t>(res.ptr - s.d);
    }
    DropNegativeZero(s);
}

// Inserts "," every three digits of the integer part of a plain decimal text.
void Group(Buf& s) {
    std::size_t start = (s.n > 0 && s.d[0] == '-') ? 1 : 0;
    std::size_t end = s.view().find('.');
    if (end == std::string_view::npos) end = s.n;
    // Works from right to left, so positions still to be visited do not shift. "-1234567" becomes
    // "-1234,567" and then "-1,234,567"; start keeps a comma from following the sign.
    for (std::size_t i = end; i > start + 3; i -= 3) s.Insert(i - 3, 1, ',');
}

// Lays out the shortest round-trip digits given in scientific form ("1.2345e+02").
void LayOutShortest(const char* first, const char* last, Buf& out) {
    std::string_view sci(first, static_cast<std::size_t>(last - first));
    std::size_t pos = 0;
    if (sci[0] == '-') {
        out.Put('-');
        pos = 1;
    }
    std::size_t e = sci.find('e');
    char digitBuf[40];
    std::size_t nd = 0;
    for (std::size_t i = pos; i < e; ++i)
        if (sci[i] != '.' && nd < sizeof(digitBuf)) digitBuf[nd++] = sci[i];
    std::string_view digits(digitBuf, nd);
    int exp = 0;
    std::string_view expText = sci.substr(e + 1);
    if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp);
    // Resetting n discards the minus already written, so out must hold nothing else when this is
    // called.
    if (digits == "0") {  // also -0
        out.n = 0;
        out.Put('0');
        return;
    }
    // The plain layout pads or splits the digits around the point: 1.5e-03 gives "0.0015", 1.2e+03
    // gives "1200" and 1.2345e+02 gives "123.45".
    if (exp >= -5 && exp < 15) {
        int n = static_cast<int>(digits.size());
        if (exp < 0) {
            out.Put("0.");
            for (int i = 0; i < -exp - 1; ++i) out.Put('0');
            out.Put(digits);
        } else if (exp + 1 >= n) {
            out.Put(digits);
            for (int i = 0; i < exp + 1 - n; ++i) out.Put('0');
        } else {
            out.Put(digits.substr(0, static_cast<std::size_t>(exp + 1)));
            out.Put('.');
            out.Put(digits.substr(static_cast<std::size_t>(exp + 1)));
        }
        return;
    }
    out.Put(digits[0]);
    if (digits.size() > 1) {
        out.Put('.');
        out.Put(digits.substr(1));
    }
    out.Put(exp < 0 ? "E-" : "E+");
    int a = exp < 0 ? -exp : exp;
    // The exponent has at least two digits, as in "1E-07".
    if (a < 10) out.Put('0');
    char eb[8];
    auto res = std::to_chars(eb, eb + sizeof(eb), a);
    out.Put(std::string_view(eb, static_cast<std::size_t>(res.ptr - eb)));
}

// Writes from the start of the buffer and sets n, so earlier content would be lost.
void IntText(std::int64_t value, Buf& b) {
    auto res = std::to_chars(b.d, b.d + sizeof(b.d), value);
    b.n = static_cast<std::size_t>(res.ptr - b.d);
}

void Pad2Text(std::int64_t value, Buf& b) {
    bool negative = value < 0;
    // Negating as unsigned avoids the signed overflow that the smallest int64 would cause.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (negative) b.Put('-');
    char digits[24];
    auto res = std::to_chars(digits, digits + sizeof(digits), magnitude);
    if (res.ptr - digits < 2) b.Put('0');
    b.Put(std::string_view(digits, static_cast<std::size_t>(res.ptr - digits)));
}

// With single set, the digits are the shortest for a float. Converted as a double, 0.1f would come
// out as 0.10000000149011612.
void FloatText(double value, bool single, Buf& b) {
    if (!std::isfinite(value)) return NonFinite(value, b);
    char buf[64];
    auto res = single ? std::to_chars(buf, buf + sizeof(buf), static_cast<float>(value),
                                      std::chars_format::scientific)
                      : std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    LayOutShortest(buf, res.ptr, b);
}

void TimeText(double seconds, Buf& b) {
    if (!(seconds > 0.0)) return b.Put("00:00:00");  // negative, zero and NaN
    // Bounds the value, infinity included, before the cast to int64 below.
    if (seconds > 1e12) seconds = 1e12;
    // Times usually come from floats: a value a couple of float steps below a hundredth (0.29f is
    // 0.2899999916...) counts as reaching it, so the digits match the decimal the clock meant.
    double hundredthsExact = seconds * 100.0;
    // For 0.29f the product is 28.99999916 and the slack about 0.000008, so the floor gives 29
    // instead of 28.
    double slack = hundredthsExact * 2.4e-7 + 1e-6;
    auto total = static_cast<std::int64_t>(std::floor(hundredthsExact + slack));
    // 83.456 seconds gives a total of 8345: 1 minute, 83 % 60 = 23 seconds and 45 hundredths.
    Pad2Text(total / 6000, b);
    b.Put(':');
    Pad2Text((total / 100) % 60, b);
    b.Put(':');
    Pad2Text(total % 100, b);
}

std::string ToString(const Buf& b) {
    return std::string(b.view());
}

template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    // Cleared first, so every failing return leaves zero behind.
    out = T{};
    std::size_t i = 0;
    if (!text.empty() && text[0] == '+') {
        // from_chars takes a leading '-' but no '+', so the plus is skipped by hand. Without this
        // test "+-5" would then parse as -5.
        if (text.size() == 1 || text[1] == '-') return false;
        i = 1;
    }
    if (i >= text.size()) return false;
    T value{};
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    std::from_chars_result res;
    if constexpr (std::is_floating_point_v<T>)
        res = std::from_chars(first, last, value, std::chars_format::general);
    else
        res = std::from_chars(first, last, value, 10);
    // Rejects out-of-range values and leftovers such as the "abc" in "12abc".
    if (res.ec != std::errc() || res.ptr != last) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also accepts "inf" and "nan", which do not count as numbers here.
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

}  // namespace

std::string Format::N0(double value) {
    char out[64];
    return std::string(N0To(value, out));
}

std::string Format::N0Int(std::int64_t value) {
    // The longest int64 takes 19 digits, a sign and 6 commas, 26 characters in all.
    char out[32];
    return std::string(N0IntTo(value, out));
}

std::string Format::Pad2(std::int64_t value) {
    Buf b;
    Pad2Text(value, b);
    return ToString(b);
}

// Copies straight from the Buf, because the largest double with 15 decimals needs 326 characters.
std::string Format::Fixed(double value, int decimals) {
    Buf b;
    FixedText(value, decimals, b);
    return ToString(b);
}

std::string Format::Float(float value) {
    char out[32];
    return std::string(FloatTo(value, out));
}

std::string Format::Double(double value) {
    Buf b;
    FloatText(value, false, b);
    return ToString(b);
}

std::string Format::Int(std::int64_t value) {
    char out[24];
    return std::string(IntTo(value, out));
}

std::string Format::Bool(bool value) {
    return value ? "True" : "False";
}

std::string Format::Time(double seconds) {
    char out[32];
    return std::string(TimeTo(seconds, out));
}

std::string_view Format::N0To(double value, std::span<char> out) {
    Buf b;
    // Grouping must be skipped here, or "Infinity" would become "In,fin,ity".
    if (!std::isfinite(value)) {
        NonFinite(value, b);
    } else {
        FixedText(value, 0, b);
        Group(b);
    }
    return Emit(b, out);
}

std::string_view Format::N0IntTo(std::int64_t value, std::span<char> out) {
    Buf b;
    IntText(value, b);
    Group(b);
    return Emit(b, out);
}

std::string_view Format::FixedTo(double value, int decimals, std::span<char> out) {
    Buf b;
    FixedText(value, decimals, b);
    return Emit(b, out);
}

std::string_view Format::FloatTo(float value, std::span<char> out) {
    Buf b;
    FloatText(value, true, b);
    return Emit(b, out);
}

std::string_view Format::IntTo(std::int64_t value, std::span<char> out) {
    Buf b;
    IntText(value, b);
    return Emit(b, out);
}

std::string_view Format::TimeTo(double seconds, std::span<char> out) {
    Buf b;
    TimeText(seconds, b);
    return Emit(b, out);
}

// The type of out selects the range, so a value too big for int fails here but can pass
// ParseInt64.
bool Format::ParseInt(std::string_view text, int& out) {
    return ParseWhole(text, out);
}

bool Format::ParseInt64(std::string_view text, std::int64_t& out) {
    return ParseWhole(text, out);
}

bool Format::ParseFloat(std::string_view text, float& out) {
    return ParseWhole(text, out);
}

}  // namespace eng
