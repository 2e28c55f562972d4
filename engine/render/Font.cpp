/*
 * Turns glyph outlines from TrueType files into pixels with stb_truetype and keeps them in one
 * texture shared by all fonts. GetGlyph does the main work: it looks in the font's own cache, and
 * on a miss finds a cell in the atlas, draws the glyph there and records its box and texture
 * coordinates. New rows are only marked dirty, so FlushAtlas has to run before text is drawn. When
 * the atlas is full it is wiped and its generation goes up, which makes each font drop its cache.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

constexpr int kAtlasSize = 2048;
// Empty pixels between cells; bilinear filtering reads neighbouring texels, and without the gap
// one glyph would bleed into the next.
constexpr int kPadding = 2;

// One shelf packer over the shared atlas, for all fonts.
struct Atlas {
    std::shared_ptr<Texture2D> texture;
    int penX = kPadding, penY = kPadding, shelfHeight = 0;
    // Half-open range of rows changed since the last upload. Begin at the atlas size and end at 0
    // means nothing is dirty, and min and max then widen it from the first glyph on.
    int dirtyBegin = kAtlasSize, dirtyEnd = 0;
    uint32_t generation = 1;

    Atlas() {
        texture = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, TextureFormat::R8, false, "GlyphAtlas");
        texture->wrapMode = TextureWrapMode::Clamp;
        texture->filterMode = FilterMode::Bilinear;
        texture->Apply();
    }
    // Finds room for a w x h cell; false when the atlas is full.
    bool Allocate(int w, int h, int& x, int& y) {
        if (w + 2 * kPadding > kAtlasSize || h + 2 * kPadding > kAtlasSize) return false;
        // Starts a new shelf when the row is used up. With penX 2000 and a cell 60 wide, 2062
        // passes 2048, so the pen returns to 2, and from penY 2 with a shelf 30 high it moves to
        // 34.
        if (penX + w + kPadding > kAtlasSize) {
            penX = kPadding;
            penY += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        if (penY + h + kPadding > kAtlasSize) return false;
        x = penX;
        y = penY;
        penX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }
    // Wipes the pixels and marks every row dirty, so the next flush also clears the old glyphs
    // from the uploaded copy. Raising the generation is what invalidates the caches of the other
    // fonts.
    void Reset() {
        if (uint8_t* pixels = texture->data()) std::fill(pixels, pixels + kAtlasSize * kAtlasSize, uint8_t{0});
        penX = penY = kPadding;
        shelfHeight = 0;
        dirtyBegin = 0;
        dirtyEnd = kAtlasSize;
        ++generation;
    }
};

Atlas& SharedAtlas() {
    static Atlas a;
    return a;
}

struct FontSlot {
    const char* name;
    const char* alias;
    const char* file;
};
constexpr FontSlot kFonts[] = {
    {"Regular", "DejaVuSans", "fonts/DejaVuSans.ttf"},
    {"Bold", "DejaVuSans-Bold", "fonts/DejaVuSans-Bold.ttf"},
};

}  // namespace

struct Font::Impl {
    // The whole font file; info points into these bytes, so they must stay unchanged as long as
    // the font is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    int ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<uint64_t, Glyph> glyphs;
    uint32_t generation = 0;
    std::vector<unsigned char> scratch;
    // px is the em size, not the line height: in a face with 2048 units to the em, 16 px gives
    // 1/128, and an ascent of 1920 units becomes 15 pixels.
    float Scale(int px) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px)); }
};

Font::Font(std::string name, std::string file) : name_(std::move(name)), impl_(std::make_unique<Impl>()) {
    const auto path = Resources::assetDirectory() / file;
    std::ifstream in(path, std::ios::binary);
    if (in) impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!impl_->data.empty() &&
        stbtt_InitFont(&impl_->info, impl_->data.data(), stbtt_GetFontOffsetForIndex(impl_->data.data(), 0))) {
        impl_->ok = true;
        stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    } else {
        Log::Error("Font " + name_ + " could not be read from " + path.string() + "; its text will not show");
    }
}

Font::~Font() = default;

const std::shared_ptr<Font>& Font::Regular() {
    static const std::shared_ptr<Font> f(new Font(kFonts[0].name, kFonts[0].file));
    return f;
}

const std::shared_ptr<Font>& Font::Bold() {
    static const std::shared_ptr<Font> f(new Font(kFonts[1].name, kFonts[1].file));
    return f;
}

std::shared_ptr<Font> Font::Find(std::string_view name) {
    if (name == kFonts[0].name || name == kFonts[0].alias) return Regular();
    if (name == kFonts[1].name || name == kFonts[1].alias) return Bold();
    Log::WarningOnce("font:" + std::string(name), "Font not found: " + std::string(name));
    return nullptr;
}

bool Font::valid() const { return impl_->ok; }

float Font::ascent(int px) const { return impl_->ok ? impl_->ascent * impl_->Scale(px) : 0.0f; }
float Font::descent(int px) const { return impl_->ok ? impl_->descent * impl_->Scale(px) : 0.0f; }
float Font::lineHeight(int px) const {
    return impl_->ok ? (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(px) : static_cast<float>(px);
}

float Font::Kerning(uint32_t left, uint32_t right, int px) const {
    if (!impl_->ok) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           impl_->Scale(px);
}

// The result refers into the cache. Later insertions leave it in place, but a full atlas clears
// the map, so a caller should copy what it needs before asking for another glyph.
const Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    static const Glyph none;
    Impl& m = *impl_;
    if (!m.ok || pixelSize <= 0) return none;
    pixelSize = std::min(pixelSize, 512);
    Atlas& atlas = SharedAtlas();
    if (m.generation != atlas.generation) {
        m.glyphs.clear();
        m.generation = atlas.generation;
    }
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = m.glyphs.find(key); it != m.glyphs.end()) return it->second;

    // Characters the face lacks draw as its missing-glyph box.
    int index = stbtt_FindGlyphIndex(&m.info, static_cast<int>(codepoint));
    const float scale = m.Scale(pixelSize);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&m.info, index, &adv, &lsb);
    Glyph g;
    g.advance = static_cast<float>(adv) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&m.info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // An empty box, as for a space, takes no atlas room: the glyph keeps its advance, stays
    // invisible and is still cached.
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (!atlas.Allocate(w, h, ax, ay)) {
            // Full: start over. Texts re-lay themselves out when they see the new generation.
            Log::Info("Glyph atlas full; rebuilding it");
            atlas.Reset();
            m.glyphs.clear();
            m.generation = atlas.generation;
            // Still no room in an empty atlas: the glyph is cached as invisible with its advance,
            // so text goes on without it.
            if (!atlas.Allocate(w, h, ax, ay)) return m.glyphs.emplace(key, g).first->second;
        }
        // stb writes rows top-down; the atlas keeps them bottom-up like every texture.
        if (uint8_t* dst = atlas.texture->data()) {
            // Drawn to scratch first because the rows need turning over: for a cell 10 high at ay
            // 2, scratch row 0 goes to atlas row 11 and row 9 to row 2.
            m.scratch.assign(static_cast<size_t>(w) * h, 0);
            stbtt_MakeGlyphBitmap(&m.info, m.scratch.data(), w, h, w, scale, scale, index);
            for (int row = 0; row < h; ++row)
                std::copy_n(m.scratch.data() + static_cast<size_t>(row) * w, w,
                            dst + static_cast<size_t>(ay + h - 1 - row) * kAtlasSize + ax);
        }
        atlas.dirtyBegin = std::min(atlas.dirtyBegin, ay);
        atlas.dirtyEnd = std::max(atlas.dirtyEnd, ay + h);
        g.visible = true;
        g.x0 = static_cast<float>(x0);
        g.x1 = static_cast<float>(x1);
        // stb's y grows downward from the baseline, so the signs flip and top and bottom swap: a
        // box from -12 to 3 becomes y0 -3 and y1 12.
        g.y0 = static_cast<float>(-y1);
        g.y1 = static_cast<float>(-y0);
        const float inv = 1.0f / static_cast<float>(kAtlasSize);
        g.u0 = static_cast<float>(ax) * inv;
        g.u1 = static_cast<float>(ax + w) * inv;
        g.v0 = static_cast<float>(ay) * inv;
        g.v1 = static_cast<float>(ay + h) * inv;
    }
    return m.glyphs.emplace(key, g).first->second;
}

const std::shared_ptr<Texture2D>& Font::atlas() { return SharedAtlas().texture; }
uint32_t Font::atlasGeneration() { return SharedAtlas().generation; }

void Font::FlushAtlas() {
    Atlas& a = SharedAtlas();
    if (a.dirtyEnd <= a.dirtyBegin) return;
    a.texture->Apply(a.dirtyBegin, a.dirtyEnd);
    a.dirtyBegin = kAtlasSize;
    a.dirtyEnd = 0;
}

}  // namespace eng
