#include "content/tracks/RoadMesher.h"

#include <algorithm>
#include <cmath>

#include "content/geometry/MeshShapes.h"

namespace content {

using eng::Color;
using eng::Vector2;
using eng::Vector3;

namespace {
constexpr float kLine = 0.35f;        // painted edge line
constexpr float kCentreLine = 0.18f;  // half width of the dashed centre line
constexpr float kSkirt = 1.2f;        // edge faces reach this far down to meet the ground
constexpr float kKerbWidth = 1.1f, kKerbHeight = 0.09f;
constexpr float kBarrierGap = 1.6f;   // from the road edge to the barrier's face
constexpr float kBarrierHeight = 1.1f, kBarrierThick = 0.6f;
constexpr float kFenceHeight = 3.0f;  // above the road edge: taller than any truck's wheels
constexpr float kDeck = 0.9f;         // bridge deck thickness

const Color kWhite{0.93f, 0.92f, 0.88f, 1.0f};
const Color kRed{0.78f, 0.16f, 0.12f, 1.0f};
const Color kConcrete{0.72f, 0.70f, 0.66f, 1.0f};

const RoadSample& At(const TrackLayout& l, int i) {
    int n = static_cast<int>(l.samples().size());
    return l.samples()[static_cast<size_t>(((i % n) + n) % n)];
}

Color Darken(Color c, float k) { return Shade(Color{c.r, c.g, c.b, 1.0f}, k); }
}  // namespace

void RoadMesher::AddSurface(MeshData& m, const TrackLayout& layout, int i, int j, const Palette& palette) {
    const RoadSample& a = At(layout, i);
    const RoadSample& b = At(layout, j);
    SurfaceLayer surface = layout.plan().roadSurface;
    Color base = palette.layer(surface);
    bool painted = surface == SurfaceLayer::Asphalt;
    float hw = a.halfWidth;
    // Strips across the road, left to right; asphalt gets edge lines and a dashed centre line.
    std::vector<std::pair<float, Color>> cuts;
    if (painted) {
        bool dash = (i / 2) % 2 == 0;
        cuts = {{-hw, kWhite}, {-hw + kLine, base}, {-kCentreLine, dash ? kWhite : base},
                {kCentreLine, base}, {hw - kLine, kWhite}, {hw, kWhite}};
    } else {
        // Dirt roads: packed darker than the land round them, with loose berms along the edges
        // and two wheel ruts, so the line reads from a distance.
        Color packed = Darken(base, 0.72f), rut = Darken(base, 0.6f), berm = Darken(base, 1.12f);
        cuts = {{-hw, berm}, {-hw + 0.6f, packed}, {-hw * 0.55f, rut}, {-hw * 0.25f, packed}, {hw * 0.25f, rut},
                {hw * 0.55f, packed}, {hw - 0.6f, berm}, {hw, berm}};
    }
    float v0 = a.distance / 10.0f;
    float v1 = (j >= static_cast<int>(layout.samples().size()) ? layout.length() : b.distance) / 10.0f;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        float u0 = cuts[k].first, u1 = cuts[k + 1].first;
        Vector3 p0 = a.SurfaceAt(u0), p1 = a.SurfaceAt(u1), p2 = b.SurfaceAt(u1), p3 = b.SurfaceAt(u0);
        Color c = cuts[k].second;
        m.AddFlatQuadUV(p0, p3, p2, p1, c, {u0 / hw, v0}, {u0 / hw, v1}, {u1 / hw, v1}, {u1 / hw, v0});
    }
    // Skirts down the road's edges hide the seam with the ground (and are the deck's sides on a bridge).
    float drop = a.bridge || b.bridge ? kDeck : kSkirt;
    Vector3 down = Vector3::down() * drop;
    Color side = Darken(base, 0.7f);
    Vector3 la = a.SurfaceAt(-hw), lb = b.SurfaceAt(-hw), ra = a.SurfaceAt(hw), rb = b.SurfaceAt(hw);
    m.AddFlatQuad(la, la + down, lb + down, lb, side);
    m.AddFlatQuad(ra, rb, rb + down, ra + down, side);
    if (a.bridge || b.bridge) m.AddFlatQuad(la + down, ra + down, rb + down, lb + down, Darken(kConcrete, 0.6f));
}

void RoadMesher::AddKerbs(MeshData& m, const TrackLayout& layout, int i, int j, const Palette&) {
    const RoadSample& a = At(layout, i);
    const RoadSample& b = At(layout, j);
    Color c = (i / 2) % 2 == 0 ? kRed : kWhite;
    for (int side = -1; side <= 1; side += 2) {
        bool on = side < 0 ? (a.kerbLeft && b.kerbLeft) : (a.kerbRight && b.kerbRight);
        if (!on || a.bridge || b.bridge) continue;
        float in = side * a.halfWidth, out = side * (a.halfWidth + kKerbWidth);
        Vector3 up = Vector3::up() * kKerbHeight;
        Vector3 ai = a.SurfaceAt(in), ao = a.SurfaceAt(out) + up, bi = b.SurfaceAt(in), bo = b.SurfaceAt(out) + up;
        Vector3 drop = Vector3::down() * (kSkirt * 0.6f);
        if (side > 0) {
            m.AddFlatQuad(ai, bi, bo, ao, c);
            m.AddFlatQuad(ao, bo, bo + drop, ao + drop, Darken(c, 0.75f));
        } else {
            m.AddFlatQuad(ao, bo, bi, ai, c);
            m.AddFlatQuad(ao + drop, bo + drop, bo, ao, Darken(c, 0.75f));
        }
    }
}

void RoadMesher::AddBarriers(MeshData& m, MeshData& fence, const TrackLayout& layout, int i, int j,
                             const Palette&) {
    const RoadSample& a = At(layout, i);
    const RoadSample& b = At(layout, j);
    bool stripe = (i / 2) % 2 == 0;
    for (int side = -1; side <= 1; side += 2) {
        bool on = side < 0 ? (a.barrierLeft && b.barrierLeft) : (a.barrierRight && b.barrierRight);
        if (!on) continue;
        // On a bridge the rail stands on the deck's edge; elsewhere a little off the road.
        bool bridge = a.bridge || b.bridge;
        // Behind a gravel trap it stands at the trap's far side.
        auto gap = [&](const RoadSample& s) {
            return bridge ? -0.3f : kBarrierGap + (side < 0 ? s.runOffLeft : s.runOffRight);
        };
        float bottom = bridge ? 0.0f : -0.8f;
        auto pt = [&](const RoadSample& s, float thick, float h) {
            Vector3 e = s.SurfaceAt(side * s.halfWidth);
            Vector3 p = s.centre + s.right * (side * (a.halfWidth + gap(s) + thick));
            p.y = e.y + h;
            return p;
        };
        Color face = stripe ? kWhite : kRed;
        Color top = kConcrete;
        const float inner = 0.0f, outer = kBarrierThick;
        Vector3 ai0 = pt(a, inner, bottom), ai1 = pt(a, inner, kBarrierHeight);
        Vector3 bi0 = pt(b, inner, bottom), bi1 = pt(b, inner, kBarrierHeight);
        Vector3 ao0 = pt(a, outer, bottom), ao1 = pt(a, outer, kBarrierHeight);
        Vector3 bo0 = pt(b, outer, bottom), bo1 = pt(b, outer, kBarrierHeight);
        const float mid = kBarrierThick * 0.5f;
        Vector3 fa0 = pt(a, mid, kBarrierHeight), fa1 = pt(a, mid, kFenceHeight);
        Vector3 fb0 = pt(b, mid, kBarrierHeight), fb1 = pt(b, mid, kFenceHeight);
        fence.AddFlatQuad(fb0, fb1, fa1, fa0, kWhite);  // both faces: it stops trucks from either side
        fence.AddFlatQuad(fa0, fa1, fb1, fb0, kWhite);
        if (side > 0) {
            m.AddFlatQuad(bi0, bi1, ai1, ai0, face);  // the face towards the road
            m.AddFlatQuad(bi1, bo1, ao1, ai1, top);
            m.AddFlatQuad(ao0, ao1, bo1, bo0, Darken(kConcrete, 0.8f));
        } else {
            m.AddFlatQuad(ai0, ai1, bi1, bi0, face);
            m.AddFlatQuad(ai1, ao1, bo1, bi1, top);
            m.AddFlatQuad(bo0, bo1, ao1, ao0, Darken(kConcrete, 0.8f));
        }
    }
}

void RoadMesher::AddBridge(MeshData& m, const TrackLayout& layout, int i, const TerrainData& terrain,
                           const RoadIndex& roads, const Palette&) {
    const RoadSample& a = At(layout, i);
    if (!a.bridge || i % 6 != 0) return;
    int n = static_cast<int>(layout.samples().size());
    std::vector<RoadIndex::Hit> hits;
    for (int side = -1; side <= 1; side += 2) {
        Vector3 top = a.SurfaceAt(side * (a.halfWidth - 1.2f)) + Vector3::down() * kDeck;
        // No pier may stand on the road that passes underneath.
        roads.Near(top.x, top.z, a.halfWidth + 3.0f, hits);
        bool blocked = false;
        for (const RoadIndex::Hit& h : hits) {
            int gap = std::abs(h.sample - i);
            if (std::min(gap, n - gap) > 20) blocked = true;
        }
        if (blocked) continue;
        float ground = terrain.HeightAt(top.x, top.z) - 0.5f;
        if (top.y - ground < 0.5f) continue;
        Vector3 centre{top.x, (top.y + ground) * 0.5f, top.z};
        MeshData pier = MeshShapes::Box({0, 0, 0}, {1.4f, top.y - ground, 1.4f}, Darken(kConcrete, 0.9f));
        Pose pose;
        pose.position = centre;
        pose.rotation = eng::Quaternion::LookRotation(Vector3{a.forward.x, 0.0f, a.forward.z});
        m.Append(pier, pose);
    }
}

int RoadMesher::NextStation(const TrackLayout& layout, int i, int end) {
    // Straight, unbanked-changing stretches with nothing starting or ending on them take two
    // samples at a time: half the triangles where the extra ones would show nothing.
    if (i + 2 > end) return i + 1;
    const RoadSample& a = At(layout, i);
    for (int k = i; k <= i + 2; ++k) {
        const RoadSample& s = At(layout, k);
        if (std::fabs(s.curvature) > 1.0f / 300.0f || s.bridge || a.bridge) return i + 1;
        if (s.kerbLeft != a.kerbLeft || s.kerbRight != a.kerbRight) return i + 1;
        if (s.barrierLeft != a.barrierLeft || s.barrierRight != a.barrierRight) return i + 1;
        if (std::fabs(s.bankDegrees - a.bankDegrees) > 0.5f) return i + 1;
    }
    return i + 2;
}

RoadMeshes RoadMesher::Build(const TrackLayout& layout, const TerrainData& terrain, const RoadIndex& roads,
                             const Palette& palette) {
    RoadMeshes out;
    int n = static_cast<int>(layout.samples().size());
    for (int start = 0; start < n; start += RoadMeshes::kChunkSamples) {
        int end = std::min(start + RoadMeshes::kChunkSamples, n);
        MeshData road, structures, fence;
        for (int i = start; i < end;) {
            int j = NextStation(layout, i, end);
            AddSurface(road, layout, i, j, palette);
            AddKerbs(road, layout, i, j, palette);
            AddBarriers(structures, fence, layout, i, j, palette);
            for (int k = i; k < j; ++k) AddBridge(structures, layout, k, terrain, roads, palette);
            i = j;
        }
        out.road.push_back(std::move(road));
        out.structures.push_back(std::move(structures));
        out.fences.push_back(std::move(fence));
    }
    return out;
}

}  // namespace content
