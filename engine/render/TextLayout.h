#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace eng {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// One glyph placed in a box whose origin is its bottom-left corner (pixels, y up).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Where the caret stands before character i (the last entry is after the last character).
struct CaretStop {
    float x = 0.0f;
    float baseline = 0.0f;
    int byteIndex = 0;
};

struct TextSettings {
    Font* font = nullptr;
    int pixelSize = 16;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    Vector2 box;           // size of the box the text is placed in
    bool wrap = true;      // break lines that are wider than the box
    bool truncate = false; // drop lines that do not fit the box's height
    bool snap = true;      // whole-pixel pen positions for crisp screen text
};

// Lays out UTF-8 text (invalid bytes show as U+FFFD, control characters other than line breaks are
// dropped): line breaking at spaces, kerning, alignment in the box. Never allocates once its output
// vectors have grown to the text's size.
class TextLayout {
public:
    // Returns the size the lines take (widest line, total height).
    static Vector2 Build(std::string_view text, const TextSettings& settings, std::vector<GlyphQuad>& out,
                         std::vector<CaretStop>* carets = nullptr);
    // Size only.
    static Vector2 Measure(std::string_view text, const TextSettings& settings);
    // Next code point from text at i (advancing i).
    static uint32_t DecodeUtf8(std::string_view text, size_t& i);
};

}  // namespace eng
