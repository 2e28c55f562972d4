/*
 * Describes the look of each truck: its name, body shape, colours and proportions. ForIndex starts
 * from the struct's defaults and sets only what differs for that truck, so changing a default
 * changes every truck that does not override it. Opponent takes the same style and recolours it,
 * keeping shape and dimensions.
 */
#include "content/kit/TruckStyle.h"

#include <algorithm>

namespace content {

using eng::Color;

namespace {
// Appends an opaque alpha byte to the RGB value.
Color Hex(uint32_t rgb) { return Color::FromHex((rgb << 8) | 0xFFu); }
}  // namespace

TruckStyle TruckStyle::ForIndex(int index) {
    TruckStyle s;
    // Out-of-range indices are pulled to the nearest end, so -1 gives the first truck rather than
    // falling into the default case.
    switch (std::clamp(index, 0, kCount - 1)) {
        case 0:
            s.name = "Dust Devil";
            s.shape = BodyShape::Pickup;
            s.body = Hex(0xD8452B);
            s.stripe = Hex(0xF4F1E8);
            break;
        case 1:
            s.name = "Thunder Bolt";
            s.shape = BodyShape::Muscle;
            s.body = Hex(0x1F8C8C);
            s.stripe = Hex(0xF2A51F);
            s.rim = Hex(0x2A2A2E);
            s.spokes = 6;
            s.rollBar = false;
            s.stacks = false;
            break;
        case 2:
            s.name = "Hauler";
            s.shape = BodyShape::Van;
            s.body = Hex(0xF2B41F);
            s.stripe = Hex(0x2B2B30);
            s.wheelbase = 3.5f;
            s.lightBar = true;
            s.rollBar = false;
            break;
        case 3:
            s.name = "Sand Viper";
            s.shape = BodyShape::Buggy;
            s.body = Hex(0x6FAF3A);
            s.stripe = Hex(0x151517);
            s.rim = Hex(0xE8C23A);
            s.wheelRadius = 0.9f;
            s.spokes = 4;
            s.stacks = false;
            break;
        case 4:
            s.name = "Big Iron";
            s.shape = BodyShape::BigRig;
            s.body = Hex(0x3553A8);
            s.stripe = Hex(0xE0E4EA);
            s.wheelRadius = 0.95f;
            s.wheelWidth = 0.85f;
            s.wheelbase = 3.6f;
            s.trackWidth = 3.1f;
            s.lightBar = true;
            break;
        default:
            s.name = "Bug Out";
            s.shape = BodyShape::Bug;
            s.body = Hex(0xB03A8C);
            s.stripe = Hex(0xF7D44A);
            s.rim = Hex(0xF4F1E8);
            s.wheelbase = 3.0f;
            s.spokes = 8;
            s.rollBar = false;
            s.stacks = false;
            break;
    }
    return s;
}

TruckStyle TruckStyle::Opponent(int index) {
    TruckStyle s = ForIndex(index);
    s.name += " (Rival)";
    // Dims each channel and lifts it slightly: 1.0 becomes 0.63 and 0 becomes 0.08, so the truck's
    // hue survives but is duller and never fully black.
    s.body = Color{s.body.r * 0.55f + 0.08f, s.body.g * 0.55f + 0.08f, s.body.b * 0.55f + 0.08f, 1.0f};
    // Stripe and rim are the same for all rivals, whichever truck they are based on.
    s.stripe = Color{0.95f, 0.42f, 0.08f, 1.0f};
    s.rim = Color{0.2f, 0.2f, 0.22f, 1.0f};
    // Overrides the trucks that carry a light bar, such as Hauler and Big Iron.
    s.lightBar = false;
    return s;
}

}  // namespace content
