/*
 * Turns UTF-8 text into placed glyph quads and caret stops in three passes: decode into characters
 * with byte offsets, split those into measured lines, then walk the kept lines with a pen that
 * adds kerning and advances. The passes hand data on through shared static scratch lists, so one
 * layout must finish before the next begins. Measure runs the same passes and keeps just the size.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace eng {
namespace {

// Dropped control characters make list positions differ from byte positions, so the source offset
// travels with the code point for the caret stops.
struct Char {
    uint32_t cp;
    int byte;
};
struct Line {
    size_t begin, end;  // into the char list
    float width;
};

// Scratch storage reused by every layout (main thread only).
struct Scratch {
    std::vector<Char> chars;
    std::vector<Line> lines;
};
// Clearing these vectors keeps their capacity, which is what lets repeated layouts avoid
// allocation.
Scratch& Buffers() {
    static Scratch s;
    return s;
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

}  // namespace

// Needs i < s.size(). The lead byte gives the top bits and each continuation byte adds six: E2 82
// AC gives 2, then 130, then 8364 (U+20AC).
uint32_t TextLayout::DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes on it: C3 41 gives U+FFFD and
        // then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

Vector2 TextLayout::Measure(std::string_view text, const TextSettings& settings) {
    static std::vector<GlyphQuad> ignored;
    ignored.clear();
    TextSettings s = settings;
    // Measured height covers the full text, even where Build would drop lines. Wrapping still
    // follows the box width.
    s.truncate = false;
    return Build(text, s, ignored, nullptr);
}

Vector2 TextLayout::Build(std::string_view text, const TextSettings& s, std::vector<GlyphQuad>& out,
                          std::vector<CaretStop>* carets) {
    out.clear();
    if (carets) carets->clear();
    Font* font = s.font;
    if (!font || !font->valid() || s.pixelSize <= 0) return Vector2::zero();
    const int px = s.pixelSize;
    Scratch& sc = Buffers();
    sc.chars.clear();
    sc.lines.clear();
    for (size_t i = 0; i < text.size();) {
        const int at = static_cast<int>(i);
        const uint32_t cp = DecodeUtf8(text, i);
        // Carriage returns go here too, so CR LF counts as one line break.
        if (cp < 0x20 && cp != '\n' && cp != '\t') continue;
        sc.chars.push_back({cp, at});
    }

    // Break into lines: at new lines, and (wrapping) before the word that would overflow the box.
    const float maxWidth = s.wrap && s.box.x > 0.0f ? s.box.x : 1e30f;
    // SIZE_MAX means the current line has no space to break at yet.
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float x = 0.0f, widthAtSpace = 0.0f;
    uint32_t prev = 0;
    for (size_t i = 0; i < sc.chars.size(); ++i) {
        const uint32_t cp = sc.chars[i].cp;
        if (cp == '\n') {
            sc.lines.push_back({lineStart, i, x});
            lineStart = i + 1;
            x = 0.0f;
            lastSpace = SIZE_MAX;
            prev = 0;
            continue;
        }
        const Glyph g = font->GetGlyph(cp, px);
        const float kern = prev ? font->Kerning(prev, cp, px) : 0.0f;
        const float next = x + kern + g.advance;
        // The i > lineStart test leaves at least one character on a line, however narrow the box.
        // Spaces may hang over the edge. With a box of 50 and unkerned advances of 10, "aaa bbb"
        // overflows at the second b: the first line is "aaa" with width 30, and the next starts
        // with "b" carried over.
        if (next > maxWidth && i > lineStart && !IsSpace(cp)) {
            if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                sc.lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
            } else {
                // No usable space, so the word itself is split before this character.
                sc.lines.push_back({lineStart, i, x});
                lineStart = i;
            }
            // Re-measure the carried-over part of the word.
            x = 0.0f;
            prev = 0;
            for (size_t k = lineStart; k < i; ++k) {
                const uint32_t c = sc.chars[k].cp;
                x += (prev ? font->Kerning(prev, c, px) : 0.0f) + font->GetGlyph(c, px).advance;
                prev = c;
            }
            // The carried part lies after the last space, so it holds no break point.
            lastSpace = SIZE_MAX;
            const float k2 = prev ? font->Kerning(prev, cp, px) : 0.0f;
            x += k2 + g.advance;
            prev = cp;
            continue;
        }
        if (IsSpace(cp)) {
            lastSpace = i;
            // Width before the space, so the breaking space does not shift centred or
            // right-aligned lines.
            widthAtSpace = x;
        }
        x = next;
        prev = cp;
    }
    // Pushed even when empty: empty text still has one line, with a height and a caret stop.
    sc.lines.push_back({lineStart, sc.chars.size(), x});

    const float lineHeight = font->lineHeight(px) * s.lineSpacing;
    const float ascent = font->ascent(px);
    size_t lineCount = sc.lines.size();
    if (s.truncate && s.box.y > 0.0f) {
        // Half a pixel of tolerance: at line height 20, a box of 59.6 still fits three lines. One
        // line is kept at the least.
        const auto fit = static_cast<size_t>(std::max(1.0f, std::floor((s.box.y + 0.5f) / lineHeight)));
        lineCount = std::min(lineCount, fit);
    }
    float widest = 0.0f;
    for (size_t l = 0; l < lineCount; ++l) widest = std::max(widest, sc.lines[l].width);
    const float totalHeight = lineHeight * static_cast<float>(lineCount);

    const int a = static_cast<int>(s.alignment);
    // Relies on the order of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
    const int column = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    float top;
    if (row == 0)
        top = s.box.y;
    else if (row == 1)
        top = (s.box.y + totalHeight) * 0.5f;
    else
        top = totalHeight;
    // The first baseline sits one ascent below the top, with the line's spare height split evenly.
    const float firstBaseline = top - ascent - (lineHeight - font->lineHeight(px)) * 0.5f;

    for (size_t l = 0; l < lineCount; ++l) {
        const Line& line = sc.lines[l];
        float penX = column == 0 ? 0.0f : (column == 1 ? (s.box.x - line.width) * 0.5f : s.box.x - line.width);
        float baseline = firstBaseline - lineHeight * static_cast<float>(l);
        if (s.snap) {
            penX = std::round(penX);
            baseline = std::round(baseline);
        }
        uint32_t p = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const uint32_t cp = sc.chars[i].cp;
            if (p) penX += font->Kerning(p, cp, px);
            // Recorded after kerning and before the advance, so the caret touches the glyph it
            // precedes.
            if (carets) carets->push_back({penX, baseline, sc.chars[i].byte});
            const Glyph g = font->GetGlyph(cp, px);
            if (g.visible) {
                // Rounds the drawn position alone; the pen keeps its fraction so errors do not add
                // up along the line.
                const float gx = s.snap ? std::round(penX) : penX;
                out.push_back({gx + g.x0, baseline + g.y0, gx + g.x1, baseline + g.y1, g.u0, g.v0, g.u1, g.v1});
            }
            penX += g.advance;
            p = cp;
        }
        if (carets) {
            const bool lastLine = l + 1 == lineCount;
            // After a split inside a word, this byte gets two stops: here and at the start of the
            // next line.
            const int endByte = line.end < sc.chars.size() ? sc.chars[line.end].byte : static_cast<int>(text.size());
            // The break character (space or new line) gets the stop at the end of its line.
            if (lastLine || line.end < sc.chars.size()) carets->push_back({penX, baseline, endByte});
        }
    }
    return {widest, totalHeight};
}

}  // namespace eng
