#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Texture2D;

// Where one glyph sits, in pixels relative to the pen on the baseline (y up), and its cell in the
// shared glyph atlas.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool visible = false;
};

// A TrueType face from the bundled fonts (DejaVu Sans, regular and bold). Glyphs are rasterised on
// first use at the exact pixel size asked for into one shared 8-bit atlas, so text stays crisp at
// every interface scale. When the atlas fills up it starts over (atlasGeneration grows).
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static const std::shared_ptr<Font>& Regular();
    static const std::shared_ptr<Font>& Bold();
    // "Regular" / "DejaVuSans" or "Bold" / "DejaVuSans-Bold"; null (logged once) for other names.
    static std::shared_ptr<Font> Find(std::string_view name);

    const std::string& name() const { return name_; }
    // False when the font file could not be read (text then draws nothing).
    bool valid() const;
    float ascent(int pixelSize) const;
    float descent(int pixelSize) const;  // negative: below the baseline
    float lineHeight(int pixelSize) const;
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    float Kerning(uint32_t left, uint32_t right, int pixelSize) const;

    static const std::shared_ptr<Texture2D>& atlas();
    static uint32_t atlasGeneration();
    // Uploads glyphs added since the last call (renderers call it before drawing text).
    static void FlushAtlas();

private:
    struct Impl;
    Font(std::string name, std::string file);
    std::string name_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
