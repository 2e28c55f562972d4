#pragma once
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace eng {

class Texture;

// A region of a texture drawn by interface images, with borders (left, bottom, right, top, in
// texture pixels) that stay unstretched when the image is sliced.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector4 border = {},
                                          std::string name = "Sprite");

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vector4& border() const { return border_; }
    // The rectangle in 0..1 texture coordinates.
    Rect uvRect() const;

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector4 border_;
};

}  // namespace eng
