#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace eng {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain block of colour) filling the element's rectangle. Sliced images keep the
// sprite's borders unstretched (rounded panels of any size); borders too wide for the rectangle
// shrink evenly, so round corners stay round and a thin bar of a round sprite is a pill. Filled
// images show fillAmount of the sprite (of its sliced shape when it has borders): from the left
// (origin 0) or right (1), the bottom (0) or top (1), or round the centre starting at the bottom
// (0), right (1), top (2) or left (3).
class Image : public Graphic {
public:
    Image() = default;
    Image(const Image& other) = default;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Scales sliced borders down (2: borders half as wide).
    float pixelsPerUnitMultiplier = 1.0f;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (NaN reads as 0), so code that adds or subtracts reaches the ends exactly.
    void SetFillAmount(float amount);

    void Populate(UIGeometry& geometry, const UIDrawContext& ctx) override;

private:
    void Sliced(UIGeometry& g, const Sprite& s, Color32 c);
    void Filled(UIGeometry& g, const Sprite& s, Color32 c);
    float fillAmount_ = 1.0f;
};

}  // namespace eng
