#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

namespace eng {

class Bitmap;

enum class TextureFormat { RGBA32, R8 };

// A picture kept in memory and uploaded to the GPU after Apply. R8 textures (glyph atlases) keep one
// byte per pixel in the red channel. Rows run from the bottom up.
class Texture2D : public Texture {
public:
    // False: textures made from now on keep no pixels, for a run that never draws (headless).
    // Such a texture keeps its size; writes to it are dropped, reads give clear black, data() is null.
    static inline bool keepPixels = true;

    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = true,
              std::string name = "Texture2D");
    explicit Texture2D(const Bitmap& bitmap, std::string name = "Texture2D");

    TextureFormat format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    int bytesPerPixel() const { return format_ == TextureFormat::R8 ? 1 : 4; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    void Fill(Color c);
    uint8_t* data() { return pixels_.empty() ? nullptr : pixels_.data(); }
    const uint8_t* data() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    bool hasPixels() const { return !pixels_.empty(); }
    // Makes the changed pixels visible to the GPU. Rows rowBegin..rowEnd (exclusive) tell a backend
    // that only those changed, so an atlas that gained a glyph uploads a strip, not the whole image.
    void Apply() { Apply(0, height_); }
    void Apply(int rowBegin, int rowEnd);
    uint32_t version() const { return version_; }
    int appliedRowBegin() const { return appliedRowBegin_; }
    int appliedRowEnd() const { return appliedRowEnd_; }

    // A texture that stands in for a missing one: magenta, so the fault is seen at once.
    bool isMissing() const { return missing_; }

    // Shared 2x2 fallbacks, never modified.
    static const std::shared_ptr<Texture2D>& white();
    static const std::shared_ptr<Texture2D>& black();
    static const std::shared_ptr<Texture2D>& grey();
    static const std::shared_ptr<Texture2D>& missing();
    // A PNG from disk; a missing or broken file gives the magenta texture and one log line.
    static std::shared_ptr<Texture2D> LoadPng(const std::filesystem::path& path);

private:
    TextureFormat format_;
    bool mipmaps_;
    bool missing_ = false;
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 1;
    int appliedRowBegin_ = 0;
    int appliedRowEnd_ = 0;
};

}  // namespace eng
