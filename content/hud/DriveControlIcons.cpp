/*
 * Draws the driving icons as distance functions and adds them to the sprite library by name. Each
 * function gets a point measured from the icon's centre, y upwards, and returns a value that is
 * negative inside the shape. Shapes are joined, cut and intersected on those values, and
 * subtracting a constant from one grows it and rounds its corners. Register has to run before an
 * image asks for one of these names.
 */
#include "content/hud/DriveControlIcons.h"

#include <cmath>

#include "content/catalogue/IconPainter.h"
#include "engine/ui/SpriteLibrary.h"

namespace content {

namespace {

using P = IconPainter;

// A fat arrow pointing right: a shaft and a head.
float SteerArrow(float x, float y) {
    // The head is grown by 2, which softens the triangle's points to match the rounded shaft.
    return P::Union(P::Box(x, y, -12, 0, 16, 9, 3), P::Polygon(x, y, {{0, 28}, {30, 0}, {0, -28}}) - 2.0f);
}

// A pedal plate with grip ridges cut across it.
float Pedal(float x, float y, float hx, float hy) {
    float plate = P::Box(x, y, 0, 0, hx, hy, 7);
    // For the gas pedal's half height of 38 the ridges fall at -26, -13, 0, 13 and 26; the limits
    // keep them off the plate's rounded ends.
    for (float ridge = -hy + 12; ridge < hy - 8; ridge += 13)
        plate = P::Subtract(plate, P::Box(x, y, 0, ridge, hx - 8, 2.5f, 2));
    return plate;
}

}  // namespace

void DriveControlIcons::Register() {
    using eng::SpriteLibrary;
    SpriteLibrary::Add("Icon/SteerRight", 96, 96, 0, [](float x, float y) { return SteerArrow(x, y); });
    // Negating x mirrors the right arrow, so the two steering icons stay exact reflections.
    SpriteLibrary::Add("Icon/SteerLeft", 96, 96, 0, [](float x, float y) { return SteerArrow(-x, y); });
    SpriteLibrary::Add("Icon/Gas", 96, 96, 0, [](float x, float y) { return Pedal(x, y, 19, 38); });
    SpriteLibrary::Add("Icon/Brake", 96, 96, 0, [](float x, float y) {
        // The dashboard's brake sign: a drum between two brackets.
        const float drum = P::Ring(x, y, 0, 0, 17, 6);
        // 22 - |x| is negative only beyond 22 from the middle, so the intersection keeps the
        // ring's left and right sides and drops its top and bottom.
        const float brackets = P::Intersect(P::Ring(x, y, 0, 0, 34, 5), 22.0f - std::fabs(x));
        return P::Union(drum, brackets);
    });
    SpriteLibrary::Add("Icon/Handbrake", 96, 96, 0, [](float x, float y) {
        const float lever = P::Segment(x, y, -16, -22, 14, 20, 7);
        const float grip = P::Circle(x, y, 17, 25, 10);
        const float base = P::Box(x, y, -10, -30, 24, 7, 3);
        return P::Union(P::Union(lever, grip), base);
    });
    SpriteLibrary::Add("Icon/Boost", 96, 96, 0, [](float x, float y) {
        return P::Polygon(x, y, {{8, 42}, {-24, -4}, {-3, -4}, {-10, -42}, {24, 8}, {3, 8}}) - 1.5f;
    });
    SpriteLibrary::Add("Icon/Respawn", 96, 96, 0, [](float x, float y) {
        // Three quarters of a ring, open at the top right, with the arrow head closing it.
        const float ring = P::Ring(x, y, 0, 0, 26, 6);
        // Both terms are negative only where x and y exceed 2, which is the top-right quarter that
        // gets cut out of the ring.
        const float quadrant = P::Intersect(2.0f - x, 2.0f - y);
        const float arc = P::Subtract(ring, quadrant);
        const float head = P::Polygon(x, y, {{2, 40}, {22, 26}, {2, 12}}) - 1.0f;
        return P::Union(arc, head);
    });
    SpriteLibrary::Add("Icon/Camera", 96, 96, 0, [](float x, float y) {
        const float body = P::Box(x, y, 0, -4, 34, 22, 6);
        const float top = P::Box(x, y, -8, 20, 12, 6, 2);
        const float lens = P::Circle(x, y, 0, -4, 13);
        // The lens hole has radius 13 and a disc of radius 7 is put back into it, leaving a clear
        // ring 6 wide. The disc must be joined after the cut or it would be cut away too.
        return P::Union(P::Union(P::Subtract(body, lens), top), P::Circle(x, y, 0, -4, 7));
    });
    SpriteLibrary::Add("Icon/Tilt", 96, 96, 0, [](float x, float y) {
        // A phone held sideways and tipped, with a rocking arrow each side.
        const float a = 0.35f, c = std::cos(a), s = std::sin(a);
        // Turns the sample point by -0.35 radians, which makes the phone drawn from it appear
        // turned by +0.35, about 20 degrees anticlockwise.
        const float px = c * x + s * y, py = -s * x + c * y;
        // The absolute value is the distance to the box's edge from either side; less 3.5 it
        // leaves an outline 7 wide instead of a solid box.
        const float phone = std::fabs(P::Box(px, py, 0, 0, 26, 14, 4)) - 3.5f;
        const float left = P::Polygon(x, y, {{-44, 8}, {-34, -8}, {-30, 6}}) - 1.0f;
        const float right = P::Polygon(x, y, {{44, -8}, {34, 8}, {30, -6}}) - 1.0f;
        return P::Union(phone, P::Union(left, right));
    });
    SpriteLibrary::Add("Icon/SteeringWheel", 256, 256, 0, [](float x, float y) {
        const float rim = P::Ring(x, y, 0, 0, 108, 15);
        const float hub = P::Circle(x, y, 0, 0, 30);
        const float spokes =
            P::Union(P::Segment(x, y, -100, 8, 100, 8, 11), P::Segment(x, y, 0, 0, 0, -100, 11));
        const float marker = P::Box(x, y, 0, 110, 9, 20, 3);  // shows which way is straight ahead
        // The centre hole is cut last, because the spokes cross the hub and would otherwise fill
        // it again.
        return P::Subtract(P::Union(P::Union(rim, spokes), P::Union(hub, marker)), P::Circle(x, y, 0, 0, 12));
    });
}

}  // namespace content
