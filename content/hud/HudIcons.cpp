/*
 * Adds the race screens' icons to the sprite library, each as a function that gives the signed
 * distance from a point to the shape, negative inside. Points are measured from the icon's centre
 * with y upwards. Simple shapes are joined, cut and intersected, and a constant taken off a
 * polygon grows it and rounds its corners. Register must run before a screen asks for these names.
 */
#include "content/hud/HudIcons.h"

#include <cmath>

#include "content/catalogue/IconPainter.h"
#include "engine/ui/SpriteLibrary.h"

namespace content {

namespace {
using P = IconPainter;
}  // namespace

void HudIcons::Register() {
    using eng::SpriteLibrary;
    SpriteLibrary::Add("Icon/Warning", 96, 96, 0, [](float x, float y) {
        // A rounded triangle with the exclamation mark cut out of it.
        const float sign = P::Polygon(x, y, {{0, 38}, {40, -32}, {-40, -32}}) - 3.0f;
        const float bar = P::Box(x, y, 0, 4, 4.5f, 16, 3);
        const float dot = P::Circle(x, y, 0, -20, 5.5f);
        // Bar and dot are joined first and cut out together, so the plate behind the icon shows
        // through the mark.
        return P::Subtract(sign, P::Union(bar, dot));
    });
    SpriteLibrary::Add("Icon/Flag", 96, 96, 0, [](float x, float y) {
        // A chequered flag on its pole: the squares alternate across the cloth.
        const float pole = P::Box(x, y, -30, -4, 4, 40, 2);
        const float cloth = P::Box(x, y, 4, 18, 30, 20, 2);
        // The cloth spans -26 to 34 across and -2 to 38 up, in squares of 10. Flooring before the
        // cast matters below zero: y = -1 gives row -1, where a bare cast would give 0 and stretch
        // the first row.
        const int cx = static_cast<int>(std::floor((x + 26) / 10.0f));
        const int cy = static_cast<int>(std::floor((y - 0) / 10.0f));
        // Odd squares are solid and even ones keep only the cloth's outline, so the flag's edge
        // stays closed. The point (5, 5) is in column 3, row 0 and is filled; (0, 5) is in column
        // 2 and is empty.
        const float check = ((cx + cy) & 1) ? cloth : std::fabs(cloth) - 2.0f;
        return P::Union(pole, check);
    });
    SpriteLibrary::Add("Icon/Restart", 96, 96, 0, [](float x, float y) {
        // Three quarters of a ring, open at the top left, its arrow head turning it back.
        const float ring = P::Ring(x, y, 0, 0, 28, 6);
        // Negative only where x is below -2 and y above 2, the top-left quarter that is cut from
        // the ring.
        const float quadrant = P::Intersect(x + 2.0f, 2.0f - y);
        const float arc = P::Subtract(ring, quadrant);
        const float head = P::Polygon(x, y, {{-2, 42}, {-22, 28}, {-2, 14}}) - 1.0f;
        return P::Union(arc, head);
    });
    SpriteLibrary::Add("Icon/Home", 96, 96, 0, [](float x, float y) {
        const float roof = P::Polygon(x, y, {{0, 40}, {40, 4}, {-40, 4}}) - 2.0f;
        const float walls = P::Box(x, y, 0, -18, 26, 22, 2);
        const float door = P::Box(x, y, 0, -26, 8, 14, 2);
        // The door is cut after roof and walls are joined. It reaches down to -40, the walls'
        // lower edge, so it is open at the bottom.
        return P::Subtract(P::Union(roof, walls), door);
    });
    SpriteLibrary::Add("Icon/Trophy", 96, 96, 0, [](float x, float y) {
        const float cup = P::Polygon(x, y, {{-26, 38}, {26, 38}, {18, 8}, {8, 0}, {-8, 0}, {-18, 8}}) - 2.0f;
        const float ring = P::Union(P::Ring(x, y, -24, 24, 11, 3.5f), P::Ring(x, y, 24, 24, 11, 3.5f));
        // Keeps the rings only beyond 22 from the middle, so their inner parts don't show below
        // the narrowing cup.
        const float handles = P::Intersect(ring, 22.0f - std::fabs(x));
        const float stem = P::Box(x, y, 0, -10, 5, 10, 1);
        const float base = P::Box(x, y, 0, -28, 20, 6, 2);
        return P::Union(P::Union(cup, handles), P::Union(stem, base));
    });
}

}  // namespace content
