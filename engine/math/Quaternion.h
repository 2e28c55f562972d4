#pragma once
#include "engine/math/Vector3.h"

#include <cmath>

namespace eng {

// A rotation as a unit quaternion. Angles are in degrees. Euler angles (pitch x, yaw y, roll z)
// compose as R = Ry * Rx * Rz: roll first, then pitch, then yaw. A positive yaw turns +Z towards +X.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Composition: (a * b) applies b first, then a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates a vector.
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
    // Exact comparison; use Angle for tolerance.
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Unit length; identity if (nearly) zero.
    static Quaternion Normalize(Quaternion q) {
        float m = std::sqrt(Dot(q, q));
        if (m < 1e-12f) return identity();
        return {q.x / m, q.y / m, q.z / m, q.w / m};
    }
    Quaternion normalized() const { return Normalize(*this); }

    // The inverse rotation (the conjugate for a unit quaternion).
    static Quaternion Inverse(Quaternion q) {
        float n = Dot(q, q);
        if (n == 1.0f) return {-q.x, -q.y, -q.z, q.w};
        if (n < 1e-20f) return identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }

    // Rotation by angleDeg about axis (any length; identity for a zero axis).
    static Quaternion AngleAxis(float angleDeg, Vector3 axis) {
        float len = axis.magnitude();
        if (len < 1e-12f) return identity();
        float half = angleDeg * 0.008726646259971648f;  // degrees to radians, halved
        float s = std::sin(half) / len;
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }

    // Angle in 0..360 degrees and unit axis; identity gives angle 0 about +X.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const {
        Quaternion q = normalized();
        double w = q.w < -1.0f ? -1.0 : (q.w > 1.0f ? 1.0 : static_cast<double>(q.w));
        double s = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
        if (s < 1e-9) {
            angleDeg = 0.0f;
            axis = Vector3::right();
            return;
        }
        angleDeg = static_cast<float>(2.0 * std::atan2(s, w) * 57.29577951308232);
        axis = Vector3{static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
    }

    // Rotation about Z by z, then X by x, then Y by y (degrees).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        constexpr float halfRad = 0.008726646259971648f;
        float sx = std::sin(xDeg * halfRad), cx = std::cos(xDeg * halfRad);
        float sy = std::sin(yDeg * halfRad), cy = std::cos(yDeg * halfRad);
        float sz = std::sin(zDeg * halfRad), cz = std::cos(zDeg * halfRad);
        // qy * qx * qz, expanded.
        return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                cy * cx * cz + sy * sx * sz};
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    // Euler angles (x, y, z) each in [0, 360) such that Euler(result) is this rotation. At pitch
    // +-90 (gimbal lock) roll reads as 0 and the whole turn about the vertical goes to yaw.
    Vector3 eulerAngles() const {
        double qx = x, qy = y, qz = z, qw = w;
        double n = qx * qx + qy * qy + qz * qz + qw * qw;
        if (n < 1e-20) return Vector3::zero();
        double s = 2.0 / n;
        double m00 = 1.0 - s * (qy * qy + qz * qz);
        double m02 = s * (qx * qz + qw * qy);
        double m10 = s * (qx * qy + qw * qz);
        double m11 = 1.0 - s * (qx * qx + qz * qz);
        double m12 = s * (qy * qz - qw * qx);
        double m20 = s * (qx * qz - qw * qy);
        double m22 = 1.0 - s * (qx * qx + qy * qy);
        double cosX = std::sqrt(m10 * m10 + m11 * m11);
        double ex = std::atan2(-m12, cosX);
        double ey, ez;
        if (cosX > 1e-6) {
            ey = std::atan2(m02, m22);
            ez = std::atan2(m10, m11);
        } else {
            ey = std::atan2(-m20, m00);
            ez = 0.0;
        }
        constexpr double toDeg = 57.29577951308232;
        return {Wrap360(ex * toDeg), Wrap360(ey * toDeg), Wrap360(ez * toDeg)};
    }

    // Builds the rotation whose columns are the given orthonormal right, up and forward axes.
    static Quaternion FromAxes(Vector3 r, Vector3 u, Vector3 f) {
        float m00 = r.x, m10 = r.y, m20 = r.z;
        float m01 = u.x, m11 = u.y, m21 = u.z;
        float m02 = f.x, m12 = f.y, m22 = f.z;
        float trace = m00 + m11 + m22;
        Quaternion q;
        if (trace > 0.0f) {
            float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.normalized();
    }

    // Shortest rotation that turns direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to) {
        Vector3 a = from.normalized(), b = to.normalized();
        if (a == Vector3::zero() || b == Vector3::zero()) return identity();
        float d = Vector3::Dot(a, b);
        if (d < -0.999999f) {
            // Opposite: half a turn about any axis perpendicular to `from`.
            Vector3 axis = Vector3::Cross(Vector3::right(), a);
            if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
            return AngleAxis(180.0f, axis);
        }
        Vector3 c = Vector3::Cross(a, b);
        return Normalize({c.x, c.y, c.z, 1.0f + d});
    }

    // Rotation whose +Z points along forward and whose +Y is as close to up as possible. Identity if
    // forward is zero; if up is parallel to forward, the least turn from +Z onto forward is used.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up()) {
        Vector3 f = forward.normalized();
        if (f == Vector3::zero()) return identity();
        Vector3 r = Vector3::Cross(up, f);
        if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
        r.Normalize();
        Vector3 u = Vector3::Cross(f, r);
        return FromAxes(r, u, f);
    }

    // Spherical interpolation along the shorter arc; t outside 0..1 extrapolates.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
        float d = Dot(a, b);
        if (d < 0.0f) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        float wa, wb;
        if (d > 0.9995f) {
            wa = 1.0f - t;
            wb = t;
        } else {
            float theta = std::acos(d);
            float s = std::sin(theta);
            wa = std::sin((1.0f - t) * theta) / s;
            wb = std::sin(t * theta) / s;
        }
        return Normalize(
            {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    // Normalised linear interpolation along the shorter arc (t clamped); cheaper than Slerp.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
        return Normalize(
            {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }

    // Angle in degrees (0..180) between two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        Quaternion r = Inverse(a) * b;
        float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
        return 2.0f * std::atan2(v, std::fabs(r.w)) * 57.29577951308232f;
    }

    // Turns from towards to by at most maxDegreesDelta, without overshooting.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
        float angle = Angle(from, to);
        if (angle == 0.0f || maxDegreesDelta >= angle) return to;
        return SlerpUnclamped(from, to, maxDegreesDelta / angle);
    }

private:
    static float Wrap360(double deg) {
        deg = std::fmod(deg, 360.0);
        if (deg < 0.0) deg += 360.0;
        float f = static_cast<float>(deg);
        return (f >= 360.0f || f == 0.0f) ? 0.0f : f;  // also turns -0 into 0
    }
};

}  // namespace eng
