/*
 * Stores a colour as four bytes, opaque black by default, and widens it to the float Color, whose
 * ToColor32 leads back.
 */
#pragma once
#include "engine/math/Color.h"

#include <cstdint>

namespace eng {

// An RGBA colour with 8 bits per channel: vertex colours, texture pixels.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}

    // Dividing by 255 and rounding back in Color::ToColor32 returns the same bytes.
    constexpr Color ToColor() const { return Color::FromRGBA8(r, g, b, a); }

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }
};

}  // namespace eng
