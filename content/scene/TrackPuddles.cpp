/*
 * Turns each planned puddle into a reflecting patch on the road. Build samples the layout where
 * the puddle lies on the lap, has PuddleShape make a flat mesh round its own origin, bakes it for
 * MirrorSurface and then poses the result on the banked road. In the mesh z is the puddle's length
 * and x its width, so the final rotation lays the length along the driving direction.
 */
#include "content/scene/TrackPuddles.h"

#include <cmath>
#include <string>

#include "content/geometry/MeshData.h"
#include "content/kit/MeshBaker.h"
#include "content/kit/MirrorSurface.h"
#include "content/tracks/TrackLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace content {

using eng::Vector3;

namespace {

// A fan of triangles round a wobbly ellipse, the rim a little darker where the ground is damp.
MeshData PuddleShape(float length, float width, uint32_t seed) {
    // The seed comes from the puddle's index, so a puddle keeps its outline from one build to the
    // next.
    eng::RandomGenerator rng(seed);
    constexpr int kRim = 28;
    MeshData m;
    const eng::Color centre{1.0f, 1.0f, 1.0f, 1.0f}, rim{0.8f, 0.78f, 0.76f, 1.0f};
    const uint32_t middle = m.AddVertex(Vector3::zero(), Vector3::up(), centre, {0.5f, 0.5f});
    const float phase = rng.Range(0.0f, 6.2831853f);
    for (int i = 0; i < kRim; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kRim;
        // The two waves and the jitter keep the radius between 0.76 and 1.24 of the plain ellipse.
        // The waves make 3 and 5 whole turns round the rim, so they leave no step where it closes.
        const float wobble =
            1.0f + 0.12f * std::sin(3.0f * a + phase) + 0.07f * std::sin(5.0f * a) + rng.Range(-0.05f, 0.05f);
        const Vector3 p{std::sin(a) * width * 0.5f * wobble, 0.0f, std::cos(a) * length * 0.5f * wobble};
        m.AddVertex(p, Vector3::up(), rim, {p.x / width + 0.5f, p.z / length + 0.5f});
    }
    // Clockwise seen from above, as every front face here.
    for (int i = 0; i < kRim; ++i)
        m.AddTriangle(middle, middle + 1 + static_cast<uint32_t>(i),
                      middle + 1 + static_cast<uint32_t>((i + 1) % kRim));
    return m;
}

}  // namespace

void TrackPuddles::Build(const TrackLayout& layout, const std::vector<PuddlePlan>& puddles,
                         eng::Transform* parent) {
    if (puddles.empty()) return;
    eng::GameObject* holder = eng::GameObject::Create("Puddles", parent);
    for (size_t i = 0; i < puddles.size(); ++i) {
        const PuddlePlan& p = puddles[i];
        // The plan gives a fraction of the lap: 0.25 on a 1200 m lap samples the road at 300 m.
        const RoadSample s = layout.SampleAt(p.at * layout.length());
        // Lying on the road's own plane, banked and sloped with it, a hair proud so it never flickers.
        const Vector3 up = Vector3::Cross(s.forward, s.bankedRight()).normalized();
        MirrorLook look;
        look.tint = eng::Color{0.34f, 0.3f, 0.26f, 1.0f};
        look.strength = 0.62f;
        look.quality = game::ReflectionQuality::Medium;
        look.range = 90.0f;
        const std::string name = "Puddle " + std::to_string(i + 1);
        eng::GameObject* puddle = MirrorSurface::Make(
            name, &holder->transform(),
            MeshBaker::ToMesh(PuddleShape(p.length, p.width, 7u + static_cast<uint32_t>(i)), name), look);
        puddle->transform().SetPositionAndRotation(s.SurfaceAt(p.lateral) + up * 0.04f,
                                                   eng::Quaternion::LookRotation(s.forward, up));
    }
}

}  // namespace content
