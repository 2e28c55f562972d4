/*
 * Keeps a draw target at least one pixel wide and high, and raises a generation number whenever
 * its storage is dropped or its size is set.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace eng {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Texture(std::move(name), std::max(width, 1), std::max(height, 1)), depthBits_(depthBits) {
    wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::Release() { ++generation_; }

void RenderTexture::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    ++generation_;
}

}  // namespace eng
