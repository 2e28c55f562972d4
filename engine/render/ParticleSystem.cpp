/*
 * Spawns, ages and moves particles on the CPU, then turns them into one mesh of quads for the draw
 * list. Update feeds the frame time to Simulate, which emits through Emit and SpawnOne, drops
 * expired particles and refreshes the bounds. CollectDraws reads the surviving particles and
 * rebuilds the mesh for the view it is given, since the quads face that camera. Playing governs
 * only timed emission, so live particles keep moving after a stop, while a pause halts the
 * simulation that Update drives.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {
const std::shared_ptr<Material>& DefaultParticleMaterial() {
    // Built on first use and then shared by all systems that have no material of their own.
    static const std::shared_ptr<Material> m = [] {
        auto tex = std::make_shared<Texture2D>(64, 64, TextureFormat::RGBA32, true, "ParticleDot");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Alpha falls smoothly from the centre to zero at the inscribed circle: r = 0.5
                // gives a = 0.5 and alpha 0.5, while the corners, where r is about 1.39, clamp to
                // 0.
                const float a = Mathf::Clamp01(1.0f - r);
                tex->SetPixel(x, y, Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
            }
        tex->wrapMode = TextureWrapMode::Clamp;
        tex->Apply();
        auto mat = std::make_shared<Material>("Particles/Additive", "Default-Particle");
        mat->SetMainTexture(tex);
        return mat;
    }();
    return m;
}
}  // namespace

ParticleSystem::ParticleSystem() : mesh_(std::make_shared<Mesh>("Particles")) {
    mesh_->MarkDynamic();
    castShadows = false;
    receiveShadows = false;
}

// A copy starts with no live particles and its own mesh; it plays on awake like the original would.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o),
      duration(o.duration), looping(o.looping), playOnAwake(o.playOnAwake), startDelay(o.startDelay),
      startLifetimeMin(o.startLifetimeMin), startLifetimeMax(o.startLifetimeMax), startSpeedMin(o.startSpeedMin),
      startSpeedMax(o.startSpeedMax), startSizeMin(o.startSizeMin), startSizeMax(o.startSizeMax),
      startColor(o.startColor), startColor2(o.startColor2), gravityModifier(o.gravityModifier),
      maxParticles(o.maxParticles), simulationSpace(o.simulationSpace), rateOverTime(o.rateOverTime), shape(o.shape),
      shapeAngle(o.shapeAngle), shapeRadius(o.shapeRadius), endAlpha(o.endAlpha), endSize(o.endSize), drag(o.drag),
      mesh_(std::make_shared<Mesh>("Particles")), random_(o.random_), emissionEnabled_(o.emissionEnabled_) {
    // The clock, playing flags and scratch buffers are not in the list above, so they take their
    // defaults and the copy is idle until Play runs.
    mesh_->MarkDynamic();
}

void ParticleSystem::Awake() {
    // A negative maxParticles would become a huge size_t, hence the floor at zero. Each particle
    // needs 4 vertices and 6 indices.
    const auto cap = static_cast<size_t>(std::max(maxParticles, 0));
    particles_.reserve(cap);
    v_.reserve(cap * 4);
    uv_.reserve(cap * 4);
    c_.reserve(cap * 4);
    tris_.reserve(cap * 6);
    // Seeding by instance ID lets systems with equal settings differ. It replaces any seed set
    // before Awake.
    random_.Seed(static_cast<uint32_t>(GetInstanceID() * 2654435761u));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (playing_ && !paused_) return;  // playing an effect that plays changes nothing
    if (!playing_) {
        // The delay is a negative clock: startDelay 2 starts at -2, and emission waits until time_
        // reaches 0. Resuming from a pause skips this block, so the clock carries on.
        time_ = -startDelay;
        emitAccumulator_ = 0.0f;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the cap new particles are dropped; old ones are not recycled.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 dir, pos;
    switch (shape) {
        case ParticleShape::Cone: {
            const Vector2 disc = random_.insideUnitCircle();
            // The same disc point sets both position and lean, so particles at the rim tilt by the
            // full shapeAngle and those at the centre go straight. The clamp keeps the tangent
            // finite below 90 degrees.
            const float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            pos = Vector3(disc.x * shapeRadius, disc.y * shapeRadius, 0.0f);
            dir = Vector3(disc.x * spread, disc.y * spread, 1.0f).normalized();
            break;
        }
        case ParticleShape::Sphere:
            dir = random_.onUnitSphere();
            pos = dir * (shapeRadius * random_.value());
            break;
        case ParticleShape::Point:
            dir = random_.onUnitSphere();
            break;
    }
    Particle p;
    const float speed = random_.Range(startSpeedMin, startSpeedMax);
    // World particles are placed once through the transform and then ignore the object's movement;
    // local ones stay in its frame.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.color = Color::Lerp(startColor, startColor2, random_.value());
    p.size = random_.Range(startSizeMin, startSizeMax);
    p.age = 0.0f;
    // The floor keeps the division by lifetime in CollectDraws valid.
    p.lifetime = std::max(random_.Range(startLifetimeMin, startLifetimeMax), 0.01f);
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    if (!paused_) Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    if (playing_) {
        time_ += dt;
        if (time_ >= 0.0f && emissionEnabled_) {
            // The fraction left over carries to the next step. At rate 10 and dt 0.016 each step
            // adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            emitAccumulator_ += rateOverTime * dt;
            const int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(n);
            Emit(n);
        }
        if (!looping && time_ >= duration) playing_ = false;
        else if (looping && time_ >= duration) time_ = std::fmod(time_, std::max(duration, 0.01f));
    }
    // Gravity acts in world space; for local particles it is taken into the object's frame.
    Vector3 gravity = Vector3(0.0f, -9.81f * gravityModifier, 0.0f);
    if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    // Exponential decay makes the damping independent of frame rate, as two half steps multiply to
    // the same factor as one full step.
    const float damping = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    size_t live = 0;
    Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    float biggest = 0.0f;
    // Survivors are packed towards the front in their old order. live never passes i, so no unread
    // particle is overwritten.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
        lo = Vector3::Min(lo, p.position);
        hi = Vector3::Max(hi, p.position);
        // Size runs between the start size and endSize times it, so the larger of the two covers
        // the whole life.
        biggest = std::max(biggest, p.size * std::max(endSize, 1.0f));
        particles_[live++] = p;
    }
    particles_.resize(live);
    // With no survivors lo and hi would still form an inverted box, so an empty one at the object
    // is used.
    if (live == 0) {
        bounds_ = Bounds(transform().position(), Vector3::zero());
        return;
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    b.Expand(biggest);
    bounds_ = simulationSpace == ParticleSimulationSpace::Local ? b.Transformed(transform().localToWorldMatrix()) : b;
}

Bounds ParticleSystem::bounds() const { return bounds_; }

void ParticleSystem::CollectDraws(DrawList& out, const CameraView& view) {
    if (particles_.empty() || view.shadowPass) return;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4 toWorld = local ? transform().localToWorldMatrix() : Matrix4x4::identity();
    v_.clear();
    uv_.clear();
    c_.clear();
    tris_.clear();
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float size = p.size * Mathf::Lerp(1.0f, endSize, t) * 0.5f;
        Color c = p.color;
        c.a *= Mathf::Lerp(1.0f, endAlpha, t);
        // Vertices are written in world space for both modes, which is why the draw below passes
        // an identity matrix.
        const Vector3 center = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        const Vector3 r = view.right * size, u = view.up * size;
        // Taken before the four corners are pushed, so the second particle gets base 4 and indices
        // 4, 5, 6, 4, 6, 7.
        const int base = static_cast<int>(v_.size());
        v_.push_back(center - r - u);
        v_.push_back(center - r + u);
        v_.push_back(center + r + u);
        v_.push_back(center + r - u);
        uv_.push_back({0, 0});
        uv_.push_back({0, 1});
        uv_.push_back({1, 1});
        uv_.push_back({1, 0});
        const Color32 c32 = Color(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)).ToColor32();
        for (int k = 0; k < 4; ++k) c_.push_back(c32);
        for (int k : {0, 1, 2, 0, 2, 3}) tris_.push_back(base + k);
    }
    // Old triangles are cleared first, so none of them can point past the end of a shorter vertex
    // list during the refill.
    mesh_->SetTriangles({}, 0);
    mesh_->SetVertices(v_);
    mesh_->SetUVs(uv_);
    mesh_->SetColors(c_);
    mesh_->SetTriangles(tris_, 0);
    const auto& shared = sharedMaterial();
    const Material* m = shared ? shared.get() : DefaultParticleMaterial().get();
    out.Add(mesh_.get(), 0, m, Matrix4x4::identity(), m->renderQueue(), false,
            Vector3::Distance(bounds_.center, view.position));
}

}  // namespace eng
