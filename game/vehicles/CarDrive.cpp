#include "game/vehicles/CarDrive.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/profile/SaveUserData.h"
#include "game/vehicles/BoostManager.h"
#include "game/vehicles/CarDriveInput.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "game/vehicles/Wheels.h"

namespace game {

using eng::Vector3;

namespace {
constexpr float kKmh = 3.6f;
constexpr float kGravity = 9.81f;
constexpr float kRadPerRpm = 6.2831853f / 60.0f;
// Slower than this (m/s) counts as stopped for choosing the direction.
constexpr float kStandstill = 1.0f;
constexpr float kPedalDown = 0.1f;
// The player's boost: engine torque while it is held and without it, and its top speed.
constexpr float kBoostTorque = 850.0f;
constexpr float kPlayerTorque = 300.0f;
constexpr float kBoostTopSpeed = 300.0f;
// Top speeds of the catalogue's trucks for the player, by selection index.
constexpr float kSelectedTopSpeeds[] = {130.0f, 140.0f, 150.0f, 160.0f, 170.0f, 180.0f};
// The limiter fades the drive out over the last few percent below the top speed.
constexpr float kLimiterBand = 0.03f;
// Traction control and anti-lock let a tyre take a little over its peak, and always some pull
// however hard it corners.
constexpr float kTyreMargin = 1.05f;
constexpr float kMinPullShare = 0.2f;
// Shifts reckon the engine speed from the road speed plus the slip a pulling tyre usually has.
constexpr float kShiftSlip = 1.08f;
// With the handbrake pulled the truck may swing this much further round before the yaw hold steps in:
// room to slide the tail out, not to spin.
constexpr float kHandbrakeYawRoom = 1.6f;
// The engine's note: pitch from idle to the limiter, volume from a shut to an open throttle.
constexpr float kIdlePitch = 0.6f;
constexpr float kTopPitch = 1.9f;
constexpr float kIdleVolume = 0.45f;

// Shares of an axle's torque for its left and right wheel from their spins along the torque: the
// faster one gets less, by the lock of the differential.
float LeftShare(float left, float right, float lock) {
    const float bias = lock * (left - right) / (std::fabs(left) + std::fabs(right) + 1.0f);
    return 0.5f * (1.0f - std::clamp(bias, -1.0f, 1.0f));
}
}  // namespace

float CarDrive::speed() const { return VehicleDriveSettings::FromMetresPerSecond(forwardSpeed_); }

float CarDrive::topSpeed() const { return VehicleDriveSettings::FromMetresPerSecond(TopSpeedKmh() / kKmh); }

void CarDrive::Awake() {
    body_ = GetComponentInParent<eng::Rigidbody>();
    if (!body_) eng::Log::Warning("CarDrive on '" + gameObject().name() + "' has no Rigidbody: it will not drive");
    FindParts();
}

void CarDrive::Start() {
    const eng::Scene* scene = gameObject().scene();
    // The menu's own scene by name: a stand-in reached through the menu's name is still a drive.
    boostRules_ = CompareTag("Player") && !(scene && scene->name() == "Main Menu");
    baseForward_.clear();
    baseSideways_.clear();
    for (const CarWheel& w : wheels) {
        const eng::WheelCollider* c = w.collider.get();
        baseForward_.push_back(c ? c->forwardFriction() : eng::WheelFrictionCurve{});
        baseSideways_.push_back(c ? c->sidewaysFriction() : eng::WheelFrictionCurve{});
    }
    for (size_t i = 0; i < wheels.size(); ++i) {
        eng::WheelCollider* c = wheels[i].collider.get();
        if (!c) continue;
        eng::WheelFrictionCurve f = baseForward_[i], s = baseSideways_[i];
        f.stiffness *= grip;
        s.stiffness *= SidewaysGrip(i);
        c->SetForwardFriction(f);
        c->SetSidewaysFriction(s);
    }
    torques_.assign(wheels.size(), 0.0f);
    travel_.assign(wheels.size(), {});
    radius_ = 0.0f;
    int powered = 0;
    for (const CarWheel& w : wheels)
        if (w.collider && w.powered) {
            radius_ += w.collider->radius();
            ++powered;
        }
    if (powered > 0) radius_ /= static_cast<float>(powered);
    SwitchLights();
}

void CarDrive::FindParts() {
    if (wheels.empty()) {
        const eng::Transform* holder = transform().Find("WheelColliders");
        const eng::Transform* models = transform().Find("Wheels");
        if (holder) {
            const auto colliders = holder->gameObject().GetComponentsInChildren<eng::WheelCollider>(true);
            for (size_t i = 0; i < colliders.size(); ++i) {
                CarWheel w;
                w.collider = colliders[i];
                if (models && static_cast<int>(i) < models->childCount()) w.model = models->GetChild(static_cast<int>(i));
                w.steered = i < 2;
                w.handbraked = i >= 2;
                wheels.push_back(w);
            }
        }
        if (wheels.empty()) eng::Log::Warning("CarDrive on '" + gameObject().name() + "' found no wheels");
    }
    if (lights.empty())
        for (VehicleLight* light : gameObject().GetComponentsInChildren<VehicleLight>(true)) lights.emplace_back(light);
    if (!engineSound)
        if (const eng::Transform* sound = transform().Find("EngineSound"))
            engineSound = sound->gameObject().GetComponent<eng::AudioSource>();
}

void CarDrive::Update() {
    eng::AudioSource* sound = engineSound.get();
    if (!sound) return;
    if (!sound->isPlaying()) sound->Play();
    const float rev = std::clamp((engineRpm_ - engine.idleRpm) / std::max(engine.maxEngineRpm - engine.idleRpm, 1.0f),
                                 0.0f, 1.0f);
    sound->SetPitch(kIdlePitch + rev * (kTopPitch - kIdlePitch));
    sound->SetVolume(kIdleVolume + pedal_ * (1.0f - kIdleVolume));
}

void CarDrive::ReadControls() {
    boostHeld_ = false;
    if (externallyControlled) return;
    const DriveCommands c = CarDriveInput::Read();
    throttle = c.throttle;
    brake = c.brake;
    steer = c.steer;
    handbrake = c.handbrake;
    boostHeld_ = c.boost;
}

// The nitro control presses and lets go of the boost manager's button; the manager's bar decides
// how long the boost lasts.
bool CarDrive::BoostHeld() {
    BoostManager* manager = boostManager_.get();
    if (!manager && (boostSearchIn_ -= eng::Time::deltaTime()) <= 0.0f) {
        boostSearchIn_ = 1.0f;  // the HUD may come after the truck; look again now and then
        manager = BoostManager::Find();
        boostManager_ = manager;
    }
    if (!manager) return false;
    if (boostHeld_ && !boostKeyDown_ && manager->available()) {
        manager->Boost();
        manager->PlaySound();
    } else if (!boostHeld_ && boostKeyDown_) {
        manager->NOnBoost();
        manager->StopSound();
    }
    boostKeyDown_ = boostHeld_;
    return manager->isPressing && manager->available();
}

void CarDrive::FixedUpdate() {
    eng::Rigidbody* body = body_.get();
    if (!body || wheels.empty()) return;
    if (torques_.size() != wheels.size()) torques_.assign(wheels.size(), 0.0f);
    if (travel_.size() != wheels.size()) travel_.assign(wheels.size(), {});
    const float dt = eng::Time::deltaTime();
    ReadControls();

    forwardSpeed_ = Vector3::Dot(body->velocity(), transform().forward());
    grounded_ = 0;
    for (const CarWheel& w : wheels)
        if (const eng::WheelCollider* c = w.collider.get(); c && c->isGrounded()) ++grounded_;

    float throttleIn = std::clamp(throttle, 0.0f, 1.0f);
    float brakeIn = std::clamp(brake, 0.0f, 1.0f);
    float handIn = std::clamp(handbrake, 0.0f, 1.0f);
    float steerIn = std::clamp(steer, -1.0f, 1.0f);
    if (!canBeControlled) throttleIn = brakeIn = handIn = steerIn = 0.0f;
    boosting_ = boostRules_ && canBeControlled && BoostHeld();
    if (boostRules_) engine.maxEngineTorque = boosting_ ? kBoostTorque : kPlayerTorque;

    ChooseDirection(throttleIn, brakeIn);
    float drivePedal = direction_ > 0 ? throttleIn : brakeIn;
    float brakePedal = direction_ > 0 ? brakeIn : throttleIn;
    if (throttleIn > 0.0f && brakeIn > 0.0f) {
        drivePedal = 0.0f;  // brake wins
        brakePedal = brakeIn;
    }
    if (!canBeControlled) brakePedal = holdBrake;

    Steer(steerIn, dt);
    pedal_ = boosting_ ? 1.0f : drivePedal;
    Drive(drivePedal, dt);
    Brake(brakePedal, handIn);
    ReportWheelSlip();

    CarStability& s = stability;
    for (size_t i = 0; i < wheels.size(); ++i) {
        const eng::WheelCollider* c = wheels[i].collider.get();
        travel_[i] = c ? CarStability::Measure(*c) : CarStability::WheelTravel{};
        if (c) s.BumpStop(*body, *c, travel_[i]);
    }
    if (wheels.size() >= 4) {
        CarStability::AntiRoll(*body, travel_[0], travel_[1], s.antiRollFront);
        CarStability::AntiRoll(*body, travel_[2], travel_[3], s.antiRollRear);
    }
    const eng::Transform& t = transform();
    s.Resist(*body, t.forward(), t.up(), grounded_ > 0);
    if (grounded_ == 0) s.AirControl(*body, throttleIn - brakeIn, steerIn);
    else s.HoldYaw(*body, grip * (handbraking_ ? kHandbrakeYawRoom : 1.0f));
    s.SelfRight(*body, dt);
    SwitchLights();
}

void CarDrive::ReportWheelSlip() {
    drifting_ = false;
    for (const CarWheel& w : wheels)
        if (const eng::WheelCollider* c = w.collider.get())
            if (auto* surface = c->GetComponent<Wheels>())
                drifting_ = surface->ReportSlip(forwardSlipLimit, sidewaysSlipLimit) || drifting_;
}

bool CarDrive::onPenaltySurface() const {
    const eng::WheelCollider* c = wheels.size() >= 4 ? wheels[3].collider.get() : nullptr;
    const Wheels* surface = c ? c->GetComponent<Wheels>() : nullptr;
    return surface && surface->wheelOnPenaltySurface;
}

void CarDrive::ChooseDirection(float throttleIn, float brakeIn) {
    const bool brakeDown = brakeIn > kPedalDown, throttleDown = throttleIn > kPedalDown;
    if (!seenBrake_) {
        brakeWasDown_ = brakeDown;  // a brake already held when the truck wakes is a held brake
        seenBrake_ = true;
    }
    const bool freshBrake = brakeDown && !brakeWasDown_;
    brakeWasDown_ = brakeDown;
    if (boosting_ || (direction_ < 0 && throttleDown && !brakeDown && forwardSpeed_ > -kStandstill)) {
        if (direction_ < 0) gearbox.SelectForward();
        direction_ = 1;
    } else if (direction_ > 0 && freshBrake && !throttleDown && std::fabs(forwardSpeed_) < kStandstill) {
        direction_ = -1;
        gearbox.SelectReverse();
    }
}

void CarDrive::Axles(float& wheelbase, float& track) const {
    wheelbase = track = 0.0f;
    if (wheels.size() >= 4 && wheels[0].collider && wheels[1].collider && wheels[2].collider) {
        const Vector3 fl = wheels[0].collider->transform().localPosition();
        const Vector3 fr = wheels[1].collider->transform().localPosition();
        const Vector3 rl = wheels[2].collider->transform().localPosition();
        wheelbase = fl.z - rl.z;
        track = fr.x - fl.x;
    }
}

float CarDrive::SteerLock(float metresPerSecond) const {
    float wheelbase, track;
    Axles(wheelbase, track);
    // A turn of radius wheelbase / tan(lock) at speed v asks v^2 / radius of the tyres.
    const float v2 = metresPerSecond * metresPerSecond;
    if (wheelbase <= 0.1f || v2 <= 1.0f) return maxSteerAngle;
    const float cornering = steerGripLimit * grip * kGravity * wheelbase / v2;
    return std::min(maxSteerAngle, std::atan(cornering) * eng::Mathf::Rad2Deg + steerSlipAllowance);
}

void CarDrive::Steer(float steerIn, float dt) {
    float wheelbase, track;
    Axles(wheelbase, track);
    const float target = steerIn * SteerLock(forwardSpeed_);
    const float step = steerSpeed * dt;
    steerAngle_ = std::clamp(target, steerAngle_ - step, steerAngle_ + step);

    // The inner wheel turns tighter, so both roll round one centre.
    const float a = std::fabs(steerAngle_) * eng::Mathf::Deg2Rad;
    float inner = std::fabs(steerAngle_), outer = inner;
    if (wheelbase > 0.1f && track > 0.1f && a > 1e-3f) {
        const float radius = wheelbase / std::tan(a);
        inner = std::atan(wheelbase / std::max(radius - 0.5f * track, 0.1f)) * eng::Mathf::Rad2Deg;
        outer = std::atan(wheelbase / (radius + 0.5f * track)) * eng::Mathf::Rad2Deg;
    }
    const float sign = steerAngle_ < 0.0f ? -1.0f : 1.0f;
    for (size_t i = 0; i < wheels.size(); ++i) {
        eng::WheelCollider* c = wheels[i].collider.get();
        if (!c || !wheels[i].steered) continue;
        const bool left = i % 2 == 0;
        const bool isInner = (sign > 0.0f) != left;  // turning right, the right wheel is inside
        c->SetSteerAngle(sign * (isInner ? inner : outer));
    }
}

void CarDrive::Drive(float pedal, float dt) {
    float spin = 0.0f;
    int powered = 0;
    for (const CarWheel& w : wheels)
        if (const eng::WheelCollider* c = w.collider.get(); c && w.powered) {
            spin += c->rpm() * kRadPerRpm;
            ++powered;
        }
    if (powered > 0) spin /= static_cast<float>(powered);
    // Shifts go by the road speed (allowing the tyres their usual slip), so wheelspin, the boost or
    // a jump does not run the gears up.
    if (grounded_ > 0 && radius_ > 0.0f) gearbox.Update(forwardSpeed_ / radius_ * kShiftSlip, dt);
    else gearbox.Hold(dt);

    const float ratio = gearbox.ratio();
    const float fromWheels = gearbox.RpmAt(spin, gearbox.gear);
    float rpm = std::max(fromWheels, engine.idleRpm);
    // The clutch slips pulling away, so the engine pulls from near its peak instead of bogging.
    if (pedal > 0.0f) rpm = std::max(rpm, engine.idleRpm + pedal * (launchRpm - engine.idleRpm));
    if (boosting_) rpm = engine.peakTorqueRpm;
    engineRpm_ = rpm;

    float crank = engine.Torque(rpm, pedal);
    if (boosting_) crank = std::max(crank, 0.0f);
    if (crank < 0.0f && fromWheels < engine.idleRpm) crank = 0.0f;  // engine drag only while in gear
    if (gearbox.shifting()) crank = 0.0f;

    const float limit = (direction_ > 0 ? TopSpeedKmh() : reverseMaxSpeed) / kKmh;
    const float band = std::max(limit * kLimiterBand, 0.1f);
    const float limiter = std::clamp((limit - std::fabs(forwardSpeed_)) / band, 0.0f, 1.0f);
    if (crank > 0.0f) crank *= limiter;
    const float extra =
        boosting_ ? boostShare * engine.maxEngineTorque * gearbox.RatioOf(std::max(gearbox.gear, 1)) * limiter : 0.0f;
    SplitToWheels(crank * ratio, extra);
}

void CarDrive::SplitToWheels(float torque, float extra) {
    const float total = torque + extra;
    std::fill(torques_.begin(), torques_.end(), 0.0f);
    const float along = total < 0.0f ? -1.0f : 1.0f;
    auto spinOf = [&](size_t i) {
        const eng::WheelCollider* c = wheels[i].collider.get();
        return c ? c->rpm() * kRadPerRpm * along : 0.0f;
    };
    bool corners = wheels.size() >= 4;
    for (size_t i = 0; i < 4 && corners; ++i) corners = wheels[i].collider && wheels[i].powered;
    if (corners) {
        const float front = 0.5f * (spinOf(0) + spinOf(1)), rear = 0.5f * (spinOf(2) + spinOf(3));
        const float frontShare = frontTorqueShare * 2.0f * LeftShare(front, rear, differentialLock);
        const float f = total * std::clamp(frontShare, 0.0f, 1.0f), r = total - f;
        const float fl = LeftShare(spinOf(0), spinOf(1), differentialLock);
        const float rl = LeftShare(spinOf(2), spinOf(3), differentialLock);
        torques_[0] = f * fl;
        torques_[1] = f * (1.0f - fl);
        torques_[2] = r * rl;
        torques_[3] = r * (1.0f - rl);
    } else {
        int powered = 0;
        for (const CarWheel& w : wheels) powered += w.powered && w.collider;
        for (size_t i = 0; i < wheels.size(); ++i)
            if (wheels[i].powered && wheels[i].collider) torques_[i] = total / static_cast<float>(powered);
    }
    for (size_t i = 0; i < wheels.size(); ++i) {
        eng::WheelCollider* c = wheels[i].collider.get();
        if (!c) continue;
        float t = torques_[i];
        // Traction control trims the normal drive to what the tyre can pass; the boost comes on top.
        if (tractionControl && c->isGrounded()) {
            const float share = total != 0.0f ? t * (extra / total) : 0.0f;
            const float normal = t - share;
            const float limit = TyreTorqueLimit(*c);
            t = std::clamp(normal, -limit, limit) + share;
        }
        c->SetMotorTorque(t);
    }
}

float CarDrive::SidewaysGrip(size_t i) const { return grip * (wheels[i].steered ? 1.0f : rearGripBias); }

float CarDrive::TyreTorqueLimit(const eng::WheelCollider& wheel) const {
    eng::WheelHit hit;
    if (!wheel.GetGroundHit(hit)) return 0.0f;
    const eng::WheelFrictionCurve f = wheel.forwardFriction();
    const eng::WheelFrictionCurve s = wheel.sidewaysFriction();
    // What cornering leaves of the grip: the tyre shares one circle between pulling and turning, and
    // its slip angle says how much of its side grip it is using.
    const float cornering = std::min(1.0f, s.Evaluate(std::fabs(hit.sidewaysSlip)) / std::max(s.peak(), 1e-3f));
    const float left = std::max(kMinPullShare, std::sqrt(std::max(0.0f, 1.0f - cornering * cornering)));
    return left * kTyreMargin * hit.force * f.peak() * std::max(f.stiffness, 0.0f) * wheel.radius();
}

void CarDrive::Brake(float pedal, float handIn) {
    braking_ = pedal > 0.05f;
    int front = 0, rear = 0;
    for (const CarWheel& w : wheels) (w.steered ? front : rear) += w.collider ? 1 : 0;
    const bool pulled = handIn > kPedalDown;
    for (size_t i = 0; i < wheels.size(); ++i) {
        eng::WheelCollider* c = wheels[i].collider.get();
        if (!c) continue;
        const CarWheel& w = wheels[i];
        const float share = w.steered ? (front ? frontBrakeShare / static_cast<float>(front) : 0.0f)
                                      : (rear ? (1.0f - frontBrakeShare) / static_cast<float>(rear) : 0.0f);
        float torque = pedal * maxBrakeTorque * share;
        if (antiLock && torque > 0.0f && c->isGrounded()) torque = std::min(torque, TyreTorqueLimit(*c));
        if (w.handbraked && pulled) torque = std::max(torque, handIn * handbrakeTorque);
        c->SetBrakeTorque(torque);
    }
    if (pulled == handbraking_ || baseSideways_.size() != wheels.size()) return;
    handbraking_ = pulled;
    for (size_t i = 0; i < wheels.size(); ++i) {
        eng::WheelCollider* c = wheels[i].collider.get();
        if (!c || !wheels[i].handbraked) continue;
        eng::WheelFrictionCurve s = baseSideways_[i];
        s.stiffness *= SidewaysGrip(i) * (pulled ? handbrakeGrip : 1.0f);
        c->SetSidewaysFriction(s);
    }
}

void CarDrive::SwitchLights() {
    for (const eng::Ref<VehicleLight>& ref : lights) {
        VehicleLight* light = ref.get();
        if (!light) continue;
        light->SetOn(light->lightType == VehicleLight::LightType::Brake ? braking_ : direction_ < 0);
    }
}

void CarDrive::LateUpdate() {
    for (const CarWheel& w : wheels) {
        const eng::WheelCollider* c = w.collider.get();
        eng::Transform* model = w.model.get();
        if (!c || !model) continue;
        Vector3 position;
        eng::Quaternion rotation;
        c->GetWorldPose(position, rotation);
        model->SetPositionAndRotation(position, rotation);
    }
}

float CarDrive::TopSpeedKmh() const {
    if (!boostRules_) return maxSpeed;
    return boosting_ ? kBoostTopSpeed : SelectedTruckTopSpeed();
}

float CarDrive::SelectedTruckTopSpeed() const {
    const SaveUserData* profile = SaveUserData::instance;
    if (!profile) return maxSpeed;
    const int index = profile->getSelectedCar();
    constexpr int count = static_cast<int>(std::size(kSelectedTopSpeeds));
    return index >= 0 && index < count ? kSelectedTopSpeeds[index] : maxSpeed;
}

void CarDrive::RemovalNotice() {
    for (const CarWheel& w : wheels)
        if (eng::WheelCollider* c = w.collider.get()) {
            c->SetMotorTorque(0.0f);
            c->SetBrakeTorque(0.0f);
        }
    braking_ = false;
    for (const eng::Ref<VehicleLight>& ref : lights)
        if (VehicleLight* light = ref.get()) light->SetOn(false);
}

void CarDrive::OnDestroy() { RemovalNotice(); }

}  // namespace game
