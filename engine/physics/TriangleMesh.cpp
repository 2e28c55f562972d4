/*
 * Filters a mesh's index list down to usable triangles, copying the survivors into out in their
 * original order and counting the rest.
 */
#include "engine/physics/TriangleMesh.h"

#include <cmath>

namespace eng {
namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

int TriangleMesh::CollectValidTriangles(std::vector<int32_t>& out) const {
    out.clear();
    const size_t n = vertices.size();
    int dropped = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= n || b >= n || c >= n || a == b || b == c || a == c) {
            ++dropped;
            continue;
        }
        const Vector3 &pa = vertices[a], &pb = vertices[b], &pc = vertices[c];
        if (!Finite(pa) || !Finite(pb) || !Finite(pc)) {
            ++dropped;
            continue;
        }
        const float area2 = Vector3::Cross(pb - pa, pc - pa).sqrMagnitude();
        // area2 is the squared length of the cross product, (2 * area)^2, so the limit is an area
        // of about 5e-7. The negated test also drops a NaN.
        if (!(area2 > 1e-12f)) {
            ++dropped;
            continue;
        }
        out.insert(out.end(), {static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c)});
    }
    // One or two leftover indices count as one dropped triangle: 7 indices give 2 triangles to
    // test and 1 drop.
    if (indices.size() % 3 != 0) ++dropped;
    return dropped;
}

}  // namespace eng
