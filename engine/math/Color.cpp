/*
 * Converts float colours to bytes, between sRGB and linear light, and to and from hue, saturation
 * and value. Small per-channel helpers do the arithmetic. The sRGB conversions carry alpha through
 * untouched, and nothing here keeps state.
 */
#include "engine/math/Color.h"

#include "engine/math/Color32.h"

#include <cmath>

namespace eng {

namespace {

std::uint8_t ToByte(float c) {
    if (!(c > 0.0f)) return 0;  // also NaN
    if (c >= 1.0f) return 255;
    // lround takes halves away from zero: 0.5 gives 127.5 and so 128.
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

float Clamp01(float c) {
    return c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
}

// Negative input takes the straight-line branch, so pow never gets a negative base.
float SrgbToLinear(float c) {
    if (c <= 0.04045f) return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
    if (c <= 0.0031308f) return c * 12.92f;
    return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

Color32 Color::ToColor32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Color Color::linear() const {
    return {SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b), a};
}

Color Color::gamma() const {
    return {LinearToSrgb(r), LinearToSrgb(g), LinearToSrgb(b), a};
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float maxC = c.maxColorComponent();
    float minC = c.r < c.g ? c.r : c.g;
    minC = minC < c.b ? minC : c.b;
    float delta = maxC - minC;
    v = maxC;
    if (delta <= 0.0f || maxC <= 0.0f) {
        // Grey (or black): hue and saturation are undefined; report 0.
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxC;
    float sector;
    // maxC is an exact copy of one channel, so == is reliable. On a tie red wins over green, and
    // green over blue.
    if (c.r == maxC)
        sector = (c.g - c.b) / delta;  // between yellow and magenta
    else if (c.g == maxC)
        sector = 2.0f + (c.b - c.r) / delta;
    else
        sector = 4.0f + (c.r - c.g) / delta;
    h = sector / 6.0f;
    // The red case can be negative: (1, 0, 1) has sector -1 and h -1/6, which becomes 0.833.
    if (h < 0.0f) h += 1.0f;
    // Adding 1 to a tiny negative hue can round to exactly 1.0; this keeps h below 1.
    if (h >= 1.0f) h -= 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out{v, v, v, 1.0f};
    if (s != 0.0f) {
        h -= std::floor(h);
        float h6 = h * 6.0f;
        int sector = static_cast<int>(std::floor(h6));
        if (sector >= 6) sector = 0;  // h just below 0 wraps to exactly 1.0
        // With h = 0.25, s = 1 and v = 1, h6 is 1.5, so sector is 1, f and q are 0.5, and the
        // result is (0.5, 1, 0).
        float f = h6 - std::floor(h6);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0:
                out = {v, t, p, 1.0f};
                break;
            case 1:
                out = {q, v, p, 1.0f};
                break;
            case 2:
                out = {p, v, t, 1.0f};
                break;
            case 3:
                out = {p, q, v, 1.0f};
                break;
            case 4:
                out = {t, p, v, 1.0f};
                break;
            default:
                out = {v, p, q, 1.0f};
                break;
        }
    }
    if (!hdr) {
        out.r = Clamp01(out.r);
        out.g = Clamp01(out.g);
        out.b = Clamp01(out.b);
    }
    return out;
}

}  // namespace eng
