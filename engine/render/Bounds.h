/*
 * Stores a box as centre and half-size and derives the corners when needed. Growing goes through
 * the corners and back, while the overlap tests compare corners axis by axis and count touching as
 * inside.
 */
#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace eng {

// An axis-aligned box by centre and half-size: mesh and renderer bounds, culling volumes.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the half-size: size 4 gives extents 2.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static constexpr Bounds FromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    // The old box stays included, so a default Bounds brings its own centre into the result.
    void Encapsulate(Vector3 p) { *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // The amount is the total growth per axis: 2 moves each face out by 1.
    void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& b) const {
        const Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }

    // The axis-aligned box around this box after an affine transform.
    Bounds Transformed(const Matrix4x4& m) const {
        const Vector3 c = m.MultiplyPoint3x4(center);
        Vector3 e;
        for (int row = 0; row < 3; ++row) {
            // Absolute values add up each axis's furthest reach: half-sizes of 1 turned 45 degrees
            // about z reach 0.707 + 0.707 = 1.414 in x.
            e[row] = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y +
                     std::fabs(m(row, 2)) * extents.z;
        }
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace eng
