#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace eng {

// An RGBA8 picture in memory, rows from the bottom up (as GL reads them): screenshots, texture
// sources, test probes.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // (x, y) from the bottom-left; out-of-range reads give transparent black.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    Color32* data() { return pixels_.data(); }
    const Color32* data() const { return pixels_.data(); }
    void Resize(int width, int height);

    // PNG files; false (logged) on failure.
    bool WritePng(const std::filesystem::path& path) const;
    static std::optional<Bitmap> ReadPng(const std::filesystem::path& path);
    static std::optional<Bitmap> DecodePng(const unsigned char* bytes, size_t size);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace eng
