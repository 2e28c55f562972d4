/*
 * Builds the colours, fog distances and sun direction for a track theme. A full desert set is
 * filled in first, then the other themes overwrite just the entries that differ.
 */
#include "content/kit/Palette.h"

namespace content {

using eng::Color;

namespace {
// Moves the RGB up a byte and adds full alpha: 0x45403C becomes 0x45403CFF.
Color Hex(uint32_t rgb) { return Color::FromHex((rgb << 8) | 0xFFu); }
}  // namespace

Palette Palette::For(TrackTheme theme) {
    Palette p;
    // The indices follow the SurfaceLayer order, which layer() relies on; reordering the enum
    // would swap these colours.
    p.layers[0] = Hex(0x45403C);  // asphalt, sun-faded
    p.layers[1] = Hex(0xA8703F);  // ochre dirt
    p.layers[2] = Hex(0xDDB57A);  // sand
    p.layers[3] = Hex(0x7E8C3E);  // dry scrub grass
    p.layers[4] = Hex(0x6A4A32);  // mud
    p.layers[5] = Hex(0x746E64);  // grey river gravel
    p.rock = Hex(0x9A5A3A);
    p.mesa = Hex(0xB4553A);
    p.mesaBand = Hex(0xD98A55);
    p.scrub = Hex(0x6F8A35);
    p.cactus = Hex(0x4F7F3A);
    p.wood = Hex(0x8A6440);
    p.skyZenith = Hex(0x5E9BD8);
    p.skyHorizon = Hex(0xA9CDEB);
    p.haze = Hex(0xF0D9B5);
    p.fog = Hex(0xE8D2B0);
    p.sun = Hex(0xFFF1DA);
    p.ambient = Hex(0x8C8078);
    p.sunDirection = eng::Vector3{-0.45f, -0.55f, 0.7f}.normalized();
    switch (theme) {
        // Desert is the base set itself, so nothing is overridden.
        case TrackTheme::Desert: break;
        case TrackTheme::Canyon:
            p.layers[1] = Hex(0x9E5B36);
            p.layers[2] = Hex(0xC98A5A);
            p.layers[5] = Hex(0x7E6E62);  // crushed red rock, greyed by dust
            p.rock = Hex(0x8E4A32);
            p.haze = Hex(0xF2CFA6);
            p.fog = Hex(0xE6C29E);
            break;
        case TrackTheme::MudFlats:
            p.layers[2] = Hex(0xC9B08A);
            p.layers[3] = Hex(0x6F8A46);
            p.rock = Hex(0x857460);
            p.skyHorizon = Hex(0xB8D2E4);
            p.haze = Hex(0xE4DCC8);
            p.fog = Hex(0xD9D3C2);
            p.fogStart = 200.0f;
            p.fogEnd = 800.0f;
            break;
        case TrackTheme::Hills:
            p.layers[3] = Hex(0x789A3E);
            // Only the start moves, from 250 to 300; the fog still ends at the default 900.
            p.fogStart = 300.0f;
            break;
    }
    return p;
}

}  // namespace content
