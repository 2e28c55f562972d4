#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cassert>

namespace eng {

// A 4x4 transform, column-major: element (row, col) is m[col * 4 + row], so data() feeds GL as is.
// Points are column vectors: (A * B) * p applies B first.
struct Matrix4x4 {
    float m[16] = {};

    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 zero() { return Matrix4x4{}; }

    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    const float* data() const { return m; }

    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, Vector4 v);
    void SetRow(int row, Vector4 v);

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

    // Transforms a point, dividing by the resulting w (for projections).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Transforms a point by the affine part only (no divide); the fast path for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Transforms a direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    // The inverse; the zero matrix if this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    // The translation column.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of a TRS matrix (scale removed; assumes no shear).
    Quaternion rotation() const;
    // Length of each basis column: the scale of a TRS matrix with positive scale.
    Vector3 lossyScale() const;

    // Translate * Rotate * Scale.
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Projection for a camera looking along +Z: view-space z in [near, far] maps to clip z/w in
    // [-1, 1] (GL convention) and clip w = view z, so points in front have w > 0.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    // Orthographic box to GL clip space; view z in [near, far] maps to [-1, 1].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World-to-view matrix of a camera at eye looking at target (+Z forward, +Y towards up).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());
};

}  // namespace eng
