#pragma once
#include <string>

#include "engine/render/Texture.h"

namespace eng {

// A texture a camera draws into (mirrors, minimaps). It lives on the GPU only; its size is fixed
// until Release, after which a new size may be set.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 16, std::string name = "RenderTexture");

    bool isRenderTexture() const override { return true; }
    int depth() const { return depthBits_; }
    bool isPowerOfTwo = false;
    // Drops the GPU storage; the next draw into it makes it again at the current size.
    void Release();
    void SetSize(int width, int height);
    // Grows when the storage must be made again.
    uint32_t generation() const { return generation_; }

private:
    int depthBits_;
    uint32_t generation_ = 1;
};

}  // namespace eng
