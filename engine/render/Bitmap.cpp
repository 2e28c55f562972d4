/*
 * Holds a picture as one row-major array, bottom row first, and converts it to and from PNG with
 * stb. The flip switches are global to stb, so each is set just before its call and cleared
 * straight after. Loading asks for four channels whatever the source has, which lets the bytes be
 * copied straight into the pixels.
 */
#include "engine/render/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

Bitmap::Bitmap(int width, int height, Color32 fill) {
    Resize(width, height);
    std::fill(pixels_.begin(), pixels_.end(), fill);
}

// Negative sizes become zero. Old pixels keep their array index, not their coordinates: going from
// width 4 to 2 turns (0,1) into (0,2).
void Bitmap::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

Color32 Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

// Writes outside the picture are ignored, so callers can draw across its edges.
void Bitmap::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

bool Bitmap::WritePng(const std::filesystem::path& path) const {
    if (empty()) {
        Log::Error("Cannot write an empty picture to " + path.string());
        return false;
    }
    // Our rows run bottom-up; PNG rows run top-down.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.string().c_str(), width_, height_, 4, pixels_.data(), width_ * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) Log::Error("Cannot write " + path.string());
    return ok != 0;
}

std::optional<Bitmap> Bitmap::DecodePng(const unsigned char* bytes, size_t size) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!data) return std::nullopt;
    Bitmap out(w, h);
    // Relies on Color32 being four bytes in RGBA order.
    std::memcpy(out.pixels_.data(), data, static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return out;
}

// Gives nullopt, without logging, when the file cannot be read or decoded.
std::optional<Bitmap> Bitmap::ReadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!data) return std::nullopt;
    Bitmap out(w, h);
    std::memcpy(out.pixels_.data(), data, static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace eng
