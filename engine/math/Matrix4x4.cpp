/*
 * Does 4x4 float matrix arithmetic: products, point and direction transforms, inversion, and the
 * building of placement, view and projection matrices. Elements lie column by column in m, so row
 * r of column c is m[c * 4 + r], vectors multiply from the right and translation sits in m[12] to
 * m[14]. glm supplies only the determinant and the inverse, working on a copy.
 */
#include "engine/math/Matrix4x4.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <cstring>

namespace eng {

namespace {

glm::mat4 ToGlm(const Matrix4x4& a) {
    glm::mat4 g;
    static_assert(sizeof(g) == sizeof(a.m));
    // glm stores columns one after another too, so a plain copy keeps rows and columns in place.
    std::memcpy(&g[0][0], a.m, sizeof(a.m));
    return g;
}

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 a;
    std::memcpy(a.m, &g[0][0], sizeof(a.m));
    return a;
}

}  // namespace

Vector4 Matrix4x4::GetColumn(int col) const {
    assert(col >= 0 && col < 4);
    const float* c = m + col * 4;
    return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
    assert(row >= 0 && row < 4);
    return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
    assert(col >= 0 && col < 4);
    float* c = m + col * 4;
    c[0] = v.x;
    c[1] = v.y;
    c[2] = v.z;
    c[3] = v.w;
}

void Matrix4x4::SetRow(int row, Vector4 v) {
    assert(row >= 0 && row < 4);
    m[row] = v.x;
    m[4 + row] = v.y;
    m[8 + row] = v.z;
    m[12 + row] = v.w;
}

// Applied to a vector, the product acts with b first and then a. The result is built in its own
// matrix, so a and b may be the same object.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Exact comparison without tolerance; a matrix holding NaN is not equal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // With w at zero there is nothing to divide by, so the undivided coordinates are returned.
    if (r.w == 0.0f) return r.xyz();
    return r.xyz() / r.w;
}

// Ignores the bottom row, so it matches MultiplyPoint only when that row is (0, 0, 0, 1), as TRS
// builds it but Perspective does not.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, as suits directions and offsets.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    glm::mat4 g = ToGlm(*this);
    float det = glm::determinant(g);
    // A singular matrix yields all zeros, which a caller can test for. Only an exact zero or a
    // non-finite determinant is caught; a nearly singular matrix is still inverted.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[row * 4 + col] = m[col * 4 + row];
    return r;
}

float Matrix4x4::determinant() const {
    return glm::determinant(ToGlm(*this));
}

// Column lengths carry no sign, so a mirror is lost: Scale with (-2, 1, 1) reports (2, 1, 1).
Vector3 Matrix4x4::lossyScale() const {
    return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    Vector3 r = GetColumn(0).xyz().normalized();
    Vector3 u = GetColumn(1).xyz().normalized();
    Vector3 f = GetColumn(2).xyz().normalized();
    // A column without a direction leaves the basis incomplete, so no rotation can be taken from
    // it.
    if (r == Vector3::zero() || u == Vector3::zero() || f == Vector3::zero()) return Quaternion::identity();
    // A mirrored basis has no rotation equivalent; fold the mirror into x.
    if (Vector3::Dot(Vector3::Cross(r, u), f) < 0.0f) r = -r;
    return Quaternion::FromAxes(r, u, f);
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right:
    // points are scaled first, then rotated, then moved.
    for (int row = 0; row < 3; ++row) {
        r.m[0 + row] *= s.x;
        r.m[4 + row] *= s.y;
        r.m[8 + row] *= s.z;
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = identity();
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float n = x * x + y * y + z * z + w * w;
    // Dividing by the squared length lets q have any nonzero length: (0, 0, 1, 1) has n = 2 and s
    // = 1 and gives a clean quarter turn about z. A zero quaternion gives the identity.
    float s = n > 0.0f ? 2.0f / n : 0.0f;
    Matrix4x4 r = identity();
    r(0, 0) = 1.0f - s * (y * y + z * z);
    r(0, 1) = s * (x * y - w * z);
    r(0, 2) = s * (x * z + w * y);
    r(1, 0) = s * (x * y + w * z);
    r(1, 1) = 1.0f - s * (x * x + z * z);
    r(1, 2) = s * (y * z - w * x);
    r(2, 0) = s * (x * z - w * y);
    r(2, 1) = s * (y * z + w * x);
    r(2, 2) = 1.0f - s * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    // Only the diagonal is written below, so this needs a default-constructed matrix to be all
    // zeros.
    Matrix4x4 r;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    if (aspect == 0.0f || zFar == zNear) return identity();
    float f = 1.0f / std::tan(fovYDeg * 0.5f * 0.017453292519943295f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Depth maps to -1 at zNear and 1 at zFar after the division by w. With planes 1 and 3 the two
    // terms are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies z into w, so points in front of the camera have positive z.
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (right == left || top == bottom || zFar == zNear) return identity();
    Matrix4x4 r = identity();
    // Each axis is scaled and shifted to -1..1: with left 0 and right 10, x becomes 0.2 * x - 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    Quaternion q = Quaternion::LookRotation(target - eye, up);
    // The view matrix is the inverse of the camera's rigid transform: R^T * T(-eye).
    Matrix4x4 r = Rotate(q).transpose();
    // Rotating -eye gives the translation that takes the eye itself to the origin.
    Vector3 t = r.MultiplyVector(-eye);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

}  // namespace eng
