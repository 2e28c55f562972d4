/*
 * Hands the sprite library one distance function per icon, negative inside the shape, with
 * coordinates centred on the icon.
 */
#include "content/icons/InterfaceIcons.h"

#include <cmath>

#include "content/catalogue/IconPainter.h"
#include "engine/ui/SpriteLibrary.h"

namespace content {

void InterfaceIcons::Register() {
    using P = IconPainter;
    using eng::SpriteLibrary;
    SpriteLibrary::Add("Icon/Star", 64, 64, 0,
                       [](float x, float y) { return P::Star(x, y, 0, -2, 29, 0.45f); });
    SpriteLibrary::Add("Icon/Gear", 64, 64, 0, [](float x, float y) {
        // The cosine peaks eight times round the circle, giving eight teeth: the radius is 28 at
        // angle 0 and 22 at 22.5 degrees.
        const float teeth = std::cos(std::atan2(y, x) * 8.0f) > 0.2f ? 28.0f : 22.0f;
        return P::Subtract(P::Circle(x, y, 0, 0, teeth), P::Circle(x, y, 0, 0, 9.0f));
    });
    SpriteLibrary::Add("Icon/Coin", 64, 64, 0, [](float x, float y) {
        return P::Subtract(P::Circle(x, y, 0, 0, 29.0f), P::Ring(x, y, 0, 0, 20.0f, 2.5f));
    });
    SpriteLibrary::Add("Icon/Lock", 64, 64, 0, [](float x, float y) {
        const float body = P::Box(x, y, 0, -8, 20, 15, 4);
        // The half ring ends at y = 8, where the legs take over at the same radius of 12 and run
        // down into the body.
        const float shackle = P::Intersect(P::Ring(x, y, 0, 8, 12, 4), 8.0f - y);
        const float legs = P::Union(P::Segment(x, y, -12, -4, -12, 8, 4), P::Segment(x, y, 12, -4, 12, 8, 4));
        return P::Union(body, P::Union(shackle, legs));
    });
}

}  // namespace content
