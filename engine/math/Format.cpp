#include "engine/math/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace eng {

namespace {

constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Removes the sign of a result whose digits are all zero ("-0.00" -> "0.00").
void DropNegativeZero(std::string& s) {
    if (s.empty() || s[0] != '-') return;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i] >= '1' && s[i] <= '9') return;
    s.erase(0, 1);
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// value with exactly `decimals` fraction digits, ties away from zero, no grouping.
std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
    char buf[512];
    // to_chars rounds the exact binary value correctly but sends exact ties to even; detect a tie
    // (value * 10^decimals exactly n + 0.5) and round it away from zero instead.
    double scale = kPow10[decimals];
    double p = value * scale;
    double err = std::fma(value, scale, -p);
    double fl = std::floor(p);
    std::string s;
    if (err == 0.0 && std::fabs(p) < 4503599627370496.0 && p - fl == 0.5) {
        double away = p > 0.0 ? fl + 1.0 : fl;
        auto res = std::to_chars(buf, buf + sizeof(buf), away, std::chars_format::fixed, 0);
        std::string digits(buf, res.ptr);
        bool negative = !digits.empty() && digits[0] == '-';
        if (negative) digits.erase(0, 1);
        if (decimals > 0) {
            if (digits.size() <= static_cast<std::size_t>(decimals))
                digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
            digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
        }
        s = negative ? "-" + digits : digits;
    } else {
        auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, decimals);
        s.assign(buf, res.ptr);
    }
    DropNegativeZero(s);
    return s;
}

// Inserts "," every three digits of the integer part of a plain decimal text.
std::string Group(std::string s) {
    std::size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
    std::size_t end = s.find('.');
    if (end == std::string::npos) end = s.size();
    for (std::size_t i = end; i > start + 3; i -= 3) s.insert(i - 3, 1, ',');
    return s;
}

// Lays out the shortest round-trip digits given in scientific form ("1.2345e+02").
std::string LayOutShortest(const char* first, const char* last) {
    std::string sci(first, last);
    std::string out;
    std::size_t pos = 0;
    if (sci[0] == '-') {
        out = "-";
        pos = 1;
    }
    std::size_t e = sci.find('e');
    std::string digits;
    for (std::size_t i = pos; i < e; ++i)
        if (sci[i] != '.') digits.push_back(sci[i]);
    int exp = std::atoi(sci.c_str() + e + 1);
    if (digits == "0") return "0";  // also -0
    if (exp >= -5 && exp < 15) {
        int n = static_cast<int>(digits.size());
        if (exp < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exp - 1), '0');
            out += digits;
        } else if (exp + 1 >= n) {
            out += digits;
            out.append(static_cast<std::size_t>(exp + 1 - n), '0');
        } else {
            out += digits.substr(0, static_cast<std::size_t>(exp + 1));
            out += '.';
            out += digits.substr(static_cast<std::size_t>(exp + 1));
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += exp < 0 ? "E-" : "E+";
    int a = exp < 0 ? -exp : exp;
    if (a < 10) out += '0';
    out += std::to_string(a);
    return out;
}

template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    out = T{};
    std::size_t i = 0;
    if (!text.empty() && text[0] == '+') {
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
    if (res.ec != std::errc() || res.ptr != last) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

}  // namespace

std::string Format::N0(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    return Group(FixedText(value, 0));
}

std::string Format::N0Int(std::int64_t value) {
    return Group(Int(value));
}

std::string Format::Pad2(std::int64_t value) {
    bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return negative ? "-" + digits : digits;
}

std::string Format::Fixed(double value, int decimals) {
    return FixedText(value, decimals);
}

std::string Format::Float(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    return LayOutShortest(buf, res.ptr);
}

std::string Format::Double(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    return LayOutShortest(buf, res.ptr);
}

std::string Format::Int(std::int64_t value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, res.ptr);
}

std::string Format::Bool(bool value) {
    return value ? "True" : "False";
}

std::string Format::Time(double seconds) {
    if (!(seconds > 0.0)) return "00:00:00";  // negative, zero and NaN
    if (seconds > 1e12) seconds = 1e12;
    // Times usually come from floats: a value a couple of float steps below a hundredth (0.29f is
    // 0.2899999916...) counts as reaching it, so the digits match the decimal the clock meant.
    double hundredthsExact = seconds * 100.0;
    double slack = hundredthsExact * 2.4e-7 + 1e-6;
    auto total = static_cast<std::int64_t>(std::floor(hundredthsExact + slack));
    std::int64_t minutes = total / 6000;
    std::int64_t secs = (total / 100) % 60;
    std::int64_t hundredths = total % 100;
    return Pad2(minutes) + ":" + Pad2(secs) + ":" + Pad2(hundredths);
}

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
