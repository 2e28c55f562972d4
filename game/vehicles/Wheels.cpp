/*
 * Start gathers the scene's surfaces and gives the wheel one particle copy per template. From then
 * on two paths meet in shouldEmit: ReportSlip sets it from the slip, and Update reads the ground
 * contact, picks the matching surface and may raise the flag for fast off-road driving. Emit ends
 * each Update by turning the flag and the chosen surface into particles, marks and sound. Without
 * a surface manager Update does nothing, but SetupWheel and ReportSlip still work.
 */
#include "game/vehicles/Wheels.h"

#include <cmath>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/Skidmark.h"

namespace game {

using eng::Vector3;

namespace {
constexpr std::string_view kClone = "(Clone)";
constexpr std::string_view kInstance = " (Instance)";
constexpr float kMarkIntensity = 0.5f;
constexpr float kOffRoadVolume = 0.5f;

// A friction material's name without the suffix its private copies carry.
std::string_view BaseName(std::string_view name) {
    // "Ice (Instance)" becomes "Ice"; the result is a view into the caller's string, which must
    // outlive it.
    if (name.size() >= kInstance.size() && name.substr(name.size() - kInstance.size()) == kInstance)
        name.remove_suffix(kInstance.size());
    return name;
}

// The whole name must fit: "Dust(Clone)" is a copy of "Dust", "Dust2(Clone)" is not. Comparing
// lengths first also keeps the later substr within range.
bool IsCopyOf(std::string_view name, const eng::GameObject& original) {
    const std::string& base = original.name();
    return name.size() == base.size() + kClone.size() && name.substr(0, base.size()) == base &&
           name.substr(base.size()) == kClone;
}
}  // namespace

void Wheels::SetupWheel(float mass, float spring, float damper) {
    // Looks the collider up itself when the field is empty, so it can be called before Start has
    // filled it.
    eng::WheelCollider* wheel = wheelCollider ? wheelCollider.get() : GetComponent<eng::WheelCollider>();
    if (!wheel) return;
    eng::JointSpring s = wheel->suspensionSpring();
    s.spring = spring;
    s.damper = damper;
    wheel->SetSuspensionSpring(s);
    wheel->SetMass(mass);
    wheel->SetWheelDampingRate(1.0f);
}

bool Wheels::ReportSlip(float forwardSlipLimit, float sidewaysSlipLimit) {
    const eng::WheelCollider* wheel =
        wheelCollider ? wheelCollider.get() : GetComponent<eng::WheelCollider>();
    eng::WheelHit hit;
    // In the air both flags are cleared, or the wheel would keep the slip of its last contact.
    if (!wheel || !wheel->GetGroundHit(hit)) {
        shouldEmit = false;
        drifting = false;
        return false;
    }
    shouldEmit =
        std::fabs(hit.forwardSlip) >= forwardSlipLimit || std::fabs(hit.sidewaysSlip) >= sidewaysSlipLimit;
    // Drifting has its own threshold, apart from the limits passed in: with a sideways limit of
    // 0.3, a sideways slip of 0.25 counts as a drift yet does not by itself emit.
    drifting = std::fabs(hit.sidewaysSlip) >= kDriftSlip;
    return drifting;
}

int Wheels::DominantTexture(const eng::TerrainCollider& terrain, Vector3 worldPoint) {
    const eng::TerrainData* data = terrain.terrainData().get();
    if (!data || !data->valid() || data->alphamapLayers <= 0) return -1;
    const Vector3 scale = terrain.transform().lossyScale();
    const float width = data->size.x * std::fabs(scale.x), depth = data->size.z * std::fabs(scale.z);
    // The negated tests turn away NaN as well as zero, before either size is used as a divisor.
    if (!(width > 0.0f) || !(depth > 0.0f)) return -1;
    const Vector3 origin = terrain.transform().position();
    // Scales the offset from the terrain's origin to grid cells: 50 units into a width of 200 with
    // 512 cells gives 128.
    const float gx = (worldPoint.x - origin.x) / width * static_cast<float>(data->alphamapWidth);
    const float gz = (worldPoint.z - origin.z) / depth * static_cast<float>(data->alphamapHeight);
    // Off the grid there is no texture (truncation would fold -0.5 into cell 0).
    if (!(gx >= 0.0f) || !(gz >= 0.0f) || gx >= static_cast<float>(data->alphamapWidth) ||
        gz >= static_cast<float>(data->alphamapHeight))
        return -1;
    const int x = static_cast<int>(gx), z = static_cast<int>(gz);
    int best = 0;
    float bestWeight = data->GetAlphamapWeight(x, z, 0);
    for (int layer = 1; layer < data->alphamapLayers; ++layer) {
        const float w = data->GetAlphamapWeight(x, z, layer);
        if (w > bestWeight) {
            best = layer;
            bestWeight = w;
        }
    }
    return best;
}

void Wheels::Start() {
    auto* manager = eng::GameObject::FindObjectOfType<SurfaceManager>();
    if (!manager) return;  // no surfaces in this scene: the wheel stays plain
    active_ = true;
    surfaceManager = manager;
    wheelCollider = GetComponent<eng::WheelCollider>();
    skidmarks = eng::GameObject::FindObjectOfType<Skidmark>();
    body_ = GetComponentInParent<eng::Rigidbody>();
    if (auto* source = GetComponent<eng::AudioSource>()) {
        skidAudioSource = source;
        source->SetSpatialBlend(1.0f);
        source->SetLoop(true);
    }
    // Surfaces that share a template share its copy, since CreateParticles returns early once
    // ParticleChild finds one.
    for (const TerrainSurface& s : manager->terrainSurfaceTypes) CreateParticles(s.skidParticle.get());
    for (const PhysicMaterialSurface& s : manager->physicMaterialSurface)
        CreateParticles(s.skidParticle.get());
    // Filled after all the copies exist, with one entry per surface, even an empty one, so that
    // index i here means surface i in the manager's vectors.
    terrainParticles_.clear();
    materialParticles_.clear();
    for (const TerrainSurface& s : manager->terrainSurfaceTypes)
        terrainParticles_.emplace_back(ParticleChild(s.skidParticle.get()));
    for (const PhysicMaterialSurface& s : manager->physicMaterialSurface)
        materialParticles_.emplace_back(ParticleChild(s.skidParticle.get()));
    if (auto* t = eng::GameObject::FindObjectOfType<eng::TerrainCollider>()) {
        terrain = t;
        terrainData = t->terrainData();
        terrainLayers = terrainData ? terrainData->alphamapLayers : 0;
    }
}

void Wheels::CreateParticles(const eng::GameObject* skidParticle) {
    if (!skidParticle || ParticleChild(skidParticle)) return;
    eng::GameObject* copy =
        eng::Instantiate(*skidParticle, transform().position(), eng::Quaternion::identity(), nullptr);
    copy->transform().SetParent(&transform(), true);
    // The copy must not emit by itself; Emit asks it for particles one at a time.
    if (auto* ps = copy->GetComponent<eng::ParticleSystem>()) ps->SetEmissionEnabled(false);
    wheelParticleChildren.push_back(copy->name());
}

eng::ParticleSystem* Wheels::ParticleChild(const eng::GameObject* skidParticle) const {
    if (!skidParticle) return nullptr;
    for (int i = 0; i < transform().childCount(); ++i) {
        eng::GameObject& child = transform().GetChild(i)->gameObject();
        // Copies are recognised by name among the direct children, so renaming or reparenting one
        // would make it unfindable here.
        if (IsCopyOf(child.name(), *skidParticle))
            if (auto* ps = child.GetComponent<eng::ParticleSystem>()) return ps;
    }
    return nullptr;
}

void Wheels::Update() {
    if (!active_ || !surfaceManager) return;
    // Tested every frame because the clip may arrive later, from ApplySurface. The loop then keeps
    // running and its volume decides what is heard.
    if (eng::AudioSource* source = skidAudioSource.get(); source && !source->isPlaying() && source->clip())
        source->Play();

    eng::WheelHit hit;
    const eng::WheelCollider* wheel = wheelCollider.get();
    const bool grounded = wheel && wheel->GetGroundHit(hit);
    if (grounded) {
        contactPoint = hit.point;
        contactNormal = hit.normal;
        contactCollider = hit.collider;
        forwardSlip = hit.forwardSlip;
        sidewaysSlip = hit.sidewaysSlip;
        // In the air there is nothing to read: the last surface holds until the wheel lands.
        const float speed = body_ ? body_->velocity().magnitude() : 0.0f;
        // The terrain comes second, so where both lookups find a surface its particles and mark
        // settings replace the material's.
        DetectMaterialSurface(speed);
        DetectTerrainSurface(speed);
    }
    Emit(grounded);
}

template <class Surface>
void Wheels::ApplySurface(const Surface& surface, const eng::Ref<eng::ParticleSystem>& particle,
                          float speed) {
    eng::AudioSource* source = skidAudioSource.get();
    // The clip is set only when it differs, not anew each frame; a surface without a sound leaves
    // the previous one in place.
    if (source && surface.skidSound && source->clip() != surface.skidSound)
        source->SetClip(surface.skidSound);
    particleToEmit = particle;
    // ReportSlip may clear the flag at the next physics step, so this raises it again on each
    // grounded Update: rolling at 6 m/s without slip still emits, as 6 > 5.
    if (surface.surfaceType == SurfaceType::OffRoad && source && speed > kOffRoadSpeed) {
        shouldEmit = true;
        SetSkidVolume(kOffRoadVolume);
    }
    useSkidmarks = surface.allowSkidmark;
    wheelOnPenaltySurface = surface.isPenaltySurface;
}

void Wheels::DetectMaterialSurface(float speed) {
    const eng::Collider* collider = contactCollider.get();
    if (!collider || !collider->sharedMaterial()) return;
    currentPhysicMaterial = collider->sharedMaterial();
    // The view points into the material held by currentPhysicMaterial, which keeps it valid
    // through the loop.
    const std::string_view name = BaseName(currentPhysicMaterial->name);
    const auto& surfaces = surfaceManager->physicMaterialSurface;
    // The loop goes on after a match, so of several surfaces with the same material name the last
    // one decides.
    for (size_t i = 0; i < surfaces.size(); ++i)
        if (surfaces[i].physicMaterial && surfaces[i].physicMaterial->name == name)
            ApplySurface(
                surfaces[i],
                i < materialParticles_.size() ? materialParticles_[i] : eng::Ref<eng::ParticleSystem>{},
                speed);
}

void Wheels::DetectTerrainSurface(float speed) {
    const eng::TerrainCollider* t = terrain.get();
    if (!t) return;
    // On a ramp or another collider the layer is -1, so the ground beneath does not override that
    // collider's own surface.
    currentTexture = contactCollider.get() == t ? DominantTexture(*t, transform().position()) : -1;
    if (currentTexture < 0) return;
    const auto& surfaces = surfaceManager->terrainSurfaceTypes;
    for (size_t i = 0; i < surfaces.size(); ++i)
        if (surfaces[i].texture == currentTexture)
            ApplySurface(
                surfaces[i],
                i < terrainParticles_.size() ? terrainParticles_[i] : eng::Ref<eng::ParticleSystem>{}, speed);
}

void Wheels::Emit(bool grounded) {
    if (!shouldEmit || !grounded) {
        // Forgetting the last section makes the next slip start a new mark instead of joining the
        // old one across the gap.
        lastSkid = -1;
        if (eng::AudioSource* source = skidAudioSource.get())
            SetSkidVolume(source->volume() - eng::Time::deltaTime());
        return;
    }
    if (eng::ParticleSystem* ps = particleToEmit.get()) ps->Emit(1);
    if (Skidmark* marks = skidmarks.get()) {
        const Vector3 velocity = body_ ? body_->velocity() : Vector3::zero();
        // Moves the mark ahead by one physics step of travel: 20 m/s with a step of 0.02 s gives
        // 0.4 m.
        const Vector3 markPoint = contactPoint + velocity * eng::Time::fixedDeltaTime();
        // The returned section goes back in on the next call, which chains the marks; a surface
        // that allows none breaks the chain.
        lastSkid = useSkidmarks ? marks->AddSkidMark(markPoint, contactNormal, kMarkIntensity, lastSkid) : -1;
    }
    // Slip can be negative, hence the absolute values. The volume starts at 0.5, and slips of 0.3
    // and -0.2 bring it to 1.0.
    SetSkidVolume(std::fabs(sidewaysSlip) + std::fabs(forwardSlip) + 0.5f);
}

void Wheels::SetSkidVolume(float volume) {
    if (eng::AudioSource* source = skidAudioSource.get()) source->SetVolume(volume);
}

}  // namespace game
