/*
 * Holds what textures have in common: name, size, sampling modes and a resource id fixed for the
 * object's lifetime. The protected constructor leaves creation to derived classes.
 */
#pragma once
#include <cstdint>
#include <string>

namespace eng {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// Something a material or sprite can sample: a picture in memory or a render target.
class Texture {
public:
    virtual ~Texture();
    // A copy would carry the same resource id, and destroying either one would report it released
    // for both.
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t resourceId() const { return resourceId_; }
    virtual bool isRenderTexture() const { return false; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

protected:
    Texture(std::string name, int width, int height);
    int width_ = 0;
    int height_ = 0;

private:
    std::string name_;
    uint64_t resourceId_ = 0;
};

}  // namespace eng
