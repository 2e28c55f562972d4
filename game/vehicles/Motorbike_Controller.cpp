/*
 * Turns throttle, brake, steer and nitro inputs into wheel torque and forces on one rigid body,
 * and shows the result as sound, skid flags, lean and turning wheels. Start must come first: it
 * pairs the wheels by index (0 front, 1 rear), fills the gear table and stores the top speed that
 * nitro later restores. The physics step then rides, caps the speed, presses down and leans, in
 * that order, because riding sets the limit that the cap applies. The frame update shifts gears
 * and refreshes currentSpeed last, so the physics steps work with a rounded speed from the latest
 * frame, while velocities read from the body are current.
 */
#include "game/vehicles/Motorbike_Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/Wheels.h"

namespace game {

using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

namespace {

constexpr float kMetresToMph = 2.237f;
constexpr float kMetresToKph = 3.6f;
constexpr float kWheelMass = 150.0f, kWheelSpring = 60000.0f, kWheelDamper = 4500.0f;
constexpr float kLastGearMargin = 60.0f;  // the last gear's threshold above the top speed
constexpr float kReverseLimit = 10.0f;    // speed unit
constexpr float kCoastForce = 250.0f;
constexpr float kCoastAbove = 1.0f;        // m/s
constexpr float kStill = 0.01f;            // m/s of forward velocity
constexpr float kHelperMaxTurn = 10.0f;    // degrees of yaw per step the helper follows
constexpr float kSlipstreamSpeed = 40.0f;  // speed unit
constexpr float kCrashSpeed = 5.0f;        // m/s of relative speed
constexpr float kDriftSlip = 0.2f;
// One turn is 2 pi radians and a minute has 60 seconds, so rpm times this times the radius gives
// metres per second at the tread.
constexpr float kRadPerRpm = 6.2831853f / 60.0f;
constexpr float kSpinSlip = 0.15f;   // share of the ground speed a driven wheel may run ahead
constexpr float kSpinMargin = 1.5f;  // m/s it may run ahead from rest

// Visits direct children only, so an effect nested deeper is not reached. A null group does
// nothing, which lets callers pass an unset reference.
void ForEachEffect(eng::GameObject* group, auto&& fn) {
    if (!group) return;
    for (eng::Transform* child : group->transform().children())
        if (auto* effect = child->gameObject().GetComponent<eng::ParticleSystem>()) fn(*effect);
}

}  // namespace

float Motorbike_Controller::ToUnit(float metresPerSecond) const {
    return metresPerSecond * (speedUnit == SpeedUnit::MPH ? kMetresToMph : kMetresToKph);
}

// Divides by the same factor ToUnit multiplies by, so the two must change together: 150 km/h gives
// 150 / 3.6, about 41.7 m/s.
float Motorbike_Controller::ToMetres(float speed) const {
    return speed / (speedUnit == SpeedUnit::MPH ? kMetresToMph : kMetresToKph);
}

void Motorbike_Controller::Awake() {
    rigid = GetComponent<eng::Rigidbody>();
}

void Motorbike_Controller::Start() {
    eng::Rigidbody* body = rigid.get();
    if (!body) {
        // Only a warning: FixedUpdate returns early without a body, while Update still runs the
        // gears, sound and wheels.
        eng::Log::Warning("Motorbike_Controller on '" + gameObject().name() +
                          "' has no Rigidbody: it will not ride");
    } else {
        body->SetCenterOfMass(centerOfMass);
        // Roll is frozen because two wheels in line cannot hold the body up; Lean tilts the
        // chassis instead.
        body->SetConstraints(eng::RigidbodyConstraints::FreezeRotationZ);
        body->SetDrag(0.01f);
        body->SetAngularDrag(0.0f);
        body->SetMaxAngularVelocity(2.0f);
    }
    FindParts();
    BuildGears();

    if (eng::AudioSource* engine = engineAudioSource.get()) {
        if (engineSound) engine->SetClip(engineSound);
        engine->SetLoop(true);
        engine->SetSpatialBlend(1.0f);
        engine->SetMinDistance(3.0f);
        engine->Play();
    }
    // Left stopped here. Nitro() starts the loop at the first burn and afterwards only fades its
    // volume and pitch.
    if (eng::AudioSource* nitro = nitroAudioSource.get()) {
        if (nitroSound) nitro->SetClip(nitroSound);
        nitro->SetLoop(true);
        nitro->SetSpatialBlend(1.0f);
        nitro->SetMinDistance(3.0f);
        nitro->Stop();
    }

    // Nitro() overwrites topSpeed on every ridden step with one of these two values, so a later
    // change of top speed has to be made here as well or it is lost. With the defaults they are
    // 150 and 170.
    topspeedCache = topSpeed;
    nitroTopSpeed = topSpeed + nitroAddedSpeed;
    speedLimit = topSpeed;
    ShowBrakeLights(false);
    // The group stays active with its emission off, so the particles come from the explicit Emit
    // calls in Nitro().
    if (eng::GameObject* group = nitroGroup.get()) {
        group->SetActive(true);
        ForEachEffect(group, [](eng::ParticleSystem& p) { p.SetEmissionEnabled(false); });
    }
    if (controllable && raceManagerPresent && raceManagerPresent()) controllable = false;
}

void Motorbike_Controller::FindParts() {
    wheeltransformList = {frontWheelTransform, rearWheelTransform};
    wheelColliders = {frontWheelCollider, rearWheelCollider};
    wheelsComponent.clear();
    // A missing wheel or missing effects still adds an entry, before the continue, so that index 0
    // stays the front and 1 the rear in all the lists.
    for (const auto& ref : wheelColliders) {
        eng::WheelCollider* wheel = ref.get();
        Wheels* effects = wheel ? wheel->GetComponent<Wheels>() : nullptr;
        wheelsComponent.emplace_back(effects);
        if (!wheel) continue;
        if (effects) {
            effects->SetupWheel(kWheelMass, kWheelSpring, kWheelDamper);
        } else {
            wheel->SetMass(kWheelMass);
            wheel->SetWheelDampingRate(1.0f);
            // The spring is read, changed and written back so that its other settings survive.
            eng::JointSpring spring = wheel->suspensionSpring();
            spring.spring = kWheelSpring;
            spring.damper = kWheelDamper;
            wheel->SetSuspensionSpring(spring);
        }
    }
    if (!frontWheelCollider || !rearWheelCollider)
        eng::Log::Warning("Motorbike '" + gameObject().name() +
                          "' is missing a physics wheel: it will not ride");
}

void Motorbike_Controller::BuildGears() {
    // A gearbox of one gear has no second threshold to shift at; two is the least that works.
    if (numberOfGears < 2) {
        eng::Log::Warning("Motorbike '" + gameObject().name() + "' needs at least 2 gears; using 2");
        numberOfGears = 2;
    }
    gearSpeeds.assign(static_cast<size_t>(numberOfGears), 0.0f);
    // With a top speed of 150 and 6 entries the thresholds are 0, 25, 50, 75, 100 and 125, and the
    // last is then replaced by 210. Entry g is where gear g shifts up, and entry g - 1 is where it
    // drops back.
    for (int i = 0; i < numberOfGears; ++i)
        gearSpeeds[static_cast<size_t>(i)] =
            topSpeed * static_cast<float>(i) / static_cast<float>(numberOfGears);
    gearSpeeds.back() = topSpeed + kLastGearMargin;
    currentGear = 1;
}

// The speed is refreshed after the other calls, so gears and engine pitch follow the previous
// frame's value. It is the length of the whole velocity, so it is never negative, even in reverse,
// and it counts sideways and vertical motion too.
void Motorbike_Controller::Update() {
    ShiftGears();
    EngineSound();
    WheelEffects();
    AlignWheels(eng::Time::deltaTime());
    if (const eng::Rigidbody* body = rigid.get())
        currentSpeed = Mathf::Round(ToUnit(body->velocity().magnitude()));
}

void Motorbike_Controller::ShiftGears() {
    if (gearSpeeds.size() < 2) return;  // not started
    const int top = static_cast<int>(gearSpeeds.size()) - 1;
    currentGear = std::clamp(currentGear, 1, top);
    // The rpm test stops an upshift while the rear wheel stands still or turns backwards. At 60 in
    // gear 2 the threshold of 50 is passed and gear 3 follows; the downshift test then compares
    // with that same 50, so one frame cannot shift up and straight back.
    const eng::WheelCollider* rear = rearWheelCollider.get();
    // Nitro or one long frame can carry the speed past the last threshold; the gear stays the top one.
    if (currentSpeed >= gearSpeeds[static_cast<size_t>(currentGear)] && rear && rear->rpm() > 0.0f)
        currentGear = std::min(currentGear + 1, top);
    if (currentSpeed < gearSpeeds[static_cast<size_t>(currentGear - 1)])
        currentGear = std::max(currentGear - 1, 1);
}

void Motorbike_Controller::EngineSound() {
    eng::AudioSource* engine = engineAudioSource.get();
    if (!engine || gearSpeeds.size() < 2) return;
    // Pitch rises towards 2 as the speed nears the gear's upper threshold and falls after an
    // upshift: 75 in gear 4 gives 75 / 100 + 1 = 1.75. Pitch and volume each move by at most 0.05
    // a frame, which smooths the jump.
    const float divisor = gearSpeeds[static_cast<size_t>(currentGear)];
    const float pitch = divisor != 0.0f ? currentSpeed / divisor + 1.0f : 1.0f;
    engine->SetPitch(Mathf::MoveTowards(engine->pitch(), pitch, 0.05f));
    engine->SetVolume(Mathf::MoveTowards(engine->volume(), std::fabs(motorInput) + 0.75f, 0.05f));
}

void Motorbike_Controller::WheelEffects() {
    for (size_t i = 0; i < wheelColliders.size() && i < shouldEmit.size(); ++i) {
        eng::WheelCollider* wheel = wheelColliders[i].get();
        if (!wheel) continue;
        eng::WheelHit hit;
        // A wheel in the air leaves no marks.
        const bool grounded = wheel->GetGroundHit(hit);
        // The slip values count only with ground contact, hence the grounded test first. Drifting
        // has a lower threshold than the default skid limit: a sideways slip of 0.25 is a drift
        // but leaves no marks by itself.
        shouldEmit[i] = grounded && (std::fabs(hit.forwardSlip) >= forwardSlipLimit ||
                                     std::fabs(hit.sidewaysSlip) >= sidewaySlipLimit);
        const bool drifting = grounded && std::fabs(hit.sidewaysSlip) >= kDriftSlip;
        if (Wheels* effects = i < wheelsComponent.size() ? wheelsComponent[i].get() : nullptr) {
            effects->shouldEmit = shouldEmit[i];
            effects->drifting = drifting;
        }
        if (reportDrifting) reportDrifting(gameObject(), drifting);
    }
}

// Once a frame: doing this in the physics step as well would spin the wheels twice as fast.
void Motorbike_Controller::AlignWheels(float dt) {
    for (size_t i = 0; i < wheeltransformList.size() && i < wheelColliders.size(); ++i) {
        eng::Transform* visible = wheeltransformList[i].get();
        const eng::WheelCollider* wheel = wheelColliders[i].get();
        if (!visible || !wheel) continue;
        // Degrees turned this frame: 300 rpm over 0.02 s is 300 / 60 * 360 * 0.02 = 36. The
        // remainder keeps the angle within one turn, so it doesn't lose precision as it grows.
        spin_[i] = std::fmod(spin_[i] + wheel->rpm() / 60.0f * 360.0f * dt, 360.0f);
        const float yaw = i == 0 ? frontSteer_ : 0.0f;
        visible->SetLocalRotation(Quaternion::Euler(spin_[i], yaw, 0.0f));
    }
    // The bars sit on the leaning chassis; they turn with the front wheel about the chassis's axes.
    if (eng::Transform* bars = handlebars.get())
        bars->SetLocalRotation(Quaternion::Euler(0.0f, frontSteer_, 0.0f));
}

// The body check here covers the helpers below, several of which dereference rigid unchecked, so
// they must not be called without it. Only Ride depends on controllable. velocityDir is stored
// last, so Lean sees the direction of the step before.
void Motorbike_Controller::FixedUpdate() {
    eng::Rigidbody* body = rigid.get();
    if (!body) return;
    const float dt = eng::Time::deltaTime();
    if (controllable) Ride(dt);
    SpeedLimiter();
    DownForce();
    Lean(dt);
    velocityDir = transform().InverseTransformDirection(body->velocity());
}

// A rear wheel spinning well past the ground gets no more torque until it grips again: the heavy
// wheel would otherwise store the spin and keep driving the bike once the throttle is closed.
bool Motorbike_Controller::Outruns(const eng::WheelCollider& wheel, float torque) const {
    if (torque == 0.0f) return false;
    // Multiplying both speeds by the torque's sign lets one comparison serve driving and
    // reversing. At 10 m/s the tread may reach 10 * 1.15 + 1.5 = 13 m/s; at rest the fixed margin
    // alone allows 1.5, without which the wheel could hardly start to turn.
    const float way = torque > 0.0f ? 1.0f : -1.0f;
    const float surface = wheel.rpm() * kRadPerRpm * wheel.radius() * way;
    return surface > ForwardVelocity() * way * (1.0f + kSpinSlip) + kSpinMargin;
}

float Motorbike_Controller::ForwardVelocity() const {
    const eng::Rigidbody* body = rigid.get();
    return body ? Vector3::Dot(body->velocity(), transform().forward()) : 0.0f;
}

void Motorbike_Controller::Ride(float dt) {
    eng::WheelCollider* rear = rearWheelCollider.get();
    eng::WheelCollider* front = frontWheelCollider.get();
    // reversing still holds the previous step's decision here, as it is updated further down.
    // Above the limit the torque is left alone, and SpeedLimiter clears it later in the step.
    if (rear && currentSpeed <= speedLimit) {
        const float torque = engineTorque * (reversing ? -brakeInput : motorInput);
        rear->SetMotorTorque(Outruns(*rear, torque) ? 0.0f : torque);
    }

    // The divisor is three times the top speed, so the lock narrows gently: at 150 of 150 the
    // share is 1/3 and a 30 degree lock becomes 25. Half lock would need three times the top
    // speed. A top speed of zero or less goes straight to half lock, avoiding the division.
    const float narrowing = topSpeed > 0.0f ? Mathf::Clamp01(currentSpeed / (3.0f * topSpeed)) : 1.0f;
    currentSteerAngle = Mathf::Lerp(maxSteerAngle, maxSteerAngle * 0.5f, narrowing);
    frontSteer_ = std::clamp(steerInput * currentSteerAngle, -maxSteerAngle, maxSteerAngle);
    if (front) front->SetSteerAngle(frontSteer_);

    Brake();
    SteerHelper();
    if (rear) {
        // Rewritten every ridden step, so a change of traction takes effect at once; the default
        // 0.5 gives a stiffness of 1.5.
        eng::WheelFrictionCurve sideways = rear->sidewaysFriction();
        sideways.stiffness = 1.0f + traction;
        rear->SetSidewaysFriction(sideways);
    }

    // Braking to a halt takes one step to become reversing: this step still brakes, and the next
    // one drives the rear wheel backwards with the brakes released. Letting go of the brake, or
    // rolling forward faster than 0.01 m/s, ends it and restores the full limit.
    if (brakeInput > 0.0f && ForwardVelocity() <= kStill) {
        reversing = true;
        speedLimit = kReverseLimit;
    } else {
        reversing = false;
        speedLimit = topSpeed;
    }
    if (speedLimit > currentSpeed && motorInput > 0.0f) rigid->AddForce(transform().forward() * boost);
    if (enableSlipstream) Slipstream();
    // Runs after speedLimit is set, so a top speed changed by nitro reaches the limiter one step
    // later.
    if (enableNitro) Nitro(dt);
}

void Motorbike_Controller::Brake() {
    eng::Rigidbody& body = *rigid.get();
    eng::WheelCollider* rear = rearWheelCollider.get();
    eng::WheelCollider* front = frontWheelCollider.get();
    // Must run after Ride has set the motor torque, which it clears so that the engine doesn't
    // push against the brake. The wheel torque scales with brakeInput, but the force on the body
    // is the full brakeForce for any input above zero.
    if (!reversing && brakeInput > 0.0f) {
        body.AddForce(-transform().forward() * brakeForce);
        if (rear) {
            rear->SetBrakeTorque(brakeInput * brakeTorque);
            rear->SetMotorTorque(0.0f);
        }
    } else {
        if (rear) rear->SetBrakeTorque(0.0f);
        if (front) front->SetBrakeTorque(0.0f);
    }
    // With no throttle or brake, a constant force opposes the roll. It stops below 1 m/s, where it
    // could otherwise push the bike back and forth around rest.
    if (motorInput == 0.0f && brakeInput == 0.0f && body.velocity().magnitude() > kCoastAbove) {
        const float way = ForwardVelocity() >= kStill ? -1.0f : 1.0f;
        body.AddForce(transform().forward() * (way * kCoastForce));
    }
    // A bike's brake light shows while it brakes (not while it backs up).
    ShowBrakeLights(!reversing && brakeInput > 0.0f);
}

void Motorbike_Controller::SteerHelper() {
    for (const auto& ref : wheelColliders)
        if (const eng::WheelCollider* w = ref.get(); !w || !w->isGrounded()) return;
    eng::Rigidbody& body = *rigid.get();
    const float yaw = transform().eulerAngles().y;
    const float change = yaw - currentRotation;
    // The limit also rejects the wrap of the yaw: going from 359 to 1 reads as -358, so that step
    // skips the help and just stores the new yaw.
    if (std::fabs(change) < kHelperMaxTurn)
        body.SetVelocity(Quaternion::AngleAxis(change * steerHelper, Vector3::up()) * body.velocity());
    currentRotation = yaw;
}

void Motorbike_Controller::Slipstream() {
    const Vector3 origin = transform().position() + Vector3::up() * slipstreamRayHeight;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(origin, transform().forward(), hit, slipstreamRayLength)) return;
    const eng::Collider* collider = hit.collider.get();
    if (!collider) return;
    const eng::GameObject& other = collider->gameObject().transform().root().gameObject();
    // The ray starts on the bike's own axis and may strike the bike itself, which must not count
    // as a racer ahead.
    if (&other == &gameObject()) return;
    if (other.layer() == eng::LayerMask::NameToLayer("IgnoreCollision")) return;
    const bool racer = isRacer ? isRacer(other) : (hit.rigidbody.get() && hit.rigidbody.get() != rigid.get());
    // Acceleration mode ignores mass, so a heavy and a light bike gain the same from
    // slipstreamStrength.
    if (racer && currentSpeed > kSlipstreamSpeed && motorInput > 0.0f)
        rigid->AddForce(transform().forward() * slipstreamStrength, eng::ForceMode::Acceleration);
}

void Motorbike_Controller::Nitro(float dt) {
    eng::AudioSource* sound = nitroAudioSource.get();
    // The share of the remaining gap that volume and pitch close in a step: 0.04 at 0.02 s. The
    // clamp keeps a long step from overshooting.
    const float step = Mathf::Clamp01(2.0f * dt);
    nitroBurning_ = usingNitro && nitroCapacity > 0.0f && motorInput > 0.0f;
    if (nitroBurning_) {
        topSpeed = nitroTopSpeed;
        // At 0.25 a second a full tank of 1 lasts 4 seconds; refilling at 0.1 takes 10.
        nitroCapacity = std::max(0.0f, nitroCapacity - nitroDepletionRate * dt);
        rigid->AddForce(transform().forward() * nitroStrength, eng::ForceMode::Acceleration);
        if (sound) {
            if (!sound->isPlaying()) sound->Play();
            sound->SetVolume(Mathf::Lerp(sound->volume(), 1.0f, step));
            sound->SetPitch(Mathf::Lerp(sound->pitch(), 1.5f, step));
        }
        ForEachEffect(nitroGroup.get(), [](eng::ParticleSystem& p) { p.Emit(1); });
    } else {
        if (sound) {
            sound->SetVolume(Mathf::Lerp(sound->volume(), 0.0f, step));
            sound->SetPitch(Mathf::Lerp(sound->pitch(), 1.0f, step));
        }
        topSpeed = topspeedCache;
        // Refills only once usingNitro is released. If it refilled while held, an empty tank would
        // burn each small refill at once and flicker on and off.
        if (!usingNitro) nitroCapacity = std::min(1.0f, nitroCapacity + nitroRegenerationRate * dt);
    }
}

void Motorbike_Controller::SpeedLimiter() {
    if (currentSpeed <= speedLimit) return;
    eng::Rigidbody& body = *rigid.get();
    const Vector3 v = body.velocity();
    // Rescales the whole velocity, so the direction is kept but a fall is capped too. The body may
    // already be at rest while currentSpeed is a frame old, and a zero vector has no direction to
    // normalise.
    if (v.magnitude() > 0.0f) body.SetVelocity(v.normalized() * ToMetres(speedLimit));
    if (eng::WheelCollider* rear = rearWheelCollider.get()) rear->SetMotorTorque(0.0f);
}

void Motorbike_Controller::DownForce() {
    eng::Rigidbody& body = *rigid.get();
    // Acts along the bike's own down axis, not the world's, so it presses into a slope or banking.
    // At 40 m/s the default gives 100 * 40 = 4000.
    body.AddForce(-transform().up() * (downforce * body.velocity().magnitude()));
}

void Motorbike_Controller::Lean(float dt) {
    eng::Transform* body = chassis.get();
    if (!body) return;
    // This return, like the one for a missing chassis, also skips righting the body and setting
    // the centre of mass below.
    if (leanHeld && leanHeld(*this)) return;
    eng::Rigidbody& rb = *rigid.get();
    const float yawRate = transform().InverseTransformDirection(rb.angularVelocity()).y;
    // Yaw rate is in radians per second: 0.5 while moving forward aims at 60 * -0.5 = -30 degrees.
    // The sign flips when moving backwards. The result is approached gradually and then held
    // within maxLeanAngle.
    const float target = leanAmount * (velocityDir.z > 0.0f ? -yawRate : yawRate);
    lean = Mathf::Lerp(lean, target, Mathf::Clamp01(leanDamping * dt));
    lean = std::clamp(lean, -maxLeanAngle, maxLeanAngle);
    body->SetLocalRotation(Quaternion::Euler(0.0f, body->localEulerAngles().y, lean));

    // The body itself never rolls: the chassis shows the lean, the wheels stay on the ground.
    const Vector3 e = transform().eulerAngles();
    // DeltaAngle makes a roll of 359.9 read as a tenth of a degree instead of nearly a full turn,
    // and the tolerance avoids rewriting an upright rotation every step.
    if (std::fabs(Mathf::DeltaAngle(e.z, 0.0f)) > 1e-4f) rb.MoveRotation(Quaternion::Euler(e.x, e.y, 0.0f));
    rb.SetCenterOfMass(Vector3::Scale(centerOfMass, transform().lossyScale()));
}

void Motorbike_Controller::ShowBrakeLights(bool on) {
    // The stored state starts at -1, which equals neither on nor off, so the first call always
    // reaches the group. Later calls with the same value do nothing.
    if (brakeLightsShown_ == static_cast<int>(on)) return;
    brakeLightsShown_ = on;
    if (eng::GameObject* group = brakelightGroup.get()) group->SetActive(on);
}

void Motorbike_Controller::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.relativeVelocity.magnitude() < kCrashSpeed) return;
    // Loudness follows the bike's own speed, not the impact's: silent up to 5, half at 52.5 and
    // full from 100, in the speed unit.
    const float volume = Mathf::Clamp01((currentSpeed - 5.0f) / 95.0f);
    if (crashSounds.empty() || !playClip) return;
    for (const eng::ContactPoint& contact : collision.contacts()) {
        // Relies on Range leaving out its upper bound, as the size itself would be past the last
        // clip. Each contact point draws its own clip, so one crash can play several.
        const int pick = eng::Random::Range(0, static_cast<int>(crashSounds.size()));
        playClip(crashSounds[static_cast<size_t>(pick)], contact.point, volume, 1.0f);
    }
}

}  // namespace game
