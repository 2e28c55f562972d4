#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/vehicles/SurfaceManager.h"

namespace eng {
class AudioSource;
class Collider;
class ParticleSystem;
class PhysicMaterial;
class Rigidbody;
class TerrainCollider;
struct TerrainData;
class WheelCollider;
}  // namespace eng

namespace game {

class Skidmark;

// Sits on a physics wheel and makes it feel the ground: it finds the surface under the wheel (the
// terrain's dominant texture, or the friction material of what it touches) in the scene's
// SurfaceManager, and while the wheel slips (or runs fast off road) it throws that surface's
// particles, lays skid marks and raises the skid sound. The vehicle's controller decides the slip
// every physics step through ReportSlip.
class Wheels : public eng::Behaviour {
public:
    // What the wheel slip reads as drifting, in radians of sideways slip.
    static constexpr float kDriftSlip = 0.2f;
    // Off road above this speed (m/s) a wheel throws dirt and marks the ground without slipping.
    static constexpr float kOffRoadSpeed = 5.0f;

    eng::Ref<SurfaceManager> surfaceManager;
    int currentTexture = -1;  // the terrain texture layer under the wheel, -1 for none
    std::shared_ptr<eng::PhysicMaterial> currentPhysicMaterial;
    eng::Ref<eng::WheelCollider> wheelCollider;
    // The last ground contact.
    eng::Vector3 contactPoint;
    eng::Vector3 contactNormal;
    eng::Ref<eng::Collider> contactCollider;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;

    eng::Ref<Skidmark> skidmarks;
    int lastSkid = -1;  // this wheel's last mark section, -1 for none
    eng::Ref<eng::TerrainCollider> terrain;
    std::shared_ptr<const eng::TerrainData> terrainData;
    int terrainLayers = 0;
    eng::Ref<eng::AudioSource> skidAudioSource;
    bool shouldEmit = false;
    bool wheelOnPenaltySurface = false;
    eng::Ref<eng::ParticleSystem> particleToEmit;
    bool useSkidmarks = false;
    std::vector<std::string> wheelParticleChildren;
    // Set with shouldEmit: the wheel slides sideways enough to count as a drift.
    bool drifting = false;

    // The physics wheel's set-up: its mass, a suspension spring and damper (the target position
    // kept), and a wheel damping rate of 1.
    void SetupWheel(float mass, float spring, float damper);
    // Called by the vehicle's controller every physics step: the wheel emits when its forward or
    // sideways slip reaches the controller's limit. Returns whether it drifts.
    bool ReportSlip(float forwardSlipLimit, float sidewaysSlipLimit);

    // The dominant texture layer of a terrain under a world point: -1 off the grid or on a terrain
    // without size, else the layer with the largest weight in that cell (the first on ties).
    static int DominantTexture(const eng::TerrainCollider& terrain, eng::Vector3 worldPoint);

    void Start() override;
    void Update() override;

private:
    void CreateParticles(const eng::GameObject* skidParticle);
    template <class Surface>
    void ApplySurface(const Surface& surface, const eng::Ref<eng::ParticleSystem>& particle, float speed);
    eng::ParticleSystem* ParticleChild(const eng::GameObject* skidParticle) const;
    void DetectMaterialSurface(float speed);
    void DetectTerrainSurface(float speed);
    void Emit(bool grounded);
    void SetSkidVolume(float volume);

    eng::Ref<eng::Rigidbody> body_;
    bool active_ = false;  // the scene has a surface manager
    // The particle copy under this wheel for each surface, in the manager's order.
    std::vector<eng::Ref<eng::ParticleSystem>> terrainParticles_, materialParticles_;
};

}  // namespace game
