/*
 * Checks colours as they move between RGB, HSV, 8-bit, hex and linear forms, along with the
 * arithmetic and the named constants. One table of matching RGB and HSV values drives the
 * conversion in both directions, and a second test repeats it many times to catch drift. Computed
 * channels are compared within a tolerance, while results that must be exact use operator==. Hue
 * is a fraction of a full turn in [0, 1), not degrees.
 */
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

void ExpectNear(Color actual, Color expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tol);
    EXPECT_NEAR(actual.g, expected.g, tol);
    EXPECT_NEAR(actual.b, expected.b, tol);
    EXPECT_NEAR(actual.a, expected.a, tol);
}

struct HsvCase {
    Color rgb;
    float h, s, v;
};

// The colours leave alpha out and rely on its default of 1. For {0.2, 0.4, 0.3} the largest
// channel is 0.4 and the spread is 0.2, so s = 0.2 / 0.4 = 0.5 and h = (2 + (0.3 - 0.2) / 0.2) / 6
// = 5/12. Greys and black have no hue and expect 0.
const HsvCase kHsvCases[] = {
    {{1, 0, 0}, 0.0f, 1.0f, 1.0f},
    {{0, 1, 0}, 1.0f / 3.0f, 1.0f, 1.0f},
    {{0, 0, 1}, 2.0f / 3.0f, 1.0f, 1.0f},
    {{1, 1, 0}, 1.0f / 6.0f, 1.0f, 1.0f},
    {{1, 0, 1}, 5.0f / 6.0f, 1.0f, 1.0f},
    {{0.5f, 0.25f, 0.25f}, 0.0f, 0.5f, 0.5f},
    {{0.2f, 0.4f, 0.3f}, 5.0f / 12.0f, 0.5f, 0.4f},
    {{1, 0, 0.5f}, 11.0f / 12.0f, 1.0f, 1.0f},
    {{0.5f, 0.5f, 0.5f}, 0.0f, 0.0f, 0.5f},
    {{0, 0, 0}, 0.0f, 0.0f, 0.0f},
    {{2, 1, 1}, 0.0f, 0.5f, 2.0f},  // HDR: value above 1
};

TEST(ColorHsv, ConvertsBothWays) {
    for (const auto& c : kHsvCases) {
        SCOPED_TRACE(testing::Message() << "rgb " << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b);
        // No row expects -1, so an output that is left unwritten fails.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        ExpectNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
    }
}

TEST(ColorHsv, RoundTripIsStable) {
    // Converting back and forth many times must not drift.
    for (float h = 0.0f; h < 1.0f; h += 0.037f) {
        for (float s : {0.25f, 0.6f, 1.0f}) {
            for (float v : {0.5f, 0.9f, 1.0f, 1.7f}) {
                Color c = Color::HSVToRGB(h, s, v);
                Color start = c;
                for (int i = 0; i < 20; ++i) {
                    float hh, ss, vv;
                    Color::RGBToHSV(c, hh, ss, vv);
                    EXPECT_GE(hh, 0.0f);
                    EXPECT_LT(hh, 1.0f);
                    c = Color::HSVToRGB(hh, ss, vv);
                }
                ExpectNear(c, start, 1e-4f);
                float hh, ss, vv;
                Color::RGBToHSV(c, hh, ss, vv);
                EXPECT_NEAR(ss, s, 1e-4f);
                EXPECT_NEAR(vv, v, 1e-4f);
            }
        }
    }
}

TEST(ColorHsv, HdrKeepsValuesAboveOneUnlessTurnedOff) {
    Color hdr = Color::HSVToRGB(0.0f, 0.5f, 2.0f);
    ExpectNear(hdr, {2.0f, 1.0f, 1.0f});
    Color ldr = Color::HSVToRGB(0.0f, 0.5f, 2.0f, false);
    // The clamp comes after the conversion: (2, 1, 1) is cut to white. Clamping v to 1 first would
    // give (1, 0.5, 0.5).
    ExpectNear(ldr, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Color::HSVToRGB(0.3f, 0.0f, 0.7f), (Color{0.7f, 0.7f, 0.7f}));  // grey for any hue
    // Hue wraps around: 1.25 and -0.75 are 0.25; a hue a hair below 0 stays red.
    ExpectNear(Color::HSVToRGB(1.25f, 1, 1), Color::HSVToRGB(0.25f, 1, 1));
    ExpectNear(Color::HSVToRGB(-0.75f, 1, 1), Color::HSVToRGB(0.25f, 1, 1));
    ExpectNear(Color::HSVToRGB(-1e-9f, 1, 1), Color::red());
    EXPECT_EQ(Color::HSVToRGB(0.5f, 1, 1).a, 1.0f);
}

TEST(ColorBasics, OperatorsLerpAndConstants) {
    Color a{0.2f, 0.4f, 0.6f, 1.0f};
    ExpectNear(a * 0.5f, {0.1f, 0.2f, 0.3f, 0.5f});
    ExpectNear(a * Color{0.5f, 0.5f, 0.5f, 0.5f}, {0.1f, 0.2f, 0.3f, 0.5f});
    ExpectNear(a + a - a, a);
    ExpectNear(Color::Lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1.0f});
    // Lerp limits t to 1 and so lands on white exactly.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    ExpectNear(Color::LerpUnclamped(Color::black(), Color::white(), 2.0f), {2, 2, 2, 1});
    EXPECT_EQ(Color::red(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(Color::green(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ(Color{}.a, 1.0f);
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::red().grayscale(), 0.299f, 1e-6f);
}

TEST(ColorBasics, EightBitConversions) {
    EXPECT_EQ(Color::FromRGBA8(255, 0, 51, 255), (Color{1.0f, 0.0f, 0.2f, 1.0f}));
    // The hex digits read as red, green, blue, alpha, so the last byte 0x80 gives alpha 128.
    EXPECT_EQ(Color::FromHex(0xFF000080u).ToColor32(), (Color32{255, 0, 0, 128}));
    // Channels are clamped to [0, 1] first; 0.5 * 255 = 127.5 then rounds up to 128.
    EXPECT_EQ((Color{2.0f, -1.0f, 0.5f, 1.0f}).ToColor32(), (Color32{255, 0, 128, 255}));
    for (int i = 0; i < 256; ++i) {
        auto b = static_cast<std::uint8_t>(i);
        EXPECT_EQ(Color32(b, b, b, b).ToColor().ToColor32(), Color32(b, b, b, b));
    }
}

TEST(ColorBasics, SrgbConversionRoundTrips) {
    Color c{0.0f, 0.2f, 0.5f, 0.3f};
    ExpectNear(c.linear().gamma(), c, 1e-5f);
    // 0.5 lies on the power part of the sRGB curve: ((0.5 + 0.055) / 1.055)^2.4 = 0.21404.
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).linear().r, 0.2140411f, 1e-5f);
    EXPECT_EQ(c.linear().a, 0.3f);
}

}  // namespace
}  // namespace eng
