#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Font;

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A label in its element's rectangle. Text is plain (no markup), so typed names show as typed.
// Glyphs are rasterised at the size they take on screen, so text stays sharp at every resolution.
class Text : public Graphic {
public:
    Text() = default;
    Text(const Text& other);

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) {
        if (text_ != text) text_.assign(text);
    }

    int fontSize = 32;  // canvas units per em
    FontStyle fontStyle = FontStyle::Normal;
    std::shared_ptr<Font> font;  // null: the bundled face for fontStyle
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks the size (down to the minimum) until the text fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Font* activeFont() const;
    // Size the text takes unwrapped at fontSize, in canvas units.
    Vector2 preferredSize() const;
    // Caret stops of the last layout, in local units (relative to the pivot).
    void GetCaretStops(std::vector<CaretStop>& out);
    // Line height of the last layout, in local units.
    float lineHeight() const;

    void Populate(UIGeometry& geometry, const UIDrawContext& ctx) override;
    // Layout inputs used last; visible for tests.
    int lastPixelSize() const { return key_.pixelSize; }
    int glyphCount() const { return static_cast<int>(quads_.size()); }

private:
    TextSettings Settings(int pixelSize, Vector2 box) const;
    void Relayout(float scale);

    std::string text_;
    std::vector<GlyphQuad> quads_;
    struct Key {
        std::string text;
        int pixelSize = -1;
        int requested = -1;
        Vector2 box;
        TextAnchor alignment{};
        float lineSpacing = 0;
        bool wrap = false, truncate = false, bestFit = false;
        int bestMin = 0, bestMax = 0;
        const Font* font = nullptr;
        uint32_t atlas = 0;
    } key_;
    float scale_ = 1.0f;
};

}  // namespace eng
