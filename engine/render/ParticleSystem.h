#pragma once
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace eng {

class Mesh;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere, Point };

// Particles simulated on the CPU on scaled game time and drawn as camera-facing quads (dust, mud,
// smoke, sparks, nitro flames). Without a material it draws with "Particles/Additive" and a soft
// round sprite.
class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    // Main module.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetimeMin = 1.5f, startLifetimeMax = 2.0f;
    float startSpeedMin = 2.0f, startSpeedMax = 3.0f;
    float startSizeMin = 0.4f, startSizeMax = 0.6f;
    // Each particle takes a colour between the two (equal: one colour). Values above 1 glow.
    Color startColor = Color::white();
    Color startColor2 = Color::white();
    float gravityModifier = 0.0f;
    int maxParticles = 500;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Emission module.
    float rateOverTime = 10.0f;
    // Shape module: a cone opening along the object's +Z, a sphere, or a point.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 0.2f;
    // Over the lifetime: alpha fades to endAlpha, size scales to endSize times the start size.
    float endAlpha = 0.0f;
    float endSize = 1.0f;
    float drag = 0.0f;

    void Play();
    // Stops emitting; live particles finish their lives unless clear is true.
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    void Clear() { particles_.clear(); }
    // Emits count particles at once, playing or not.
    void Emit(int count);
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emissionEnabled_; }
    bool isPaused() const { return paused_; }
    bool emissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool on) { emissionEnabled_ = on; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    void SetSeed(uint32_t seed) { random_.Seed(seed); }

    void Awake() override;
    void Update() override;
    Bounds bounds() const override;
    void CollectDraws(DrawList& out, const CameraView& view) override;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };
    void SpawnOne();

    std::vector<Particle> particles_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<Vector3> v_;
    std::vector<Vector2> uv_;
    std::vector<Color32> c_;
    std::vector<int> tris_;
    RandomGenerator random_;
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    bool emissionEnabled_ = true;
    Bounds bounds_;
};

}  // namespace eng
