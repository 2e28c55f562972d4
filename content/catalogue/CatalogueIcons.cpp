/*
 * Paints the catalogue's icons in code and hands them out as sprites on one shared texture. Each
 * picture function builds an IconPainter from layers, a shape function with a colour, added from
 * back to front. A shape function takes a point and returns a distance-like number, negative
 * inside the shape; the origin is the icon's middle and y points up. On the first call Get runs
 * the picture functions in a fixed order, Builder puts each result into the next atlas cell, and
 * the vectors filled this way line up by index with the tables in Catalogue.cpp.
 */
#include "content/catalogue/CatalogueIcons.h"

#include <cmath>
#include <string>

#include "content/catalogue/IconPainter.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace content {

namespace {

using eng::Color32;
using P = IconPainter;

// The atlas must hold the 46 icons that Get places, in rows of kAtlasWidth / kCell cells; a larger
// kIconSize or more icons can call for a bigger one.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;
// The extra 4 texels leave a border of 2 round each icon, so that bilinear filtering at its edge
// doesn't pick up a neighbour's colour.
constexpr int kCell = CatalogueIcons::kIconSize + 4;

const Color32 kTyre(38, 34, 32);
const Color32 kHub(150, 150, 155);
const Color32 kGlass(150, 205, 230);
const Color32 kOutline(30, 26, 24);

// Scales the colour channels, cutting off fractions, and keeps alpha: 214 at 0.7 becomes 149. The
// factor must stay from 0 to 1, because a product beyond 255 doesn't fit the byte and its
// conversion is undefined.
Color32 Darker(Color32 c, float f = 0.7f) {
    return Color32(static_cast<uint8_t>(c.r * f), static_cast<uint8_t>(c.g * f),
                   static_cast<uint8_t>(c.b * f), c.a);
}

// A chunky monster truck side on: oversized tyres, a body, a cab with its window, a stripe.
IconPainter Truck(Color32 body, Color32 stripe, float cabX, float cabWidth, bool rollBar) {
    IconPainter p;
    for (float wx : {-24.0f, 24.0f}) {
        // The painter runs its shapes later, in Place, so wx is captured by value; a reference
        // would dangle once this loop turn is over.
        p.Add([wx](float x, float y) { return P::Circle(x, y, wx, -20, 16); }, kTyre);
        p.Add([wx](float x, float y) { return P::Ring(x, y, wx, -20, 16, 2.0f); }, Color32(110, 98, 90));
        p.Add([wx](float x, float y) { return P::Circle(x, y, wx, -20, 6); }, kHub);
    }
    p.Add([](float x, float y) { return P::Box(x, y, 0, -5, 36, 4, 2); }, Darker(body, 0.45f));
    p.Add([](float x, float y) { return P::Box(x, y, 0, 5, 40, 9, 5); }, body);
    p.Add([](float x, float y) { return P::Box(x, y, 0, 3, 40, 2.5f, 1); }, stripe);
    p.Add([=](float x, float y) { return P::Box(x, y, cabX, 19, cabWidth, 9, 5); }, body);
    p.Add([=](float x, float y) { return P::Box(x, y, cabX, 20, cabWidth - 5, 5, 2); }, kGlass);
    if (rollBar) {
        p.Add(
            [=](float x, float y) {
                // The bar starts 6 beyond the cab's side. For the second truck that is -10 + 16 +
                // 6 = 12, so it climbs from (12, 14) to (20, 30) and then runs level to (30, 30).
                const float bx = cabX + cabWidth + 6;
                return P::Union(P::Segment(x, y, bx, 14, bx + 8, 30, 2),
                                P::Segment(x, y, bx + 8, 30, bx + 18, 30, 2));
            },
            Color32(60, 60, 64));
    }
    return p;
}

IconPainter SteeringWheel(Color32 rim, int spokes) {
    IconPainter p;
    p.Add([](float x, float y) { return P::Ring(x, y, 0, 0, 34, 7); }, rim);
    p.Add([](float x, float y) { return P::Ring(x, y, 0, 0, 34, 2); }, Darker(rim, 0.8f));
    p.Add(
        [spokes](float x, float y) {
            // A huge distance stands for an empty shape, so the first union simply yields the
            // first spoke.
            float d = 1e9f;
            for (int i = 0; i < spokes; ++i) {
                // The first spoke points straight down and the others follow at even steps: three
                // spokes lie at -90, 30 and 150 degrees. They reach out to 32, into the band of
                // the rim round 34, so no gap shows between them.
                const float a = -1.5707963f + static_cast<float>(i) * 6.2831853f / static_cast<float>(spokes);
                d = P::Union(d, P::Segment(x, y, 0, 0, std::cos(a) * 32, std::sin(a) * 32, 4));
            }
            return d;
        },
        Color32(45, 45, 50));
    p.Add([](float x, float y) { return P::Circle(x, y, 0, 0, 10); }, Darker(rim, 0.6f));
    p.Add([](float x, float y) { return P::Circle(x, y, 0, 0, 4); }, Color32(240, 140, 40));
    return p;
}

IconPainter Rim(Color32 metal, int spokes) {
    IconPainter p;
    p.Add([](float x, float y) { return P::Circle(x, y, 0, 0, 44); }, kTyre);
    p.Add(
        [](float x, float y) {
            // Tread blocks round the tyre.
            const float a = std::atan2(y, x);
            // One turn is 18 steps of 20 degrees. Adding 100 keeps the value positive, as fmod of
            // a negative number would come out negative. For the fraction f, |f - 0.5| - 0.25 is
            // below zero between 0.25 and 0.75, so half of each step is a tread block. Because 18
            // is a whole number, the pattern also closes where atan2 jumps from one end of its
            // range to the other.
            const float block = std::fabs(std::fmod(a * 18.0f / 6.2831853f + 100.0f, 1.0f) - 0.5f) - 0.25f;
            // The factor 12 brings the fraction near to icon units, since a 20 degree step at
            // radius 42 is about 14.7 long; both sides of the intersection are then on a similar
            // scale.
            return P::Intersect(P::Ring(x, y, 0, 0, 42, 3), block * 12.0f);
        },
        Color32(65, 58, 54));
    p.Add([](float x, float y) { return P::Circle(x, y, 0, 0, 27); }, metal);
    p.Add(
        [spokes](float x, float y) {
            float d = 1e9f;
            for (int i = 0; i < spokes; ++i) {
                // Here the spokes argument counts dark holes. Their centres lie on a circle of
                // radius 17 and each has radius 5.5, so eight of them are 13 apart and stay
                // separate, while ten would be 10.5 apart and run together.
                const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(spokes) + 0.3f;
                const float ca = std::cos(a), sa = std::sin(a);
                d = P::Union(d, P::Circle(x, y, ca * 17, sa * 17, 5.5f));
            }
            return d;
        },
        Darker(metal, 0.5f));
    p.Add([](float x, float y) { return P::Circle(x, y, 0, 0, 8); }, Darker(metal, 0.75f));
    return p;
}

// Serves both as a layer and as a mask: intersecting a pattern with it cuts the pattern off at the
// rounded edge of the paint sample.
float Swatch(float x, float y) {
    return P::Box(x, y, 0, 0, 40, 40, 10);
}

// The base colour goes down first and the pattern on top; camouflage and lightning lay a second
// swatch over it to change the ground colour. Get passes 0 to 5 in the order of kPaints, so the
// default case is 5.
IconPainter Paint(int pattern) {
    IconPainter p;
    p.Add(Swatch, Color32(214, 120, 52));
    const Color32 accent(250, 210, 70);
    switch (pattern) {
        case 0:  // plain, with a gloss
            p.Add([](float x, float y) { return P::Intersect(Swatch(x, y), P::Circle(x, y, -14, 14, 16)); },
                  Color32(240, 160, 95));
            break;
        case 1:  // racing stripes
            p.Add(
                [](float x, float y) {
                    return P::Intersect(Swatch(x, y),
                                        P::Union(P::Box(x, y, -9, 0, 5, 50), P::Box(x, y, 9, 0, 5, 50)));
                },
                Color32(245, 245, 240));
            break;
        case 2:  // flames licking from the left
            for (int i = 0; i < 3; ++i) {
                const float fy = -20.0f + 20.0f * static_cast<float>(i);
                // The middle flame is the longest: len is 30, 42 and 30, so the tips at -42 + len
                // + 14 reach x = 2, 14 and 2. The blunt ends start a little beyond the swatch's
                // left edge and are trimmed by the intersection.
                const float len = 30.0f + 12.0f * static_cast<float>(i % 2);
                p.Add(
                    [fy, len](float x, float y) {
                        return P::Intersect(Swatch(x, y), P::Polygon(x, y,
                                                                     {{-42, fy - 9},
                                                                      {-42 + len, fy - 2},
                                                                      {-42 + len + 14, fy + 4},
                                                                      {-42 + len, fy + 6},
                                                                      {-42, fy + 9}}));
                    },
                    i % 2 ? accent : Color32(230, 60, 30));
            }
            break;
        case 3:  // camouflage blobs
            p.Add(Swatch, Color32(120, 120, 70));
            p.Add(
                [](float x, float y) {
                    return P::Intersect(Swatch(x, y),
                                        P::Union(P::Circle(x, y, -18, 12, 14), P::Circle(x, y, 20, -16, 16)));
                },
                Color32(80, 90, 50));
            p.Add(
                [](float x, float y) {
                    return P::Intersect(Swatch(x, y),
                                        P::Union(P::Circle(x, y, 16, 20, 10), P::Circle(x, y, -20, -22, 11)));
                },
                Color32(150, 120, 80));
            break;
        case 4:  // chequers
            p.Add(
                [](float x, float y) {
                    // The squares are 16 units wide. The centre point gives cx = cy = 3, an even
                    // sum and so dark, while (16, 0) gives 4 + 3 and keeps the base colour. The -1
                    // and 1 below are no true distances; they just mean inside and outside.
                    const float cx = std::floor((x + 48.0f) / 16.0f), cy = std::floor((y + 48.0f) / 16.0f);
                    const bool dark = static_cast<int>(cx + cy) % 2 == 0;
                    return P::Intersect(Swatch(x, y), dark ? -1.0f : 1.0f);
                },
                Color32(30, 30, 34));
            break;
        default:  // lightning
            p.Add(Swatch, Color32(40, 90, 160));
            p.Add(
                [](float x, float y) {
                    return P::Polygon(x, y, {{6, 38}, {-18, -2}, {-2, -2}, {-10, -38}, {18, 6}, {2, 6}});
                },
                accent);
            break;
    }
    return p;
}

// The kinds follow the rows of kProps, so kind 0 is the sign for an empty roof and the default
// case is kind 5.
IconPainter Prop(int kind) {
    IconPainter p;
    switch (kind) {
        case 0:  // nothing on the roof
            p.Add(
                [](float x, float y) {
                    return P::Union(P::Ring(x, y, 0, 0, 30, 4), P::Segment(x, y, -21, -21, 21, 21, 4));
                },
                Color32(150, 140, 130));
            break;
        case 1:  // light bar
            p.Add([](float x, float y) { return P::Box(x, y, 0, -6, 40, 9, 4); }, Color32(45, 45, 50));
            for (int i = 0; i < 4; ++i) {
                const float lx = -27.0f + 18.0f * static_cast<float>(i);
                p.Add([lx](float x, float y) { return P::Circle(x, y, lx, -6, 6.5f); },
                      Color32(255, 225, 90));
            }
            p.Add([](float x,
                     float y) { return P::Union(P::Box(x, y, -28, -22, 3, 8), P::Box(x, y, 28, -22, 3, 8)); },
                  Color32(45, 45, 50));
            break;
        case 2:  // spoiler
            p.Add(
                [](float x, float y) {
                    return P::Union(P::Box(x, y, -18, -12, 3, 14), P::Box(x, y, 18, -12, 3, 14));
                },
                Color32(50, 50, 55));
            p.Add(
                [](float x, float y) {
                    return P::Polygon(x, y, {{-42, 4}, {42, 8}, {38, 20}, {-40, 12}});
                },
                Color32(220, 50, 40));
            break;
        case 3:  // bull horns
            p.Add([](float x, float y) { return P::Box(x, y, 0, -14, 14, 8, 4); }, Color32(110, 70, 40));
            p.Add(
                [](float x, float y) {
                    return P::Union(P::Polygon(x, y, {{-12, -10}, {-42, 4}, {-46, 26}, {-34, 6}, {-10, -2}}),
                                    P::Polygon(x, y, {{12, -10}, {10, -2}, {34, 6}, {46, 26}, {42, 4}}));
                },
                Color32(240, 230, 205));
            break;
        case 4:  // whip antenna with a pennant
            p.Add([](float x, float y) { return P::Segment(x, y, -6, -34, 2, 34, 3); }, Color32(70, 70, 75));
            p.Add(
                [](float x, float y) {
                    return P::Polygon(x, y, {{1, 30}, {36, 20}, {0, 8}});
                },
                Color32(240, 120, 40));
            p.Add([](float x, float y) { return P::Circle(x, y, 2, 36, 5); }, Color32(250, 210, 60));
            p.Add([](float x, float y) { return P::Box(x, y, -6, -36, 14, 5, 2); }, Color32(45, 45, 50));
            break;
        default:  // a saguaro, because why not
            p.Add(
                [](float x, float y) {
                    // Trunk and arms are joined into one shape, so they share one colour and no
                    // edge shows where they overlap.
                    float d = P::Box(x, y, 0, -2, 9, 38, 9);
                    d = P::Union(d, P::Box(x, y, -18, 8, 6, 14, 6));
                    d = P::Union(d, P::Box(x, y, -11, -3, 10, 5, 4));
                    d = P::Union(d, P::Box(x, y, 18, 14, 6, 12, 6));
                    return P::Union(d, P::Box(x, y, 11, 5, 10, 5, 4));
                },
                Color32(70, 150, 70));
            break;
    }
    return p;
}

// A drop shape made of a disc with a triangle on top. The triangle's base corners, 19 across at
// height -6, sit almost on the disc, whose half-width there is the root of 400 - 36, about 19.1,
// so the outline has no notch. Every length carries the scale, so smaller flames keep the same
// form.
float Flame(float x, float y, float scale) {
    return P::Union(P::Circle(x, y, 0, -12 * scale, 20 * scale),
                    P::Polygon(x, y, {{-19 * scale, -6 * scale}, {0, 40 * scale}, {19 * scale, -6 * scale}}));
}

IconPainter Nos(Color32 outer, Color32 inner) {
    IconPainter p;
    p.Add([](float x, float y) { return Flame(x, y, 1.0f); }, outer);
    // Adding to y moves a flame down. At scale 0.6 and 6 down it spans -25.2 to 18, within the
    // outer flame's -32 to 40, so the outer colour shows as a border.
    p.Add([](float x, float y) { return Flame(x, y + 6, 0.6f); }, inner);
    p.Add([](float x, float y) { return Flame(x, y + 10, 0.3f); }, Color32(255, 250, 235));
    return p;
}

IconPainter RainbowNos() {
    IconPainter p;
    const Color32 bands[] = {{230, 50, 50}, {245, 150, 40}, {245, 225, 60}, {70, 190, 90}, {60, 120, 230}};
    for (int i = 0; i < 5; ++i) {
        // The bands must go from large to small, or a bigger flame would cover those before it.
        // The scales run from 1 down to 0.32 while the shift down grows by 4, so the tips drop
        // from 40 to -3.2 but the lower ends stay close together, from -32 to -26.2.
        const float s = 1.0f - 0.17f * static_cast<float>(i);
        p.Add([s, i](float x, float y) { return Flame(x, y + 4.0f * static_cast<float>(i), s); }, bands[i]);
    }
    return p;
}

IconPainter EndParticle(int kind) {
    IconPainter p;
    switch (kind) {
        // The braces are needed: the arrays are initialised here, and C++ doesn't let a jump to a
        // later case label pass over them in the same scope.
        case 0: {  // confetti
            const Color32 colours[] = {
                {230, 60, 60}, {60, 170, 220}, {250, 210, 60}, {90, 200, 100}, {220, 90, 200}};
            const float spots[][2] = {{-26, 22},  {8, 30},   {28, 8},   {-10, -4},
                                      {-30, -20}, {14, -22}, {32, -30}, {-4, 14}};
            for (int i = 0; i < 8; ++i) {
                const float cx = spots[i][0], cy = spots[i][1], a = 0.7f * static_cast<float>(i);
                p.Add(
                    [cx, cy, a](float x, float y) {
                        // Turns the sample point back into the piece's own frame, where the box is
                        // upright, so the piece itself appears turned by a. Piece 2 has a = 1.4,
                        // about 80 degrees.
                        const float dx = x - cx, dy = y - cy, c = std::cos(a), s = std::sin(a);
                        return P::Box(dx * c + dy * s, -dx * s + dy * c, 0, 0, 7, 3.5f, 1);
                    },
                    colours[i % 5]);
            }
            break;
        }
        case 1:  // dust cloud
            p.Add(
                [](float x, float y) {
                    float d = P::Circle(x, y, -16, -8, 18);
                    d = P::Union(d, P::Circle(x, y, 12, -10, 20));
                    d = P::Union(d, P::Circle(x, y, 0, 10, 18));
                    return P::Union(d, P::Circle(x, y, 26, 8, 12));
                },
                Color32(200, 170, 120));
            p.Add([](float x, float y) { return P::Circle(x, y, -6, 12, 9); }, Color32(225, 200, 160));
            break;
        case 2:  // a firework burst
            p.Add(
                [](float x, float y) {
                    float d = 1e9f;
                    for (int i = 0; i < 12; ++i) {
                        // The step is a twelfth of a turn. The rays start at 14, which leaves a
                        // gap round the core of radius 8 added below.
                        const float a = static_cast<float>(i) * 0.5235988f;
                        d = P::Union(d, P::Segment(x, y, std::cos(a) * 14, std::sin(a) * 14, std::cos(a) * 38,
                                                   std::sin(a) * 38, 3));
                    }
                    return d;
                },
                Color32(250, 120, 60));
            p.Add([](float x, float y) { return P::Circle(x, y, 0, 0, 8); }, Color32(255, 230, 120));
            break;
        case 3:  // stars
            p.Add([](float x, float y) { return P::Star(x, y, -6, 2, 30, 0.45f); }, Color32(250, 210, 60));
            p.Add([](float x, float y) { return P::Star(x, y, 28, 26, 12, 0.45f); }, Color32(255, 240, 150));
            p.Add([](float x, float y) { return P::Star(x, y, 26, -28, 10, 0.45f); }, Color32(255, 240, 150));
            break;
        default:  // a shower of coins
            // Each coin's rim, face and mark are added before the next coin's, so where coins
            // overlap the later one lies whole on top. Capturing the bindings cx and cy in a
            // lambda needs C++20.
            for (const auto& [cx, cy] :
                 {std::pair{-16.0f, -14.0f}, std::pair{16.0f, -6.0f}, std::pair{-2.0f, 18.0f}}) {
                p.Add([cx, cy](float x, float y) { return P::Circle(x, y, cx, cy, 17); },
                      Color32(205, 150, 30));
                p.Add([cx, cy](float x, float y) { return P::Circle(x, y, cx, cy, 13); },
                      Color32(250, 200, 60));
                p.Add([cx, cy](float x, float y) { return P::Box(x, y, cx, cy, 2.5f, 7, 1); },
                      Color32(205, 150, 30));
            }
            break;
    }
    return p;
}

IconPainter Decal(int kind) {
    IconPainter p;
    const Color32 ink(245, 245, 240);
    // Every decal sits on this dark plate. The skull's eyes and nose repeat its colour to look
    // like holes, so the two have to change together.
    p.Add([](float x, float y) { return P::Box(x, y, 0, 0, 42, 42, 12); }, Color32(50, 52, 58));
    switch (kind) {
        case 0:  // race number
            p.Add([](float x, float y) { return P::Circle(x, y, 0, 0, 30); }, ink);
            p.Add(
                [](float x, float y) {
                    return P::Union(P::Segment(x, y, -12, 16, 12, 16, 4.5f),
                                    P::Segment(x, y, 12, 16, -4, -18, 4.5f));
                },
                Color32(200, 40, 40));
            break;
        case 1:  // diagonal stripe
            p.Add(
                [](float x, float y) {
                    // |x + y| * 0.7071 is the distance from the diagonal x + y = 0, so the band
                    // reaches 9 to each side: (6, 6) gives 8.5 - 9, just inside, and (9, 9) gives
                    // 12.7 - 9, outside. The box is the plate's own, so the band ends at the
                    // plate's rounded corners.
                    return P::Intersect(P::Box(x, y, 0, 0, 42, 42, 12), std::fabs(x + y) * 0.7071f - 9.0f);
                },
                Color32(240, 140, 40));
            break;
        case 2:  // desert sun
            p.Add(
                [](float x, float y) {
                    float d = P::Circle(x, y, 0, 0, 16);
                    for (int i = 0; i < 8; ++i) {
                        const float a = static_cast<float>(i) * 0.7853982f;
                        d = P::Union(d, P::Segment(x, y, std::cos(a) * 22, std::sin(a) * 22, std::cos(a) * 34,
                                                   std::sin(a) * 34, 3.5f));
                    }
                    return d;
                },
                Color32(250, 200, 60));
            break;
        case 3:  // skull
            p.Add(
                [](float x, float y) {
                    return P::Union(P::Circle(x, y, 0, 6, 24), P::Box(x, y, 0, -20, 13, 10, 4));
                },
                ink);
            p.Add([](float x,
                     float y) { return P::Union(P::Circle(x, y, -9, 6, 7), P::Circle(x, y, 9, 6, 7)); },
                  Color32(50, 52, 58));
            p.Add(
                [](float x, float y) {
                    return P::Polygon(x, y, {{0, -2}, {-4, -10}, {4, -10}});
                },
                Color32(50, 52, 58));
            break;
        case 4:  // scorpion: a tail of segments curling over a body, two claws
            p.Add(
                [](float x, float y) {
                    float d = P::Box(x, y, 0, -12, 10, 16, 9);
                    d = P::Union(d, P::Circle(x, y, 10, 10, 6));
                    d = P::Union(d, P::Circle(x, y, 14, 22, 5));
                    d = P::Union(d, P::Circle(x, y, 8, 32, 4.5f));
                    d = P::Union(d, P::Segment(x, y, -8, -2, -24, 10, 3));
                    d = P::Union(d, P::Segment(x, y, 8, -24, 24, -36, 3));
                    d = P::Union(d, P::Circle(x, y, -26, 14, 6));
                    return P::Union(d, P::Circle(x, y, -18, -30, 5));
                },
                Color32(220, 160, 60));
            break;
        default:  // lightning bolt
            p.Add(
                [](float x, float y) {
                    return P::Polygon(x, y, {{8, 36}, {-18, -2}, {-2, -2}, {-10, -36}, {18, 6}, {2, 6}});
                },
                Color32(250, 220, 60));
            break;
    }
    return p;
}

// Fills the atlas from cell to cell along each row, so the order of the Place calls decides where
// an icon lies. It holds only a reference to the icons, whose atlas must exist before the first
// Place.
struct Builder {
    CatalogueIcons& icons;
    int slot = 0;

    game::CatalogueIcon Place(const IconPainter& painter, const std::string& name) {
        const int perRow = kAtlasWidth / kCell;
        // The 2 added steps over the cell's border. The sprite is cut to the same corner and size
        // as the painting, so the border stays out of it.
        const int x0 = (slot % perRow) * kCell + 2, y0 = (slot / perRow) * kCell + 2;
        ++slot;
        painter.PaintInto(*icons.atlas, x0, y0, CatalogueIcons::kIconSize);
        const float size = static_cast<float>(CatalogueIcons::kIconSize);
        return eng::Sprite::Create(
            icons.atlas, eng::Rect(static_cast<float>(x0), static_cast<float>(y0), size, size), {}, name);
    }
};

}  // namespace

// The set is built in the initialiser of a local static, which C++ runs a single time even if
// several threads arrive together. Later calls return the same object.
const CatalogueIcons& CatalogueIcons::Get() {
    // Never destroyed: the atlas must outlive every other static that might still hold a sprite.
    static const CatalogueIcons& icons = *[] {
        auto* built = new CatalogueIcons;
        CatalogueIcons& made = *built;
        made.atlas = std::make_shared<eng::Texture2D>(kAtlasWidth, kAtlasHeight, eng::TextureFormat::RGBA32,
                                                      true, "CatalogueIcons");
        made.atlas->wrapMode = eng::TextureWrapMode::Clamp;
        Builder b{made};

        struct TruckLook {
            Color32 body, stripe;
            float cabX, cabWidth;
            bool rollBar;
        };
        // One look per row of kTrucks, in the same order. The loop counts here are fixed and don't
        // follow the tables in Catalogue.cpp, so a new item needs both a picture and a higher
        // count.
        const TruckLook trucks[] = {
            {{214, 120, 52}, {245, 230, 200}, -6, 18, false},  // ochre runabout
            {{40, 160, 160}, {250, 140, 40}, -10, 16, true},   // teal with a roll bar
            {{190, 50, 40}, {30, 30, 30}, 4, 20, false},       // rust-red hauler
            {{240, 190, 40}, {40, 40, 40}, -12, 14, true},     // yellow racer
            {{60, 60, 70}, {220, 60, 50}, 0, 22, false},       // black bruiser
            {{120, 70, 170}, {90, 220, 200}, -8, 17, true},    // purple top tier
        };
        for (int i = 0; i < 6; ++i) {
            const TruckLook& t = trucks[i];
            made.trucks.push_back(b.Place(Truck(t.body, t.stripe, t.cabX, t.cabWidth, t.rollBar),
                                          "Catalogue/Truck" + std::to_string(i)));
        }
        const std::pair<Color32, int> wheels[] = {{{40, 40, 44}, 3},   {{200, 50, 40}, 3},
                                                  {{140, 90, 50}, 4},  {{200, 205, 210}, 4},
                                                  {{230, 180, 50}, 2}, {{40, 160, 160}, 3}};
        for (int i = 0; i < 6; ++i)
            made.steeringWheels.push_back(b.Place(SteeringWheel(wheels[i].first, wheels[i].second),
                                                  "Catalogue/SteeringWheel" + std::to_string(i)));
        // The colours follow the materials of kRims: steel, chrome, gold, black, rust, neon. The
        // number is the count of holes.
        const std::pair<Color32, int> rims[] = {{{170, 175, 180}, 5}, {{228, 232, 236}, 6},
                                                {{230, 180, 50}, 5},  {{55, 55, 60}, 8},
                                                {{170, 85, 45}, 4},   {{80, 240, 120}, 6}};
        for (int i = 0; i < 6; ++i)
            made.rims.push_back(
                b.Place(Rim(rims[i].first, rims[i].second), "Catalogue/Rim" + std::to_string(i)));
        for (int i = 0; i < 6; ++i)
            made.paints.push_back(b.Place(Paint(i), "Catalogue/Paint" + std::to_string(i)));
        for (int i = 0; i < 6; ++i)
            made.props.push_back(b.Place(Prop(i), "Catalogue/Prop" + std::to_string(i)));
        const std::pair<Color32, Color32> flames[] = {{{40, 120, 240}, {150, 210, 255}},
                                                      {{220, 50, 30}, {250, 170, 60}},
                                                      {{40, 180, 70}, {170, 240, 150}},
                                                      {{140, 60, 200}, {220, 160, 255}}};
        for (int i = 0; i < 4; ++i)
            made.nos.push_back(
                b.Place(Nos(flames[i].first, flames[i].second), "Catalogue/Nos" + std::to_string(i)));
        // The fifth flame has its own painter because Nos takes just two colours; its index 4
        // matches the last row of kNos.
        made.nos.push_back(b.Place(RainbowNos(), "Catalogue/Nos4"));
        for (int i = 0; i < 5; ++i)
            made.endParticles.push_back(b.Place(EndParticle(i), "Catalogue/EndParticle" + std::to_string(i)));
        for (int i = 0; i < 6; ++i)
            made.decals.push_back(b.Place(Decal(i), "Catalogue/Decal" + std::to_string(i)));
        // Called once after the last Place, so the finished atlas is applied in one step instead
        // of once per icon.
        made.atlas->Apply();
        return built;
    }();
    return icons;
}

}  // namespace content
