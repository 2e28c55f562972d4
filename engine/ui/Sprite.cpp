/*
 * Builds sprites as a texture region with borders, and converts that region to texture coordinates
 * by dividing by the texture's size.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector4 border, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->border_ = border;
    s->name_ = std::move(name);
    return s;
}

Rect Sprite::uvRect() const {
    // Without a texture there is no size to divide by, so the full unit square is returned.
    if (!texture_) return Rect(0, 0, 1, 1);
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

}  // namespace eng
