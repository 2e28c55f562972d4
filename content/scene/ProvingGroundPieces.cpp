/*
 * Builds the pavement and test pieces as coloured vertex data, each function reading only its part
 * of the plan and returning fresh meshes, so calls may come in any order. The driving pieces
 * (slope, jump, kicker and bump lane) are side-view outlines in (z, y) that AddProfile extrudes
 * across x. Pavement tops lie at y = 0 and overlaid markings sit kPaintLift above their surface.
 * Slope, jump and kicker keep those markings in a separate paint mesh, while strip, yard, bumps
 * and wall carry their colours in one mesh. The tower, mast and distance board are modelled round
 * their own origin instead of at a place from the plan.
 */
#include "content/scene/ProvingGroundPieces.h"

#include <algorithm>
#include <cmath>

#include "content/geometry/MeshShapes.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace content {

using eng::Color;
using eng::Mathf;
using eng::Vector2;
using eng::Vector3;

namespace {
const Color kWhite{0.93f, 0.92f, 0.88f, 1.0f};
const Color kDark{0.10f, 0.10f, 0.11f, 1.0f};
const Color kYellow{0.95f, 0.78f, 0.10f, 1.0f};
const Color kRed{0.78f, 0.16f, 0.12f, 1.0f};
const Color kConcrete{0.62f, 0.58f, 0.52f, 1.0f};  // the test pieces
// Painted sides read as built pieces even turned away from the sun.
const Color kSide{0.74f, 0.45f, 0.27f, 1.0f};
const Color kSlab{0.44f, 0.42f, 0.39f, 1.0f};  // the yard, darker so the pieces stand out
// ProvingGroundGeometry keeps the land 0.12 m under the pavement, so a skirt runs on 0.48 m below
// it. Lowering the land past 0.6 m would open a gap under the edges.
constexpr float kSkirt = 0.6f;                 // pavement edges reach down this far to meet the land
// Large enough to keep paint from flickering against the surface it covers, small enough not to
// look raised.
constexpr float kPaintLift = 0.025f;

// A flat quad lying on the pavement, lifted clear of it (x0 < x1, z0 < z1).
void Paint(MeshData& m, float x0, float x1, float z0, float z1, Color c, float y = kPaintLift) {
    // The corner order decides which way a quad faces. This one (near left, far left, far right,
    // near right) faces up, and the other upward quads here follow it.
    m.AddFlatQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, c);
}

// Faces down every edge of a pavement rectangle so no gap shows where it meets the land.
void Skirts(MeshData& m, const PlanRect& r, Color c) {
    // Each face goes bottom, top, top, bottom, starting from the corner that turns it outward.
    // Swapping the two ends would turn it to look inward.
    Vector3 d = Vector3::down() * kSkirt;
    Vector3 a{r.minX, 0, r.minZ}, b{r.minX, 0, r.maxZ}, e{r.maxX, 0, r.maxZ}, f{r.maxX, 0, r.minZ};
    m.AddFlatQuad(a + d, a, f, f + d, c);  // -z
    m.AddFlatQuad(e + d, e, b, b + d, c);  // +z
    m.AddFlatQuad(b + d, b, a, a + d, c);  // -x
    m.AddFlatQuad(f + d, f, e, e + d, c);  // +x
}

// Stripes painted across the top of an outline segment, following its slope.
void SegmentStripes(MeshData& m, float x, float width, Vector2 p0, Vector2 p1, int bands, Color a, Color b) {
    Vector2 along = p1 - p0;
    float len = along.magnitude();
    // A segment with no length has no direction, and the division below would fail.
    if (len < 1e-3f) return;
    Vector2 n{-along.y / len, along.x / len};  // up out of the surface in the (z, y) plane
    // The perpendicular points down when the segment runs towards -z, so it is flipped to keep the
    // lift above the surface.
    if (n.y < 0.0f) n = n * -1.0f;
    // The stripes stop 0.25 m short of each side of the width given.
    float hw = width * 0.5f - 0.25f;
    for (int k = 0; k < bands; ++k) {
        // Each band fills the middle 70% of its share, leaving bare surface between stripes. With
        // 5 bands the first runs from 0.03 to 0.17 of the segment and the next starts at 0.23.
        float t0 = (k + 0.15f) / bands, t1 = (k + 0.85f) / bands;
        Vector2 q0 = p0 + along * t0 + n * kPaintLift, q1 = p0 + along * t1 + n * kPaintLift;
        m.AddFlatQuad({x - hw, q0.y, q0.x}, {x - hw, q1.y, q1.x}, {x + hw, q1.y, q1.x}, {x + hw, q0.y, q0.x},
                      k % 2 == 0 ? a : b);
    }
}

// A yellow chevron pointing +z on the pavement.
void Arrow(MeshData& m, float x, float z, float size) {
    float w = size * 0.5f, t = size * 0.22f;
    float y = kPaintLift;
    // The chevron is two mirrored arms that meet at the tip. Mirroring reverses the winding, so
    // the right arm lists its corners in the opposite order to face up as well.
    for (int side = -1; side <= 1; side += 2) {
        Vector3 tip{x, y, z + size * 0.5f}, tipBack{x, y, z + size * 0.5f - t * 1.4f};
        Vector3 outer{x + side * w, y, z - size * 0.2f},
            inner{x + side * (w - t), y, z - size * 0.2f - t * 0.4f};
        if (side < 0)
            m.AddFlatQuad(outer, tip, tipBack, inner, kYellow);
        else
            m.AddFlatQuad(inner, tipBack, tip, outer, kYellow);
    }
}

}  // namespace

// Outline points must run towards +z: the tops face up only in that order, and segments going the
// other way get no sides. The solid has no underside, as it stands on the ground.
void ProvingGroundPieces::AddProfile(MeshData& m, float x, float width, const std::vector<Vector2>& outline,
                                     Color top, Color side) {
    // Also protects front() and back() below from an empty outline.
    if (outline.size() < 2) return;
    float l = x - width * 0.5f, r = x + width * 0.5f;
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        float z0 = outline[i].x, y0 = outline[i].y, z1 = outline[i + 1].x, y1 = outline[i + 1].y;
        m.AddFlatQuad({l, y0, z0}, {l, y1, z1}, {r, y1, z1}, {r, y0, z0}, top);
        // A vertical step has no area seen from the side, and a segment on the ground has no side
        // to show.
        if (z1 - z0 < 1e-4f || (y0 <= 0.0f && y1 <= 0.0f)) continue;
        // Where one end is on the ground the side is a triangle, since a quad would have two
        // corners in the same place. An end below ground is treated as lying at 0.
        if (y0 <= 0.0f) {
            m.AddFlatTriangle({r, 0, z0}, {r, y1, z1}, {r, 0, z1}, side);
            m.AddFlatTriangle({l, 0, z1}, {l, y1, z1}, {l, 0, z0}, side);
        } else if (y1 <= 0.0f) {
            m.AddFlatTriangle({r, 0, z0}, {r, y0, z0}, {r, 0, z1}, side);
            m.AddFlatTriangle({l, 0, z1}, {l, y0, z0}, {l, 0, z0}, side);
        } else {
            m.AddFlatQuad({r, 0, z0}, {r, y0, z0}, {r, y1, z1}, {r, 0, z1}, side);
            m.AddFlatQuad({l, 0, z1}, {l, y1, z1}, {l, y0, z0}, {l, 0, z0}, side);
        }
    }
    const Vector2& first = outline.front();
    const Vector2& last = outline.back();
    // End faces close the solid where the outline stops above the ground. The kicker relies on
    // this for its upright back; the slope and jump end at 0 and get none.
    if (first.y > 0.0f)
        m.AddFlatQuad({l, 0, first.x}, {l, first.y, first.x}, {r, first.y, first.x}, {r, 0, first.x}, side);
    if (last.y > 0.0f)
        m.AddFlatQuad({r, 0, last.x}, {r, last.y, last.x}, {l, last.y, last.x}, {l, 0, last.x}, side);
}

std::vector<MeshData> ProvingGroundPieces::Strip(const ProvingGroundPlan& plan, const Palette& palette) {
    const PlanRect& s = plan.strip;
    Color asphalt = palette.layer(SurfaceLayer::Asphalt);
    float cx = (s.minX + s.maxX) * 0.5f;
    const float line = 0.35f, dash = 0.15f;
    std::vector<MeshData> chunks;
    // The last length is cut short at the strip's end, so 250 m gives 100, 100 and 50. The small
    // tolerance stops rounding from adding a sliver.
    for (float c0 = s.minZ; c0 < s.maxZ - 1e-3f; c0 += kStripChunk) {
        float c1 = std::min(c0 + kStripChunk, s.maxZ);
        MeshData m;
        // Rows of 3 m: the centre line is painted on one row in three.
        for (float z0 = c0; z0 < c1 - 1e-3f; z0 += 3.0f) {
            float z1 = std::min(z0 + 3.0f, c1);
            // Rows are counted from the start of the strip, not of the chunk, so the dashes keep
            // their rhythm across a cut. The row at 99 m is trimmed to 1 m and is row 33; the next
            // chunk starts at 100 m, also in row 33, so both parts are white and join up.
            int row = static_cast<int>(std::floor((z0 - s.minZ) / 3.0f));
            Color centre = row % 3 == 0 ? kWhite : asphalt;
            // Each entry is the left edge of a band and its colour, which runs to the next entry.
            // The last one only closes the row, so its colour is not drawn. These lines are part
            // of the surface itself and need no lift.
            std::pair<float, Color> cuts[] = {{s.minX, kWhite},        {s.minX + line, asphalt},
                                              {cx - dash, centre},     {cx + dash, asphalt},
                                              {s.maxX - line, kWhite}, {s.maxX, kWhite}};
            for (size_t k = 0; k + 1 < std::size(cuts); ++k) {
                float x0 = cuts[k].first, x1 = cuts[k + 1].first;
                m.AddFlatQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, cuts[k].second);
            }
        }
        // The start line, chequered, and a bar across every 100 m after it.
        for (float z = plan.startLineZ; z < c1; z += 100.0f) {
            // Marks are counted from the start line in each chunk, and a mark goes to the chunk
            // that holds its near edge, so none is drawn twice.
            if (z < c0) continue;
            // The exact comparison holds because z starts as a copy of startLineZ and has not been
            // added to yet.
            if (z == plan.startLineZ) {
                for (int rowK = 0; rowK < 2; ++rowK)
                    for (float x = s.minX + line; x < s.maxX - line - 1e-3f; x += 1.0f) {
                        // Squares start 0.35 m in, at 0.35, 1.35 and so on, so rounding down
                        // numbers them 0, 1, 2. Adding the row number shifts the second row by one
                        // square to make the chequer.
                        int col = static_cast<int>(std::floor(x - s.minX));
                        Paint(m, x, std::min(x + 1.0f, s.maxX - line), z + rowK, z + rowK + 1.0f,
                              (col + rowK) % 2 == 0 ? kWhite : kDark);
                    }
            } else {
                Paint(m, s.minX + line, s.maxX - line, z, z + 0.6f, kWhite);
            }
        }
        Vector3 d = Vector3::down() * kSkirt;
        Color edge = Shade(asphalt, 0.7f);
        m.AddFlatQuad(Vector3{s.minX, 0, c1} + d, {s.minX, 0, c1}, {s.minX, 0, c0},
                      Vector3{s.minX, 0, c0} + d, edge);
        m.AddFlatQuad(Vector3{s.maxX, 0, c0} + d, {s.maxX, 0, c0}, {s.maxX, 0, c1},
                      Vector3{s.maxX, 0, c1} + d, edge);
        // The sides are closed on each chunk but the ends only on the first and last, as a cut
        // between chunks is hidden. Exact comparison works because c0 starts as minZ and std::min
        // hands back maxZ itself.
        if (c0 == s.minZ)
            m.AddFlatQuad(Vector3{s.minX, 0, c0} + d, {s.minX, 0, c0}, {s.maxX, 0, c0},
                          Vector3{s.maxX, 0, c0} + d, edge);
        if (c1 == s.maxZ)
            m.AddFlatQuad(Vector3{s.maxX, 0, c1} + d, {s.maxX, 0, c1}, {s.minX, 0, c1},
                          Vector3{s.minX, 0, c1} + d, edge);
        chunks.push_back(std::move(m));
    }
    return chunks;
}

MeshData ProvingGroundPieces::Yard(const ProvingGroundPlan& plan) {
    const PlanRect& y = plan.yard;
    // The shades come from a generator seeded by the plan, drawn slab by slab in loop order.
    // Adding a draw or swapping the loops changes the yard's colours and so its mesh data.
    MeshData m;
    // Slabs of 10 m, each a shade apart: poured concrete seen from above.
    eng::RandomGenerator rng(plan.seed * 31u + 5u);
    const float slab = 10.0f;
    for (float z0 = y.minZ; z0 < y.maxZ - 1e-3f; z0 += slab)
        for (float x0 = y.minX; x0 < y.maxX - 1e-3f; x0 += slab) {
            float x1 = std::min(x0 + slab, y.maxX), z1 = std::min(z0 + slab, y.maxZ);
            m.AddFlatQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0},
                          Shade(kSlab, rng.Range(0.96f, 1.04f)));
        }
    Skirts(m, y, Shade(kSlab, 0.7f));

    // The skid pad: a yellow inner ring, a dashed white outer one and a spot in the middle.
    const Vector3 c = plan.skidpadCentre;
    // The radius is the middle of the painted band. Angles start at +z and turn towards +x, which
    // keeps the quads facing up. Dashes skip the odd segments, leaving 48 of 3.75 degrees each.
    auto ring = [&](float radius, float width, Color col, bool dashed) {
        int segments = 96;
        for (int k = 0; k < segments; ++k) {
            if (dashed && k % 2 == 1) continue;
            float a0 = 2.0f * Mathf::PI * k / segments, a1 = 2.0f * Mathf::PI * (k + 1) / segments;
            auto at = [&](float a, float rr) {
                return Vector3{c.x + std::sin(a) * rr, kPaintLift, c.z + std::cos(a) * rr};
            };
            float ri = radius - width * 0.5f, ro = radius + width * 0.5f;
            m.AddFlatQuad(at(a0, ri), at(a0, ro), at(a1, ro), at(a1, ri), col);
        }
    };
    ring(plan.skidpadRadius * 0.5f, 0.4f, kYellow, false);
    ring(plan.skidpadRadius, 0.4f, kWhite, true);
    // A width of twice the radius brings the inner edge to 0, so this ring is a filled disc 1.6 m
    // in radius.
    ring(0.8f, 1.6f, kRed, false);

    // An arrow ahead of each test lane.
    Arrow(m, plan.slope.x, plan.slope.footZ - 14.0f, 5.0f);
    Arrow(m, plan.jump.x, plan.jump.footZ - 14.0f, 5.0f);
    Arrow(m, plan.kicker.x, plan.kicker.footZ - 14.0f, 5.0f);
    Arrow(m, plan.bumps.x, plan.bumps.fromZ - 14.0f, 5.0f);
    return m;
}

float ProvingGroundPieces::SlopeRun(const SlopePlan& s) {
    // Ground length of one face: a 6 m rise at 30 degrees takes 6 / 0.577 = 10.4 m. The angle must
    // lie between 0 and 90 degrees, since 0 would divide by zero.
    return s.rise / std::tan(s.degrees * Mathf::Deg2Rad);
}

Piece ProvingGroundPieces::Slope(const SlopePlan& s) {
    float run = SlopeRun(s);
    // The far face uses the same run, so the way down is as steep as the climb.
    float z0 = s.footZ, z1 = z0 + run, z2 = z1 + s.topLength, z3 = z2 + run;
    Piece p;
    AddProfile(p.solid, s.x, s.width, {{z0, 0.0f}, {z1, s.rise}, {z2, s.rise}, {z3, 0.0f}}, kConcrete, kSide);
    // Yellow edge lines up both faces and across the crest, so the grade reads from afar.
    for (int side = -1; side <= 1; side += 2) {
        float x0 = s.x + side * (s.width * 0.5f - 0.2f), x1 = x0 - side * 0.35f;
        // Stepping inward reverses left and right between the two sides, so the edges are sorted
        // to keep both lines facing up.
        float lo = std::min(x0, x1), hi = std::max(x0, x1);
        // The lift is straight up, not square to each face, so the three lengths of line share
        // their corners at the crest without a gap.
        Vector3 lift = Vector3::up() * kPaintLift;
        p.paint.AddFlatQuad(Vector3{lo, 0, z0} + lift, Vector3{lo, s.rise, z1} + lift,
                            Vector3{hi, s.rise, z1} + lift, Vector3{hi, 0, z0} + lift, kYellow);
        p.paint.AddFlatQuad(Vector3{lo, s.rise, z1} + lift, Vector3{lo, s.rise, z2} + lift,
                            Vector3{hi, s.rise, z2} + lift, Vector3{hi, s.rise, z1} + lift, kYellow);
        p.paint.AddFlatQuad(Vector3{lo, s.rise, z2} + lift, Vector3{lo, 0, z3} + lift,
                            Vector3{hi, 0, z3} + lift, Vector3{hi, s.rise, z2} + lift, kYellow);
    }
    SegmentStripes(p.paint, s.x, s.width * 0.35f, {z1 + 1.0f, s.rise}, {z2 - 1.0f, s.rise}, 5, kYellow,
                   kDark);
    return p;
}

Piece ProvingGroundPieces::Jump(const JumpPlan& j) {
    // Foot, lip, end of the table and end of the landing, each measured on from the one before.
    float z0 = j.footZ, z1 = z0 + j.takeoffLength, z2 = z1 + j.tableLength, z3 = z2 + j.landingLength;
    Piece p;
    AddProfile(p.solid, j.x, j.width, {{z0, 0.0f}, {z1, j.height}, {z2, j.height}, {z3, 0.0f}}, kConcrete,
               kSide);
    SegmentStripes(p.paint, j.x, j.width, {z0, 0.0f}, {z1, j.height}, 5, kYellow, kDark);
    // One band covers 70% of its 1.2 m, so the red line is 0.84 m deep and starts 0.18 m past the
    // lip.
    SegmentStripes(p.paint, j.x, j.width, {z1, j.height}, {z1 + 1.2f, j.height}, 1, kRed, kRed);
    SegmentStripes(p.paint, j.x, j.width, {z2 - 1.2f, j.height}, {z2, j.height}, 1, kWhite, kWhite);
    SegmentStripes(p.paint, j.x, j.width, {z2, j.height}, {z3, 0.0f}, 6, kYellow, kDark);
    return p;
}

Piece ProvingGroundPieces::Kicker(const KickerPlan& k) {
    Piece p;
    AddProfile(p.solid, k.x, k.width, {{k.footZ, 0.0f}, {k.footZ + k.length, k.height}}, kConcrete, kSide);
    SegmentStripes(p.paint, k.x, k.width, {k.footZ, 0.0f}, {k.footZ + k.length, k.height}, 5, kYellow, kDark);
    return p;
}

MeshData ProvingGroundPieces::Bumps(const BumpsPlan& b) {
    MeshData m;
    // Each bump a smooth hump (a raised cosine) in a few flat facets.
    auto hump = [&](float z0, float length, float height, Color col) {
        const int facets = 6;
        std::vector<Vector2> outline;
        for (int k = 0; k <= facets; ++k) {
            float t = static_cast<float>(k) / facets;
            // The six facets rise through 0, 0.25, 0.75 and 1 times the height and fall the same
            // way. Both ends lie on the ground, so a hump starts and finishes without a step.
            outline.push_back({z0 + t * length, height * 0.5f * (1.0f - std::cos(2.0f * Mathf::PI * t))});
        }
        AddProfile(m, b.x, b.width, outline, col, Shade(col, 0.75f));
    };
    float z = b.fromZ;
    // Ripples are as long as their spacing and so run on without a break.
    for (int k = 0; k < b.ripples; ++k, z += b.rippleSpacing)
        hump(z, b.rippleSpacing, b.rippleHeight, k % 2 == 0 ? kYellow : kDark);
    z += 6.0f;
    // Whoops fill three quarters of their spacing: at 4 m apart, each is 3 m long with 1 m of flat
    // before the next.
    for (int k = 0; k < b.whoops; ++k, z += b.whoopSpacing)
        hump(z, b.whoopSpacing * 0.75f, b.whoopHeight, k % 2 == 0 ? kConcrete : Shade(kConcrete, 0.88f));
    return m;
}

MeshData ProvingGroundPieces::Wall(const WallPlan& w) {
    MeshData m;
    float x0 = w.centreX - w.length * 0.5f;
    m.Append(
        MeshShapes::Box({w.centreX, w.height * 0.5f, w.z}, {w.length, w.height, w.thickness}, kConcrete));
    // Red and white blocks along its face and top, lifted clear of the concrete.
    int blocks = static_cast<int>(w.length / 2.5f);
    float bw = w.length / blocks;
    float face = w.z - w.thickness * 0.5f - kPaintLift;
    // The painted band lies on the -z face alone, from 0.8 m to 0.15 m below the top.
    float y0 = w.height - 0.8f, y1 = w.height - 0.15f;
    for (int k = 0; k < blocks; ++k) {
        float a = x0 + k * bw, b = a + bw;
        Color c = k % 2 == 0 ? kRed : kWhite;
        m.AddFlatQuad({a, y0, face}, {a, y1, face}, {b, y1, face}, {b, y0, face}, c);
    }
    return m;
}

MeshData ProvingGroundPieces::ControlTower() {
    const Color walls{0.86f, 0.74f, 0.56f, 1.0f}, trim{0.55f, 0.30f, 0.18f, 1.0f};
    const Color glass{0.20f, 0.34f, 0.42f, 1.0f}, roof{0.35f, 0.33f, 0.31f, 1.0f};
    MeshData m;
    // Boxes are given by centre and size, so this floor stands on y = 0 and reaches 4 m. The parts
    // above overlap a little, which leaves no gaps between them.
    m.Append(MeshShapes::Box({0.0f, 2.0f, 0.0f}, {12.0f, 4.0f, 8.0f}, walls));
    m.Append(MeshShapes::Box({0.0f, 4.1f, 0.0f}, {12.4f, 0.3f, 8.4f}, trim));
    m.Append(MeshShapes::Box({0.0f, 5.6f, 0.0f}, {9.0f, 2.8f, 6.0f}, glass));
    m.Append(MeshShapes::Box({0.0f, 7.2f, 0.0f}, {10.0f, 0.4f, 7.0f}, roof));
    // A door and windows on the front.
    m.Append(MeshShapes::Box({-3.5f, 1.2f, -4.02f}, {1.4f, 2.4f, 0.1f}, trim));
    for (float x : {-0.5f, 2.0f, 4.5f})
        m.Append(MeshShapes::Box({x, 2.3f, -4.02f}, {1.6f, 1.1f, 0.1f}, glass));
    // The board on the roof.
    for (float x : {-4.5f, 4.5f}) m.Append(MeshShapes::Box({x, 8.5f, 0.0f}, {0.25f, 2.6f, 0.25f}, kDark));
    // The board's front is at z = -0.1 and the posts reach -0.125, so lettering placed kSignFace
    // (0.2) forward clears both.
    m.Append(MeshShapes::Box({0.0f, kSignHeight, 0.05f}, {15.5f, 2.2f, 0.3f}, kDark));
    return m;
}

MeshData ProvingGroundPieces::LightMast(float height) {
    MeshData m;
    m.Append(MeshShapes::Prism(0.45f, 0.3f, height, 6, Color{0.45f, 0.45f, 0.48f, 1.0f}));
    m.Append(MeshShapes::Box({0, height, 0}, {3.5f, 1.6f, 0.6f}, Color{0.25f, 0.25f, 0.27f, 1.0f}));
    // The lamp panel stands 0.045 m out of the housing, whose front is at z = -0.3.
    m.Append(MeshShapes::Box({0, height, -0.32f}, {3.1f, 1.2f, 0.05f}, Color{1.0f, 0.97f, 0.85f, 1.0f}));
    return m;
}

MeshData ProvingGroundPieces::DistanceBoard() {
    MeshData m;
    m.Append(MeshShapes::Box({0.0f, kBoardHeight * 0.5f, 0.1f}, {0.22f, kBoardHeight, 0.22f}, kDark));
    m.Append(MeshShapes::Box({0.0f, kBoardHeight, 0.0f}, {2.6f, 1.4f, 0.16f}, kYellow));
    // The dark slab is 0.2 m larger each way but thinner, so it shows as a 0.1 m rim round the
    // yellow, whose front at z = -0.08 stays just behind kBoardFace.
    m.Append(MeshShapes::Box({0.0f, kBoardHeight, 0.0f}, {2.8f, 1.6f, 0.12f}, kDark));
    return m;
}

}  // namespace content
