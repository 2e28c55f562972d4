/*
 * Keeps pixels in a byte array that callers edit freely, then publish with Apply, which records
 * the changed rows and raises the version. Shared solid textures are built on first use, and
 * LoadPng falls back to one of them on failure. With pixel storage switched off, sizes and
 * versions still work.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Bitmap.h"

namespace eng {
namespace {
std::shared_ptr<Texture2D> Solid(const char* name, Color c) {
    auto t = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false, name);
    t->Fill(c);
    t->filterMode = FilterMode::Point;
    t->Apply();
    return t;
}
}  // namespace

// Sizes are raised to at least 1, so clamping a coordinate to width - 1 has a valid range.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps, std::string name)
    : Texture(std::move(name), std::max(width, 1), std::max(height, 1)), format_(format), mipmaps_(mipmaps) {
    if (keepPixels) pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    // Until the first Apply, the whole image counts as changed.
    appliedRowEnd_ = height_;
}

Texture2D::Texture2D(const Bitmap& bitmap, std::string name)
    : Texture2D(bitmap.width(), bitmap.height(), TextureFormat::RGBA32, true, std::move(name)) {
    // Copies the full RGBA array, so the bitmap must hold four bytes per pixel. An empty bitmap
    // leaves a zeroed texture.
    if (!bitmap.empty() && hasPixels()) std::memcpy(pixels_.data(), bitmap.data(), pixels_.size());
}

Color Texture2D::GetPixel(int x, int y) const {
    // Reads outside the image return the nearest edge pixel, whereas writes outside are dropped.
    x = Mathf::Clamp(x, 0, width_ - 1);
    y = Mathf::Clamp(y, 0, height_ - 1);
    if (!hasPixels()) return Color(0.0f, 0.0f, 0.0f, 0.0f);
    // Rows are packed without padding: in an RGBA image 4 wide, pixel (1, 2) starts at byte (2 * 4
    // + 1) * 4 = 36.
    const size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
    if (format_ == TextureFormat::R8) return Color(pixels_[i] / 255.0f, 0.0f, 0.0f, 1.0f);
    return Color32(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]).ToColor();
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, c.ToColor32()); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !hasPixels()) return;
    const size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
    if (format_ == TextureFormat::R8) {
        pixels_[i] = c.r;
        return;
    }
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
}

void Texture2D::Fill(Color c) {
    if (!hasPixels()) return;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

void Texture2D::Apply(int rowBegin, int rowEnd) {
    // The end is clamped against the clamped start, so the range never turns negative: at height
    // 256, rows 250 to 300 become 250 to 256, and 10 to 5 becomes the empty range 10 to 10. Each
    // call replaces the stored range.
    appliedRowBegin_ = Mathf::Clamp(rowBegin, 0, height_);
    appliedRowEnd_ = Mathf::Clamp(rowEnd, appliedRowBegin_, height_);
    ++version_;
}

const std::shared_ptr<Texture2D>& Texture2D::white() {
    static const std::shared_ptr<Texture2D> t = Solid("White", Color::white());
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::black() {
    static const std::shared_ptr<Texture2D> t = Solid("Black", Color::black());
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::grey() {
    static const std::shared_ptr<Texture2D> t = Solid("Grey", Color(0.5f, 0.5f, 0.5f, 1.0f));
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::missing() {
    static const std::shared_ptr<Texture2D> t = [] {
        auto m = Solid("Missing", Color::magenta());
        m->missing_ = true;
        return m;
    }();
    return t;
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::filesystem::path& path) {
    auto bitmap = Bitmap::ReadPng(path);
    if (!bitmap) {
        Log::WarningOnce("texture:" + path.string(), "Texture not found or unreadable: " + path.string());
        // Callers get a usable texture rather than null, and failed loads share this one object.
        return missing();
    }
    auto t = std::make_shared<Texture2D>(*bitmap, path.stem().string());
    t->Apply();
    return t;
}

}  // namespace eng
