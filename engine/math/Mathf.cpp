/*
 * Computes two-dimensional gradient noise. A permutation table built at compile time picks one of
 * eight directions for each lattice corner, and PerlinNoise blends the contributions of the four
 * corners around the point. The tables are constant, so calls need no setup or order.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <cstdint>

namespace eng {

namespace {

// A fixed shuffle of 0..255 (Fisher-Yates driven by a small LCG) so noise is identical everywhere.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 512> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x2545F491u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    // The second copy spares a wrap in the lookups, whose largest index is 255 + 255 + 1 = 511.
    for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
    return p;
}

constexpr std::array<std::uint8_t, 512> kPerm = MakePermutation();

// Eight unit gradient directions, 45 degrees apart.
constexpr double kDiag = 0.70710678118654752;
constexpr double kGradX[8] = {1.0, kDiag, 0.0, -kDiag, -1.0, -kDiag, 0.0, kDiag};
constexpr double kGradY[8] = {0.0, kDiag, 1.0, kDiag, 0.0, -kDiag, -1.0, -kDiag};

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join smoothly.
double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double Grad(int hash, double dx, double dy) {
    int g = hash & 7;
    return kGradX[g] * dx + kGradY[g] * dy;
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    double fx = std::floor(static_cast<double>(x));
    double fy = std::floor(static_cast<double>(y));
    double dx = x - fx, dy = y - fy;
    // Lattice coordinates wrap every 256 cells; the fmod keeps huge inputs in range.
    int xi = static_cast<int>(std::fmod(fx, 256.0));
    int yi = static_cast<int>(std::fmod(fy, 256.0));
    // fmod keeps the sign, so cell -1 becomes 255 here.
    xi = (xi + 256) & 255;
    yi = (yi + 256) & 255;

    int aa = kPerm[kPerm[xi] + yi];
    int ab = kPerm[kPerm[xi] + yi + 1];
    int ba = kPerm[kPerm[xi + 1] + yi];
    int bb = kPerm[kPerm[xi + 1] + yi + 1];

    double u = Fade(dx), v = Fade(dy);
    double x0 = Grad(aa, dx, dy) + u * (Grad(ba, dx - 1.0, dy) - Grad(aa, dx, dy));
    double x1 = Grad(ab, dx, dy - 1.0) + u * (Grad(bb, dx - 1.0, dy - 1.0) - Grad(ab, dx, dy - 1.0));
    double n = x0 + v * (x1 - x0);  // within +-sqrt(1/2)
    // Maps +-sqrt(1/2) to 0..1; the clamp below catches rounding. On a lattice point n is 0,
    // giving 0.5.
    double result = 0.5 + n * (0.5 / kDiag);
    return static_cast<float>(result < 0.0 ? 0.0 : (result > 1.0 ? 1.0 : result));
}

}  // namespace eng
