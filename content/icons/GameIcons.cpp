/*
 * Draws a set of icons from distance shapes into one atlas texture and cuts a named sprite out of
 * it for each. Small functions return an IconPainter holding coloured layers; Get runs them all
 * once into a static sheet and then applies the pixels. Register only records loaders, so nothing
 * is painted until Get is first reached, by a load, a direct call or All. The names and the
 * painters are two separate lists paired by position, and that pairing alone decides which picture
 * a name shows.
 */
#include "content/icons/GameIcons.h"

#include <cmath>
#include <iterator>

#include "content/catalogue/CatalogueIcons.h"
#include "content/catalogue/IconPainter.h"
#include "content/kit/TruckStyle.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace content {

namespace {

using eng::Color32;
using P = IconPainter;

constexpr int kAtlas = 512;
// In sheet order.
const char* const kNames[] = {"Icons/Truck0", "Icons/Truck1", "Icons/Truck2", "Icons/Truck3", "Icons/Truck4",
                              "Icons/Truck5", "Icons/Rival", "Icons/Coin", "Icons/Experience", "Icons/Lock",
                              "Icons/MedalGold", "Icons/MedalSilver", "Icons/MedalBronze", "Icons/Trophy",
                              "Icons/Flag", "Icons/Nitro"};
// Two spare pixels on every side of an icon, so four between neighbours, keep filtering at a
// sprite's edge from picking up the next picture.
constexpr int kCell = GameIcons::kIconSize + 4;

Color32 From(eng::Color c) { return c.ToColor32(); }
// Lightens or darkens a colour and leaves alpha alone. The cap matters for factors above 1: 246 *
// 1.2 is about 295, which does not fit in a byte, and converting such a float is undefined.
Color32 Scaled(Color32 c, float f) {
    return Color32(static_cast<uint8_t>(std::min(255.0f, c.r * f)), static_cast<uint8_t>(std::min(255.0f, c.g * f)),
                   static_cast<uint8_t>(std::min(255.0f, c.b * f)), c.a);
}

// The truck as the model builder shapes it, side on, nose to the right.
IconPainter Truck(const TruckStyle& s) {
    IconPainter p;
    Color32 body = From(s.body), stripe = From(s.stripe), rim = From(s.rim), tyre(34, 32, 30);
    Color32 glass(140, 196, 225), dark(40, 40, 44);
    // Wheel size and spacing follow the style in proportion: a radius of 0.85 draws as 15 units,
    // and a wheelbase of 3.3 puts the wheels at -14 and 14.
    float r = 15.0f * s.wheelRadius / 0.85f;
    float axle = 14.0f * s.wheelbase / 3.3f;
    // Layers go from back to front: chassis, wheels, then the body over the tops of the tyres, and
    // the glass over the body.
    p.Add([](float x, float y) { return P::Box(x, y, 0, -8, 30, 3, 1); }, dark);
    for (float wx : {-axle, axle}) {
        // wx and r are captured by value because the shape is evaluated when the painter paints,
        // after this loop and function have ended.
        p.Add([wx, r](float x, float y) { return P::Circle(x, y, wx, -22, r); }, tyre);
        p.Add([wx, r](float x, float y) { return P::Ring(x, y, wx, -22, r - 1.5f, 1.2f); }, Color32(80, 74, 70));
        p.Add([wx, r](float x, float y) { return P::Circle(x, y, wx, -22, r * 0.5f); }, rim);
    }
    // Boxes are given as centre, half width, half height and corner radius. There is no default
    // case, so a new shape would show only chassis, wheels and side stripe until it gets a body
    // here.
    switch (s.shape) {
        case BodyShape::Pickup:
            p.Add([](float x, float y) { return P::Box(x, y, 0, 2, 38, 7, 3); }, body);
            p.Add([](float x, float y) { return P::Box(x, y, 4, 16, 14, 8, 3); }, body);
            p.Add([](float x, float y) { return P::Box(x, y, 6, 17, 9, 4.5f, 1.5f); }, glass);
            break;
        case BodyShape::Muscle:
            p.Add([](float x, float y) { return P::Box(x, y, 0, 0, 40, 6, 4); }, body);
            p.Add([](float x, float y) { return P::Polygon(x, y, {{-14, 5}, {-6, 15}, {10, 15}, {18, 5}}); }, body);
            p.Add([](float x, float y) { return P::Polygon(x, y, {{-9, 6}, {-4, 12}, {8, 12}, {13, 6}}); }, glass);
            // The nose points right, so x = -37 puts this piece at the tail.
            p.Add([](float x, float y) { return P::Box(x, y, -37, 9, 4, 1.5f, 0.5f); }, stripe);
            break;
        case BodyShape::Van:
            p.Add([](float x, float y) { return P::Box(x, y, -4, 8, 34, 14, 4); }, body);
            p.Add([](float x, float y) { return P::Box(x, y, 33, -1, 6, 5, 2); }, body);
            p.Add([](float x, float y) { return P::Box(x, y, 22, 12, 7, 6, 2); }, glass);
            break;
        case BodyShape::Buggy:
            p.Add([](float x, float y) { return P::Box(x, y, 0, -1, 34, 5, 3); }, body);
            p.Add(
                [](float x, float y) {
                    // The cage is three thick segments sharing end points, joined into one layer:
                    // up from (-16, 2), across at y = 20, and down to (20, 2).
                    return P::Union(P::Union(P::Segment(x, y, -16, 2, -10, 20, 2), P::Segment(x, y, -10, 20, 10, 20, 2)),
                                    P::Segment(x, y, 10, 20, 20, 2, 2));
                },
                stripe);
            break;
        case BodyShape::BigRig:
            p.Add([](float x, float y) { return P::Box(x, y, 0, 0, 38, 6, 2); }, body);
            p.Add([](float x, float y) { return P::Box(x, y, 18, 14, 18, 14, 3); }, body);
            p.Add([](float x, float y) { return P::Box(x, y, 24, 18, 9, 6, 2); }, glass);
            p.Add([](float x, float y) { return P::Box(x, y, -2, 22, 2, 14, 1); }, Color32(210, 212, 218));
            break;
        case BodyShape::Bug:
            p.Add([](float x, float y) { return P::Union(P::Box(x, y, 0, 2, 36, 7, 6), P::Circle(x, y, 0, 6, 20)); },
                  body);
            // 4 - y is negative above y = 4, and negative means inside, so the intersection keeps
            // only the upper part of the circle as a window.
            p.Add([](float x, float y) { return P::Intersect(P::Circle(x, y, 0, 6, 15), 4.0f - y); }, glass);
            break;
    }
    // The buggy goes without the side stripe because its cage already carries the stripe colour.
    if (s.shape != BodyShape::Buggy) p.Add([](float x, float y) { return P::Box(x, y, 0, -1, 38, 1.6f, 0.5f); }, stripe);
    return p;
}

IconPainter Coin() {
    IconPainter p;
    Color32 gold(246, 190, 48);
    // A darker disc of the same size, shifted two units right and down, shows past the gold one as
    // the coin's thickness.
    p.Add([](float x, float y) { return P::Circle(x, y, 2, -2, 38); }, Scaled(gold, 0.6f));
    p.Add([](float x, float y) { return P::Circle(x, y, 0, 0, 38); }, gold);
    p.Add([](float x, float y) { return P::Ring(x, y, 0, 0, 30, 2.5f); }, Scaled(gold, 0.75f));
    p.Add([](float x, float y) { return P::Star(x, y, 0, 0, 20, 0.45f); }, Color32(255, 236, 150));
    return p;
}

IconPainter Experience() {
    IconPainter p;
    Color32 teal(30, 160, 160);
    // Eight points with an inner radius of 0.75 of the outer give a shallow, badge-like edge; the
    // disc on top hides the middle.
    p.Add([](float x, float y) { return P::Star(x, y, 0, 0, 42, 0.75f, 8); }, teal);
    p.Add([](float x, float y) { return P::Circle(x, y, 0, 0, 26); }, Color32(20, 110, 120));
    // Two chevrons pointing up: levelling up.
    for (float y0 : {-10.0f, 4.0f})
        p.Add(
            [y0](float x, float y) {
                return P::Union(P::Segment(x, y, -12, y0, 0, y0 + 10, 3.5f), P::Segment(x, y, 0, y0 + 10, 12, y0, 3.5f));
            },
            Color32(240, 250, 250));
    return p;
}

IconPainter Lock() {
    IconPainter p;
    Color32 steel(200, 202, 208), body(240, 160, 40);
    // The shackle: the upper half of a ring.
    p.Add([](float x, float y) { return P::Intersect(P::Ring(x, y, 0, 10, 18, 5), 8.0f - y); }, steel);
    // The body's top edge is at -12 + 22 = 10 and the shackle is cut at 8, so the body, painted
    // later, covers the cut ends.
    p.Add([](float x, float y) { return P::Box(x, y, 0, -12, 28, 22, 6); }, body);
    p.Add([](float x, float y) { return P::Union(P::Circle(x, y, 0, -8, 6), P::Box(x, y, 0, -18, 2.5f, 8, 1)); },
          Color32(60, 40, 20));
    return p;
}

IconPainter Medal(Color32 metal) {
    IconPainter p;
    // The two ribbons mirror each other and cross. Their lower ends, at y = 6, lie behind the disc
    // painted next, whose top reaches 16.
    p.Add([](float x, float y) { return P::Polygon(x, y, {{-20, 44}, {-6, 44}, {6, 6}, {-8, 6}}); }, Color32(30, 120, 200));
    p.Add([](float x, float y) { return P::Polygon(x, y, {{20, 44}, {6, 44}, {-6, 6}, {8, 6}}); }, Color32(220, 60, 50));
    p.Add([](float x, float y) { return P::Circle(x, y, 0, -12, 28); }, Scaled(metal, 0.7f));
    p.Add([](float x, float y) { return P::Circle(x, y, 0, -12, 24); }, metal);
    // The star is brighter than the medal and the rim darker, so all three metals need just one
    // colour each.
    p.Add([](float x, float y) { return P::Star(x, y, 0, -12, 14, 0.45f); }, Scaled(metal, 1.2f));
    return p;
}

IconPainter Trophy() {
    IconPainter p;
    Color32 gold(240, 184, 40);
    // The handles are whole rings. The cup is painted after them and hides their inner sides,
    // leaving the outer curves visible.
    p.Add([](float x, float y) { return P::Union(P::Ring(x, y, -24, 18, 10, 3), P::Ring(x, y, 24, 18, 10, 3)); }, gold);
    p.Add([](float x, float y) { return P::Polygon(x, y, {{-22, 34}, {22, 34}, {14, 4}, {-14, 4}}); }, gold);
    p.Add([](float x, float y) { return P::Box(x, y, 0, -8, 4, 10, 1); }, Scaled(gold, 0.8f));
    p.Add([](float x, float y) { return P::Box(x, y, 0, -26, 20, 7, 2); }, Color32(110, 70, 40));
    p.Add([](float x, float y) { return P::Star(x, y, 0, 20, 9, 0.45f); }, Color32(255, 240, 170));
    return p;
}

IconPainter Flag() {
    IconPainter p;
    p.Add([](float x, float y) { return P::Box(x, y, -30, -4, 2.5f, 40, 1); }, Color32(90, 90, 96));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            // Squares are 9 apart with half sizes of 4.5, so they meet without gaps. The 0.08 * cx
            // below tilts the cloth: the first column, at x = -21, drops by 1.68 and the last, at
            // 24, rises by 1.92.
            float cx = -21.0f + col * 9.0f, cy = 27.0f - row * 9.0f;
            Color32 c = (row + col) % 2 ? Color32(30, 30, 32) : Color32(245, 245, 240);
            p.Add([cx, cy](float x, float y) { return P::Box(x, y, cx, cy + 0.08f * cx, 4.5f, 4.5f); }, c);
        }
    return p;
}

IconPainter NitroBottle() {
    IconPainter p;
    // The flame goes on first, so the bottle and the nozzle cover its tip.
    p.Add([](float x, float y) { return P::Polygon(x, y, {{-8, -40}, {8, -40}, {0, -24}}); }, Color32(250, 150, 40));
    p.Add([](float x, float y) { return P::Box(x, y, 0, 2, 14, 26, 10); }, Color32(40, 110, 220));
    p.Add([](float x, float y) { return P::Box(x, y, 0, 34, 5, 6, 1); }, Color32(170, 170, 176));
    p.Add([](float x, float y) { return P::Box(x, y, 0, 4, 14, 4, 1); }, Color32(240, 240, 236));
    p.Add([](float x, float y) { return P::Box(x, y, 0, -22, 5, 3, 1); }, Color32(90, 90, 96));
    return p;
}

}  // namespace

const GameIcons& GameIcons::Get() {
    // A function-local static: the lambda runs once, on the first call, even if several threads
    // arrive together, and later calls return the same sheet.
    static const GameIcons sheet = [] {
        GameIcons g;
        g.atlas = std::make_shared<eng::Texture2D>(kAtlas, kAtlas, eng::TextureFormat::RGBA32, true, "GameIcons");
        g.atlas->wrapMode = eng::TextureWrapMode::Clamp;
        int slot = 0;
        auto place = [&](const IconPainter& painter, const std::string& name) {
            // 512 / 100 gives five icons to a row and room for 25; sixteen are used. Slot 7, the
            // coin, lands in column 2 of row 1, at x0 = 202, y0 = 102. More than 25 would run off
            // the atlas.
            const int perRow = kAtlas / kCell;
            const int x0 = (slot % perRow) * kCell + 2, y0 = (slot / perRow) * kCell + 2;
            ++slot;
            painter.PaintInto(*g.atlas, x0, y0, kIconSize);
            float size = static_cast<float>(kIconSize);
            g.icons.push_back({name, eng::Sprite::Create(g.atlas, eng::Rect(static_cast<float>(x0),
                                                                            static_cast<float>(y0), size, size),
                                                         {}, name)});
        };
        const IconPainter painters[] = {
            Truck(TruckStyle::ForIndex(0)), Truck(TruckStyle::ForIndex(1)), Truck(TruckStyle::ForIndex(2)),
            Truck(TruckStyle::ForIndex(3)), Truck(TruckStyle::ForIndex(4)), Truck(TruckStyle::ForIndex(5)),
            Truck(TruckStyle::Opponent(0)), Coin(), Experience(), Lock(), Medal(Color32(246, 196, 50)),
            Medal(Color32(200, 204, 212)), Medal(Color32(205, 128, 62)), Trophy(), Flag(), NitroBottle()};
        // Catches a missing or extra entry when compiling, but not two entries in the wrong order.
        static_assert(std::size(painters) == std::size(kNames));
        for (size_t i = 0; i < std::size(kNames); ++i) place(painters[i], kNames[i]);
        // One upload for the whole sheet. The sprites made before it hold the same texture, so
        // they show the finished pixels.
        g.atlas->Apply();
        return g;
    }();
    return sheet;
}

// Returns a copy that callers may change freely. Calling it paints this sheet if nothing has done
// so yet.
std::vector<GameIcons::Named> GameIcons::All() {
    std::vector<Named> out = Get().icons;
    const CatalogueIcons& c = CatalogueIcons::Get();
    auto add = [&out](const std::vector<game::CatalogueIcon>& list, const char* kind) {
        // The number is the entry's place in its catalogue list, and an empty entry is skipped
        // without renumbering: if rim 1 is missing, the names are Rim0 and Rim2.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]) out.push_back({std::string("Icons/") + kind + std::to_string(i), list[i]});
    };
    add(c.rims, "Rim");
    add(c.paints, "Paint");
    add(c.props, "Prop");
    add(c.nos, "NitroFlame");
    add(c.endParticles, "Celebration");
    add(c.decals, "Decal");
    add(c.steeringWheels, "SteeringWheel");
    return out;
}

void GameIcons::Register() {
    // Only this sheet's names: the sheet is painted when the first of them is loaded. The
    // catalogue's icons reach the game through the profile's lists.
    for (const char* name : kNames) {
        std::string n = name;
        // The loader keeps its own copy of the name, since it runs long after this loop. Loading
        // one icon paints all sixteen; later loads only search the finished list.
        eng::Resources::RegisterAsset<eng::Sprite>(n, [n]() -> std::shared_ptr<eng::Sprite> {
            for (const Named& icon : Get().icons)
                if (icon.name == n) return icon.sprite;
            return nullptr;
        });
    }
}

}  // namespace content
