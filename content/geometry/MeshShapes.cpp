/*
 * Builds simple solids by working out corners and passing them to the flat-face methods of
 * MeshData, clockwise as seen from outside. The normal follows from that order, so reversing it
 * turns a face inside out. Round shapes use a small lambda that turns a step number into a point
 * on a circle, and join step i to step i + 1. Bar places a Box with a pose, Rock draws its shape
 * from the caller's generator, and Tyre spreads its faces over three slots while the others use
 * slot 0.
 */
#include "content/geometry/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace content {

using eng::Color;
using eng::Mathf;
using eng::Vector3;

MeshData MeshShapes::Box(Vector3 c, Vector3 s, Color color) {
    MeshData m;
    Vector3 h = s * 0.5f;
    // Corners 0 to 3 go round the low-z side and 4 to 7 repeat them at high z; the face lists
    // below rely on this numbering.
    Vector3 p[8] = {
        {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z - h.z},
        {c.x - h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
        {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z},
    };
    m.AddFlatQuad(p[0], p[3], p[2], p[1], color);  // back (-Z)
    m.AddFlatQuad(p[5], p[6], p[7], p[4], color);  // front (+Z)
    m.AddFlatQuad(p[4], p[7], p[3], p[0], color);  // left (-X)
    m.AddFlatQuad(p[1], p[2], p[6], p[5], color);  // right (+X)
    m.AddFlatQuad(p[3], p[7], p[6], p[2], color);  // top
    m.AddFlatQuad(p[4], p[0], p[1], p[5], color);  // bottom
    return m;
}

// The y of each size is the extent along z. Bottom and top edges stay parallel, so the sides
// remain flat even when the top is shifted or smaller.
MeshData MeshShapes::Slab(Vector3 bottom, eng::Vector2 bs, Vector3 top, eng::Vector2 ts, Color color) {
    MeshData m;
    float bx = bs.x * 0.5f, bz = bs.y * 0.5f, tx = ts.x * 0.5f, tz = ts.y * 0.5f;
    Vector3 p[8] = {
        {bottom.x - bx, bottom.y, bottom.z - bz}, {bottom.x + bx, bottom.y, bottom.z - bz},
        {top.x + tx, top.y, top.z - tz},          {top.x - tx, top.y, top.z - tz},
        {bottom.x - bx, bottom.y, bottom.z + bz}, {bottom.x + bx, bottom.y, bottom.z + bz},
        {top.x + tx, top.y, top.z + tz},          {top.x - tx, top.y, top.z + tz},
    };
    // The same corner order as Box, so the same faces.
    m.AddFlatQuad(p[0], p[3], p[2], p[1], color);
    m.AddFlatQuad(p[5], p[6], p[7], p[4], color);
    m.AddFlatQuad(p[4], p[7], p[3], p[0], color);
    m.AddFlatQuad(p[1], p[2], p[6], p[5], color);
    m.AddFlatQuad(p[3], p[7], p[6], p[2], color);
    m.AddFlatQuad(p[4], p[0], p[1], p[5], color);
    return m;
}

MeshData MeshShapes::Bar(Vector3 a, Vector3 b, float thickness, Color color) {
    Vector3 d = b - a;
    float len = d.magnitude();
    MeshData box = Box({0, 0, 0}, {thickness, thickness, std::max(len, 1e-3f)}, color);
    // Too short to yield a direction, so the division by len is skipped.
    if (len < 1e-4f) return box;
    Pose pose;
    pose.position = (a + b) * 0.5f;
    // The box was built along z, so turning forward onto the bar's direction and moving it to the
    // midpoint makes its ends land on a and b.
    pose.rotation = eng::Quaternion::FromToRotation(Vector3::forward(), d / len);
    MeshData m;
    m.Append(box, pose);
    return m;
}

MeshData MeshShapes::Prism(float r0, float r1, float height, int sides, Color color, bool capTop,
                           float twistDegrees) {
    MeshData m;
    sides = std::max(sides, 3);
    auto ring = [&](float r, float y, float twist, int i) {
        // The twist turns only the top ring, as the bottom one passes 0. With 6 sides each step is
        // 60 degrees.
        float a = (static_cast<float>(i) / sides) * 2.0f * Mathf::PI + twist * Mathf::Deg2Rad;
        return Vector3{std::cos(a) * r, y, std::sin(a) * r};
    };
    for (int i = 0; i < sides; ++i) {
        Vector3 b0 = ring(r0, 0.0f, 0.0f, i), b1 = ring(r0, 0.0f, 0.0f, i + 1);
        Vector3 t0 = ring(r1, height, twistDegrees, i), t1 = ring(r1, height, twistDegrees, i + 1);
        // Seen from outside the ring runs clockwise when going down the side of increasing angle.
        m.AddFlatQuad(b0, t0, t1, b1, color);
        // A fan round the centre. A top radius of 0 ends in a point and needs no cap; the
        // underside is left open.
        if (capTop && r1 > 0.0f) m.AddFlatTriangle(t0, Vector3{0.0f, height, 0.0f}, t1, color);
    }
    return m;
}

MeshData MeshShapes::CylinderX(float radius, float length, int sides, Color color) {
    MeshData m;
    sides = std::max(sides, 3);
    float hx = length * 0.5f;
    auto at = [&](int i, float x) {
        float a = (static_cast<float>(i) / sides) * 2.0f * Mathf::PI;
        return Vector3{x, std::cos(a) * radius, std::sin(a) * radius};
    };
    for (int i = 0; i < sides; ++i) {
        Vector3 l0 = at(i, -hx), l1 = at(i + 1, -hx), r0 = at(i, hx), r1 = at(i + 1, hx);
        m.AddFlatQuad(l0, l1, r1, r0, color);
        m.AddFlatTriangle(Vector3{hx, 0, 0}, r0, r1, color);
        m.AddFlatTriangle(Vector3{-hx, 0, 0}, l1, l0, color);
    }
    return m;
}

// Width is centred on x, while the ramp starts at z = 0. There is no face underneath.
MeshData MeshShapes::Wedge(float width, float length, float height, Color color) {
    MeshData m;
    float hw = width * 0.5f;
    Vector3 a{-hw, 0, 0}, b{hw, 0, 0}, c{hw, height, length}, d{-hw, height, length};
    Vector3 e{hw, 0, length}, f{-hw, 0, length};
    m.AddFlatQuad(a, d, c, b, color);   // slope
    m.AddFlatQuad(e, c, d, f, color);   // drop face
    m.AddFlatTriangle(b, c, e, color);  // right side
    m.AddFlatTriangle(a, f, d, color);  // left side
    return m;
}

// Both ramps share what the flat top leaves: length 10 with topLength 4 gives two ramps of 3. Like
// the wedge it has no underside.
MeshData MeshShapes::Mound(float width, float length, float height, float topLength, Color color) {
    MeshData m;
    float hw = width * 0.5f, hl = length * 0.5f, ht = topLength * 0.5f;
    Vector3 a{-hw, 0, -hl}, b{hw, 0, -hl}, c{hw, height, -ht}, d{-hw, height, -ht};
    Vector3 e{hw, height, ht}, f{-hw, height, ht}, g{hw, 0, hl}, h{-hw, 0, hl};
    m.AddFlatQuad(a, d, c, b, color);
    m.AddFlatQuad(d, f, e, c, color);
    m.AddFlatQuad(f, h, g, e, color);
    m.AddFlatQuad(b, c, e, g, color);
    m.AddFlatQuad(a, h, f, d, color);
    return m;
}

MeshData MeshShapes::Rock(float radius, Color color, eng::RandomGenerator& rng) {
    // An octahedron split once, each corner pushed in or out: a faceted boulder.
    std::vector<Vector3> v = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<int> tri = {2, 4, 0, 2, 0, 5, 2, 5, 1, 2, 1, 4, 3, 0, 4, 3, 5, 0, 3, 1, 5, 3, 4, 1};
    std::vector<int> split;
    auto mid = [&](int i, int j) {
        // Normalising puts the midpoint on the unit sphere. Each call adds a new entry, so an edge
        // shared by two faces yields two equal corners.
        v.push_back((v[i] + v[j]).normalized());
        return static_cast<int>(v.size() - 1);
    };
    for (size_t k = 0; k < tri.size(); k += 3) {
        int a = tri[k], b = tri[k + 1], c = tri[k + 2];
        int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        // Three corner triangles and the middle one, wound like the parent: 8 faces become 32.
        int t[] = {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca};
        split.insert(split.end(), t, t + 12);
    }
    // Identical corners produced by neighbouring faces must move together.
    std::vector<Vector3> moved(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 p = v[i];
        float k = 0.0f;
        for (size_t j = 0; j < i; ++j)
            if (Vector3::Approximately(v[j], p, 1e-4f)) {
                // An earlier twin has its final place already; a second random draw would tear the
                // surface open. The -1 marks the corner as done.
                moved[i] = moved[j];
                k = -1.0f;
                break;
            }
        if (k < 0.0f) continue;
        float s = rng.Range(0.75f, 1.15f);
        // Height is squashed to 0.8 and cut off below -0.2 of the radius, giving a flattish base:
        // at radius 2 and s = 1 the lowest corner moves from -1.6 to -0.4.
        moved[i] = Vector3{p.x * s * radius, std::max(p.y * s * radius * 0.8f, -0.2f * radius), p.z * s * radius};
    }
    MeshData m;
    for (size_t k = 0; k < split.size(); k += 3) {
        Color shade = Shade(color, rng.Range(0.9f, 1.05f));
        m.AddFlatTriangle(moved[split[k]], moved[split[k + 1]], moved[split[k + 2]], shade);
    }
    return m;
}

MeshData MeshShapes::Ball(float radius, int segments, Color color) {
    MeshData m;
    segments = std::max(segments, 4);
    // Rings run from the top pole to the bottom one; 8 segments give 4 rings of 45 degrees.
    int rings = std::max(segments / 2, 2);
    auto at = [&](int ring, int seg) {
        float phi = Mathf::PI * static_cast<float>(ring) / rings;
        float th = 2.0f * Mathf::PI * static_cast<float>(seg) / segments;
        return Vector3{std::sin(phi) * std::cos(th) * radius, std::cos(phi) * radius,
                       std::sin(phi) * std::sin(th) * radius};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vector3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // At the top a and b meet in the pole, at the bottom c and d do, so one triangle
            // replaces the quad there.
            if (r == 0)
                m.AddFlatTriangle(a, c, d, color);
            else if (r == rings - 1)
                m.AddFlatTriangle(a, b, d, color);
            else
                m.AddFlatQuad(a, b, c, d, color);
        }
    return m;
}

MeshData MeshShapes::Tyre(float radius, float width, float treadDepth, int segments, int spokes, Color rubber,
                          Color rim, Color hub) {
    MeshData m;
    segments = std::max(segments / 2 * 2, 8);  // even, so the chevron closes round the tyre
    float hw = width * 0.5f;
    float inner = radius - treadDepth;  // floor of the tread grooves
    float rimR = radius * 0.62f;        // where the sidewall meets the rim
    float hubR = radius * 0.22f;
    float rimInset = width * 0.18f;     // rims sit a little inside the sidewall
    auto polar = [](float r, float a, float x) { return Vector3{x, std::cos(a) * r, std::sin(a) * r}; };
    Color shadow = Shade(rubber, 0.85f);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * Mathf::PI * i / segments, a1 = 2.0f * Mathf::PI * (i + 1) / segments;
        // Chevron tread: each block covers one half of the width, alternating sides.
        bool leftRaised = (i % 2) == 0;
        float rl = leftRaised ? radius : inner, rr = leftRaised ? inner : radius;
        m.AddFlatQuad(polar(rl, a0, -hw), polar(rl, a1, -hw), polar(rl, a1, 0.0f), polar(rl, a0, 0.0f), rubber, 0);
        m.AddFlatQuad(polar(rr, a0, 0.0f), polar(rr, a1, 0.0f), polar(rr, a1, hw), polar(rr, a0, hw), rubber, 0);
        // The step between the two halves faces the lower half.
        Vector3 s0 = polar(inner, a0, 0.0f), s1 = polar(inner, a1, 0.0f);
        Vector3 s2 = polar(radius, a1, 0.0f), s3 = polar(radius, a0, 0.0f);
        if (leftRaised)
            m.AddFlatQuad(s3, s2, s1, s0, shadow, 0);
        else
            m.AddFlatQuad(s0, s1, s2, s3, shadow, 0);
        // At the end of the segment both halves change height: steps face the lower neighbour.
        auto step = [&](float x0, float x1, bool faceForward) {
            Vector3 p0 = polar(inner, a1, x0), p1 = polar(radius, a1, x0);
            Vector3 p2 = polar(radius, a1, x1), p3 = polar(inner, a1, x1);
            if (faceForward)
                m.AddFlatQuad(p3, p2, p1, p0, shadow, 0);
            else
                m.AddFlatQuad(p0, p1, p2, p3, shadow, 0);
        };
        // With the left half raised, it drops at a1, so its wall faces onward, while the right
        // half rises there and its wall faces back. The even segment count makes this hold from
        // the last segment to the first.
        step(-hw, 0.0f, leftRaised);
        step(0.0f, hw, !leftRaised);
        // Sidewalls from the tread down to the rim.
        float sideX = hw - rimInset * 0.5f;
        m.AddFlatQuad(polar(rr, a0, hw), polar(rr, a1, hw), polar(rimR, a1, sideX), polar(rimR, a0, sideX),
                      Shade(rubber, 0.9f), 0);
        m.AddFlatQuad(polar(rl, a1, -hw), polar(rl, a0, -hw), polar(rimR, a0, -sideX), polar(rimR, a1, -sideX),
                      Shade(rubber, 0.9f), 0);
        // Rim dish (slot 1) and hub (slot 2) on both faces.
        float dishX = hw - rimInset;
        // For a width of 1 the rim edge lies at 0.41, the dish at 0.32 and the hub's tip at 0.392,
        // so the tip stays just inside the edge. The left side mirrors this, which is why its
        // corners are listed in reverse.
        for (int side = -1; side <= 1; side += 2) {
            float x = side * dishX;
            Vector3 o0 = polar(rimR, a0, side * sideX), o1 = polar(rimR, a1, side * sideX);
            Vector3 i0 = polar(rimR * 0.82f, a0, x), i1 = polar(rimR * 0.82f, a1, x);
            Vector3 h0 = polar(hubR, a0, x), h1 = polar(hubR, a1, x);
            Vector3 centre{side * (dishX + rimInset * 0.4f), 0.0f, 0.0f};
            if (side > 0) {
                m.AddFlatQuad(o0, o1, i1, i0, rim, 1);
                // The inner disc has the rim's colour but sits in slot 2; only the sloping ring
                // outside it is in slot 1.
                m.AddFlatQuad(i0, i1, h1, h0, Shade(rim, 0.8f), 2);
                m.AddFlatTriangle(h0, h1, centre, hub, 2);
            } else {
                m.AddFlatQuad(o1, o0, i0, i1, rim, 1);
                m.AddFlatQuad(i1, i0, h0, h1, Shade(rim, 0.8f), 2);
                m.AddFlatTriangle(h1, h0, centre, hub, 2);
            }
        }
    }
    // Spokes: bars from the hub to the rim, standing proud of the dish on both faces.
    for (int s = 0; s < spokes; ++s) {
        float a = 2.0f * Mathf::PI * s / std::max(spokes, 1);
        float x = hw - rimInset + 0.03f;
        Vector3 dir{0.0f, std::cos(a), std::sin(a)};
        // Lies in the wheel's plane at right angles to dir, so a0 to a1 runs across the spoke.
        Vector3 side{0.0f, -std::sin(a), std::cos(a)};
        float t = radius * 0.07f;
        // Ending at 0.84 of the rim radius, past the dish edge at 0.82, makes the tip overlap the
        // sloping ring.
        Vector3 p0 = dir * hubR, p1 = dir * (rimR * 0.84f);
        Vector3 a0 = Vector3{x, 0, 0} + p0 - side * t, a1 = Vector3{x, 0, 0} + p0 + side * t;
        Vector3 b0 = Vector3{x, 0, 0} + p1 - side * t, b1 = Vector3{x, 0, 0} + p1 + side * t;
        m.AddFlatQuad(a0, b0, b1, a1, hub, 2);
        // Negating x moves the spoke to the other face; that mirrors it, so the quad after it
        // takes the corners in the opposite order.
        for (Vector3* p : {&a0, &a1, &b0, &b1}) p->x = -p->x;
        m.AddFlatQuad(a0, a1, b1, b0, hub, 2);
    }
    return m;
}

}  // namespace content
