#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace eng {

class Font;
class Mesh;

enum class TextAlignment { Left, Center, Right };

// Text placed in the 3-D world (lap boards, speed readouts on a dashboard). It faces its object's
// -Z (towards a camera looking along +Z) and reads left to right along +X.
class TextMesh : public Renderer {
public:
    TextMesh();
    TextMesh(const TextMesh& other);

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    Color color() const { return color_; }
    void SetColor(Color c);

    int fontSize = 64;            // raster size in pixels (sharpness)
    float characterSize = 1.0f;   // metres per em
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1.0f;
    float offsetZ = 0.0f;
    std::shared_ptr<Font> font;   // null: the bold face

    Bounds bounds() const override;
    void CollectDraws(DrawList& out, const CameraView& view) override;
    // The local-space mesh as last built (for tests and tools).
    const Mesh* builtMesh();

private:
    void Rebuild();

    std::string text_;
    Color color_ = Color::white();
    std::shared_ptr<Mesh> mesh_;
    std::vector<GlyphQuad> quads_;
    // What the mesh was built from; a difference triggers a rebuild.
    struct Key {
        std::string text;
        int fontSize = -1;
        float characterSize = 0, lineSpacing = 0, offsetZ = 0;
        TextAnchor anchor{};
        TextAlignment alignment{};
        Color color;
        const Font* font = nullptr;
        uint32_t atlasGeneration = 0;
    } built_;
};

}  // namespace eng
