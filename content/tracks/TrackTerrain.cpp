#include "content/tracks/TrackTerrain.h"

#include <algorithm>
#include <cmath>

#include "content/terrain/TerrainMesher.h"
#include "engine/math/Mathf.h"

namespace content {

using eng::Color;
using eng::Mathf;
using eng::Vector3;

namespace {

float Amplitude(TrackTheme theme) {
    switch (theme) {
        case TrackTheme::Desert: return 7.0f;
        case TrackTheme::Canyon: return 14.0f;
        case TrackTheme::MudFlats: return 2.0f;
        case TrackTheme::Hills: return 11.0f;
    }
    return 6.0f;
}

// Three octaves of gradient noise, -1..1, shifted per seed.
float Fractal(float x, float z, uint32_t seed) {
    float ox = static_cast<float>(seed % 997) * 13.37f, oz = static_cast<float>(seed % 991) * 7.91f;
    float sum = 0.0f, amp = 1.0f, freq = 1.0f / 140.0f, norm = 0.0f;
    for (int o = 0; o < 3; ++o) {
        sum += amp * (Mathf::PerlinNoise(x * freq + ox, z * freq + oz) * 2.0f - 1.0f);
        norm += amp;
        amp *= 0.45f;
        freq *= 2.2f;
    }
    return sum / norm;
}

// The theme's own ground away from the road, summing to 1.
void LandWeights(TrackTheme theme, float x, float z, float* w) {
    float n1 = Mathf::PerlinNoise(x / 55.0f + 3.1f, z / 55.0f + 7.7f);
    float n2 = Mathf::PerlinNoise(x / 90.0f + 11.3f, z / 90.0f + 1.9f);
    switch (theme) {
        case TrackTheme::Desert:
            w[static_cast<int>(SurfaceLayer::Sand)] = 0.5f + n1;
            w[static_cast<int>(SurfaceLayer::Dirt)] = 0.6f * n2 + 0.2f;
            w[static_cast<int>(SurfaceLayer::Grass)] = std::max(0.0f, n2 - 0.55f) * 2.0f;
            break;
        case TrackTheme::Canyon:
            w[static_cast<int>(SurfaceLayer::Dirt)] = 0.6f + n1;
            w[static_cast<int>(SurfaceLayer::Sand)] = 0.7f * n2;
            break;
        case TrackTheme::MudFlats:
            w[static_cast<int>(SurfaceLayer::Mud)] = 0.4f + n1;
            w[static_cast<int>(SurfaceLayer::Sand)] = 0.6f * n2;
            w[static_cast<int>(SurfaceLayer::Grass)] = std::max(0.0f, n1 - 0.5f) * 2.5f;
            break;
        case TrackTheme::Hills:
            w[static_cast<int>(SurfaceLayer::Grass)] = 0.5f + n1;
            w[static_cast<int>(SurfaceLayer::Dirt)] = 0.6f * n2;
            break;
    }
    float sum = 0.0f;
    for (int k = 0; k < kSurfaceLayerCount; ++k) sum += w[k];
    for (int k = 0; k < kSurfaceLayerCount; ++k) w[k] = sum > 0.0f ? w[k] / sum : (k == 1 ? 1.0f : 0.0f);
}

}  // namespace

SurfaceLayer TrackTerrain::ShoulderLayer(const TrackPlan& plan) {
    if (plan.roadSurface == SurfaceLayer::Mud) return SurfaceLayer::Mud;
    return plan.gravelShoulders ? SurfaceLayer::Gravel : SurfaceLayer::Dirt;
}

float TrackTerrain::RunOff(const TrackLayout& layout, const RoadIndex::Hit& h) {
    const RoadSample& s = layout.samples()[static_cast<size_t>(h.sample)];
    return h.lateral < 0.0f ? s.runOffLeft : s.runOffRight;
}

float TrackTerrain::FarHeight(const TrackLayout& layout, const std::vector<int>& coarse, float x, float z,
                              const TerrainData& t) {
    // The land follows the road's general height (so hill climbs sit on hills), plus its own bumps.
    float wSum = 0.0f, hSum = 0.0f;
    for (int i : coarse) {
        const Vector3& c = layout.samples()[static_cast<size_t>(i)].centre;
        float d2 = (c.x - x) * (c.x - x) + (c.z - z) * (c.z - z);
        float w = 1.0f / (d2 + 900.0f);
        wSum += w;
        hSum += w * c.y;
    }
    float base = wSum > 0.0f ? hSum / wSum : 0.0f;
    const TrackPlan& plan = layout.plan();
    float hills = Fractal(x, z, plan.seed) * Amplitude(plan.theme) * plan.hilliness;
    // A rim of higher ground round the edge of the map closes the view.
    float ex = std::min(x - t.origin.x, t.origin.x + t.width() - x);
    float ez = std::min(z - t.origin.z, t.origin.z + t.depth() - z);
    float edge = 1.0f - Mathf::Clamp01(std::min(ex, ez) / (kMargin * 0.6f));
    return base + hills + edge * edge * (18.0f + Amplitude(plan.theme));
}

TerrainData TrackTerrain::Build(TrackLayout& layout, const RoadIndex& roads, const Palette& palette) {
    TerrainData t;
    if (!layout.valid()) return t;
    const TrackPlan& plan = layout.plan();
    Vector3 lo = layout.boundsMin(), hi = layout.boundsMax();
    // Square, as the physics heightfield is.
    float extent = std::max(hi.x - lo.x, hi.z - lo.z) + 2.0f * kMargin;
    float cell = std::max(6.0f, std::ceil(extent / kMaxCells));
    int nx = static_cast<int>(std::ceil(extent / cell));
    int nz = nx;
    Vector3 corner{(lo.x + hi.x) * 0.5f - nx * cell * 0.5f, 0.0f, (lo.z + hi.z) * 0.5f - nz * cell * 0.5f};
    t.Resize(corner, cell, nx, nz);

    std::vector<int> coarse;
    for (int i = 0; i < static_cast<int>(layout.samples().size()); i += 8) coarse.push_back(i);
    float hw = plan.roadWidth * 0.5f;
    // Any ground point inside a road triangle's cell must lie under the road.
    float underRadius = hw + cell * 1.4143f + 0.5f;
    float blend = 55.0f;
    std::vector<RoadIndex::Hit> hits;
    for (int iz = 0; iz <= nz; ++iz)
        for (int ix = 0; ix <= nx; ++ix) {
            float x = corner.x + ix * cell, z = corner.z + iz * cell;
            float far = FarHeight(layout, coarse, x, z, t);
            roads.Near(x, z, underRadius + blend, hits);
            float under = 1e9f, wSum = 0.0f, hSum = 0.0f, wMax = 0.0f;
            for (const RoadIndex::Hit& h : hits) {
                // A gravel trap lies level with the road's edge, like the ground under the road.
                if (h.distance <= underRadius + RunOff(layout, h))
                    under = std::min(under, h.surfaceHeight - kUnderRoad);
                float w = 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (h.distance - underRadius) / blend);
                wSum += w;
                hSum += w * (h.surfaceHeight - kUnderRoad);
                wMax = std::max(wMax, w);
            }
            float height = far;
            if (under < 1e8f)
                height = under;
            else if (wSum > 0.0f)
                height = Mathf::Lerp(far, hSum / wSum, wMax);
            t.height(ix, iz) = height;
        }

    // Texture layers by cell: the road's own surface under it, a dirt shoulder, then the land. The
    // paint is the shoulder's right up to the road's edge and under it, fading into the land.
    SurfaceLayer shoulder = ShoulderLayer(plan);
    Color shoulderPaint = palette.layer(shoulder);
    Color gravelPaint = palette.layer(SurfaceLayer::Gravel);
    // Grey stones half faded into sand look like a dirt road; gravel keeps its colour further out.
    float fadeFrom = hw + (shoulder == SurfaceLayer::Gravel ? 8.0f : 2.0f);
    t.StartPaint();
    for (int cz = 0; cz < nz; ++cz)
        for (int cx = 0; cx < nx; ++cx) {
            float x = corner.x + (cx + 0.5f) * cell, z = corner.z + (cz + 0.5f) * cell;
            float land[kSurfaceLayerCount] = {};
            LandWeights(plan.theme, x, z, land);
            RoadIndex::Hit near = roads.Nearest(x, z, fadeFrom + kShoulderFade + plan.runOffWidth);
            const float trap = near.sample < 0 ? 0.0f : RunOff(layout, near);
            float fade = near.sample < 0 ? 1.0f : Mathf::Clamp01((near.distance - fadeFrom) / kShoulderFade);
            float nearness = 1.0f - Mathf::SmoothStep(0.0f, 1.0f, fade);
            Color paint = Color::Lerp(TerrainMesher::LayerColor(land, palette), shoulderPaint, nearness);
            float* w = t.cellWeights(cx, cz);
            if (near.sample >= 0 && near.distance <= hw) {
                w[static_cast<int>(plan.roadSurface)] = 1.0f;
                if (trap > 0.0f) paint = gravelPaint;  // what shows past the edge is the trap
            } else if (trap > 0.0f && near.distance <= hw + trap + 2.0f) {
                w[static_cast<int>(SurfaceLayer::Gravel)] = 1.0f;
                paint = gravelPaint;
            } else if (near.sample >= 0 && near.distance <= hw + 12.0f) {
                w[static_cast<int>(shoulder)] = 1.0f;
            } else {
                std::copy(land, land + kSurfaceLayerCount, w);
            }
            t.cellPaint(cx, cz) = paint;
        }

    // Road well above the ground it crosses stands on a bridge.
    for (RoadSample& s : layout.samples()) s.bridge = s.centre.y - t.HeightAt(s.centre.x, s.centre.z) > 2.0f;
    for (RoadSample& s : layout.samples())
        if (s.bridge) s.barrierLeft = s.barrierRight = true;
    layout.LiftAboveGround([&t](float x, float z) { return t.HeightAt(x, z); });
    return t;
}

}  // namespace content
