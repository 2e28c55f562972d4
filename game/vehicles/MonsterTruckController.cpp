/*
 * Drives a truck built from physics joints: motors on hinge joints spin the wheels and springs on
 * others aim the steering knuckles. FixedUpdate gathers input from the player's actions or, when
 * externallyControlled, from the base drive's fields, smooths it into horizontalInput and
 * verticalInput, and passes it on to Turn, Drive, Brakes and PressDown. Start must have run first,
 * as it finds the rigidbody, computes angularSpeed and prepares the wheel friction that Brakes
 * changes. Update only sets the engine pitch, and the collision callbacks shift the centre of mass
 * and push opponents.
 */
#include "game/vehicles/MonsterTruckController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/PreferenceStore.h"
#include "game/vehicles/CarControls.h"
#include "game/vehicles/SteeringWheel.h"

namespace game {

using eng::HingeJoint;
using eng::Mathf;
using eng::Rigidbody;
using eng::RigidbodyConstraints;
using eng::Vector3;

namespace {
constexpr float kKmh = 3.6f;
constexpr float kSteerRate = 4.0f;     // full lock in a quarter of a second
constexpr float kThrottleRate = 2.0f;  // full throttle in half a second
constexpr float kHandBrakeGrip = 4.0f;

// An absent action reads as released.
float Read(eng::InputAction* action) {
    return action ? action->ReadFloat() : 0.0f;
}
}  // namespace

MonsterTruckController::MonsterTruckController() {
    canBeControlled = true;
}

// Written out by hand because a copy must not share everything. The input actions, the wheel
// material instance and the smoothed inputs are left out, and the copy makes its own actions in
// Awake and its own material in Start. A new setting has to be added to this list, or copies will
// start with its default.
MonsterTruckController::MonsterTruckController(const MonsterTruckController& o)
    : VehicleDrive(o),
      SpeedKMH(o.SpeedKMH),
      torque(o.torque),
      angularSpeed(o.angularSpeed),
      MaxTurnAngle(o.MaxTurnAngle),
      downForce(o.downForce),
      allWheelDrive(o.allWheelDrive),
      allWheelTurn(o.allWheelTurn),
      allWheelBrake(o.allWheelBrake),
      Raydistance(o.Raydistance),
      skidWidth(o.skidWidth),
      drivable(o.drivable),
      centerOfMass(o.centerOfMass),
      steeringJoint(o.steeringJoint),
      wheelJoints(o.wheelJoints),
      engineSound(o.engineSound),
      minPitch(o.minPitch),
      maxPitch(o.maxPitch),
      steerLateralAccel(o.steerLateralAccel),
      steerRackPlay(o.steerRackPlay),
      rb(o.rb),
      col_value(o.col_value),
      externallyControlled(o.externallyControlled) {}

MonsterTruckController::~MonsterTruckController() = default;

void MonsterTruckController::Awake() {
    inputs = std::make_unique<CarControls>();
    // Reset is driven by its event, while the other controls are polled in FixedUpdate.
    if (eng::InputAction* reset = inputs->Car().Reset())
        reset->OnStarted([this](const eng::InputAction::CallbackContext&) { ResetTruck(); });
}

void MonsterTruckController::OnEnable() {
    if (inputs) inputs->Car().Enable();
}

void MonsterTruckController::OnDisable() {
    if (inputs) inputs->Car().Disable();
    // Switched off mid-drive (the countdown, the end of a race): the wheels roll free rather than
    // drive on at whatever the motors last held.
    for (auto& joint : wheelJoints)
        if (HingeJoint* j = joint.get()) j->SetMotor({j->motor().targetVelocity, 0.0f, false});
}

void MonsterTruckController::OnDestroy() {
    if (inputs) inputs->Car().Disable();
}

void MonsterTruckController::ResetTruck() {
    eng::Transform& t = transform();
    // Only the heading survives; pitch and roll are dropped, so a truck on its roof is put upright
    // one unit higher, facing the same way.
    const float heading = t.eulerAngles().y;
    t.SetPositionAndRotation(t.position() + Vector3::up(), eng::Quaternion::Euler(0.0f, heading, 0.0f));
}

void MonsterTruckController::Start() {
    // A motor target in degrees per second, not a road speed: a SpeedKMH of 100 gives 62.14 * 50,
    // about 3107. The road speed that results depends on the wheel radius, as topSpeed() works
    // out.
    angularSpeed = static_cast<float>(SpeedKMH) / 1.60934f * 50.0f;
    rb = GetComponent<Rigidbody>();
    if (Rigidbody* body = rb.get()) body->SetCenterOfMass(Vector3::zero());
    HingeJoint* first = wheelJoints[0].get();
    eng::Collider* firstCollider = first ? first->GetComponent<eng::Collider>() : nullptr;
    if (firstCollider && firstCollider->sharedMaterial()) {
        // An instance of its own, so that changing the friction for the handbrake does not alter
        // the material other objects share. The wheels' colliders all get this one instance, which
        // lets Brakes change them with a single write.
        WheelMaterial = firstCollider->sharedMaterial()->MakeInstance();
        for (auto& joint : wheelJoints)
            if (HingeJoint* j = joint.get())
                if (auto* c = j->GetComponent<eng::Collider>()) c->SetSharedMaterial(WheelMaterial);
        WheelDefaultFriction = WheelMaterial->dynamicFriction;
    } else if (first) {
        eng::Log::WarningOnce("MonsterTruckController.material:" + gameObject().name(),
                              "MonsterTruckController on '" + gameObject().name() +
                                  "': wheel joint 0 has no collider with a friction material; the handbrake adds no grip");
    }
    // Scales the shove given to opponents in OnCollisionEnter; 0 in Free Mode means no shove. This
    // replaces any value brought over by a copy.
    col_value = eng::PreferenceStore::GetString("Mode") == "Free Mode" ? 0.0f : 1.0f;
}

// x is steering and y is throttle, whichever source they come from.
eng::Vector2 MonsterTruckController::Direction() const {
    if (externallyControlled) return {steer, throttle};
    eng::InputAction* d = inputs ? inputs->Car().Direction() : nullptr;
    return d ? d->ReadVector2() : eng::Vector2{};
}

float MonsterTruckController::BrakeValue() const {
    // A truck without control counts as fully braked, which cuts the motors in Drive and locks the
    // braked wheels in Brakes.
    if (!canBeControlled) return 1.0f;
    if (externallyControlled) return brake;
    return inputs ? Read(inputs->Car().Brake()) : 0.0f;
}

float MonsterTruckController::HandBrakeValue() const {
    // Without player control the handbrake field decides, so other code can still hold or release
    // it.
    if (externallyControlled || !canBeControlled) return handbrake;
    return inputs ? Read(inputs->Car().HandBrake()) : 0.0f;
}

float MonsterTruckController::NOSValue() const {
    if (externallyControlled || !canBeControlled) return 0.0f;
    return inputs ? Read(inputs->Car().NOS()) : 0.0f;
}

void MonsterTruckController::FixedUpdate() {
    const float dt = eng::Time::deltaTime();
    eng::Vector2 direction = canBeControlled ? Direction() : eng::Vector2{};
    // Must come before the clamp, which lets NaN through. The smoothed inputs carry over from step
    // to step, so a single NaN would stay in them.
    if (!std::isfinite(direction.x)) direction.x = 0.0f;
    if (!std::isfinite(direction.y)) direction.y = 0.0f;
    direction.x = std::clamp(direction.x, -1.0f, 1.0f);
    direction.y = std::clamp(direction.y, -1.0f, 1.0f);

    const float wheel = steeringWheel::input;
    // A turned on-screen wheel sets the steering at once, past the rate limit. Once it reads 0,
    // steering eases towards the direction input again.
    if (wheel != 0.0f && std::isfinite(wheel))
        horizontalInput = std::clamp(wheel, -1.0f, 1.0f);
    else
        horizontalInput = Mathf::MoveTowards(horizontalInput, direction.x, kSteerRate * dt);
    // In a step of 0.02 s the throttle moves by at most 0.04, and the steering above by 0.08.
    verticalInput = Mathf::MoveTowards(verticalInput, direction.y, kThrottleRate * dt);
    NOSInput = NOSValue();
    verti = verticalInput;

    const float brakeIn = BrakeValue();
    // The calls from here on read the inputs stored above, so those must be updated first.
    Turn();
    Drive(brakeIn);
    Brakes(brakeIn, HandBrakeValue());
    PressDown();
}

float MonsterTruckController::Wheelbase() const {
    const HingeJoint* f = steeringJoint[0].get();
    const HingeJoint* r = steeringJoint[2].get();
    if (!f || !r) return 0.0f;
    const eng::Transform& t = transform();
    // Measured along the truck's own z axis, so its attitude in the world does not matter. A
    // missing knuckle gives 0, which SteerLock takes as no limit.
    return std::fabs(t.InverseTransformPoint(f->transform().position()).z -
                     t.InverseTransformPoint(r->transform().position()).z);
}

float MonsterTruckController::SteerLock(float metresPerSecond) const {
    const float wheelbase = Wheelbase();
    const float v2 = metresPerSecond * metresPerSecond;
    // Below 1 m/s the formula would divide by almost nothing, so full lock applies; it also
    // applies when the wheelbase is unknown or the limit is turned off.
    if (wheelbase <= 0.1f || v2 <= 1.0f || steerLateralAccel <= 0.0f) return MaxTurnAngle;
    // Front lock d and rear counter-steer d/2 turn on a radius of about wheelbase / (1.5 tan d), which
    // at speed v asks v^2 / radius of the tyres.
    const float steered = allWheelTurn ? 1.5f : 1.0f;
    // With a wheelbase of 3, a lateral limit of 10 and 20 m/s, this is atan(30 / 600), about 2.9
    // degrees with four-wheel steering, and atan(30 / 400), about 4.3, with the front alone.
    const float lock = std::atan(steerLateralAccel * wheelbase / (steered * v2)) * Mathf::Rad2Deg;
    return std::min(MaxTurnAngle, lock);
}

void MonsterTruckController::Turn() {
    const Rigidbody* body = rb.get();
    // Only the speed along the truck's nose counts, so falling or sliding sideways does not narrow
    // the steering.
    const float mps = body ? std::fabs(Vector3::Dot(body->velocity(), transform().forward())) : 0.0f;
    const float front = horizontalInput * SteerLock(mps);
    // Knuckle 1 supplies the spring for both front knuckles, and without it neither is aimed.
    // Knuckle 2 does the same for the rear pair.
    if (HingeJoint* k1 = steeringJoint[1].get()) Aim(0, front, *k1);
    if (!allWheelTurn) return;
    // The rear turns the opposite way by half as much, which tightens the turn; SteerLock's factor
    // of 1.5 allows for it.
    if (HingeJoint* k2 = steeringJoint[2].get()) Aim(2, -0.5f * front, *k2);
}

// Knuckles first and first + 1 take the spring (and damper) of `from`, aimed at target degrees.
void MonsterTruckController::Aim(int first, float target, const HingeJoint& from) {
    eng::JointSpring s = from.spring();
    s.targetPosition = target;
    for (int i : {first, first + 1}) {
        HingeJoint* k = steeringJoint[static_cast<size_t>(i)].get();
        if (!k) continue;
        k->SetSpring(s);
        // The limits travel with the target: with a play of 2 and a target of 10 degrees the
        // knuckle can move between 8 and 12. A play of 0 leaves the joint's limits untouched.
        if (steerRackPlay > 0.0f) k->SetLimits({target - steerRackPlay, target + steerRackPlay, 0.0f});
    }
}

void MonsterTruckController::Drive(float brakeIn) {
    eng::JointMotor motor;
    motor.targetVelocity = angularSpeed * verticalInput;
    // With zero force the motor stays switched on but does not push, so the wheels coast when
    // there is no throttle or the brake is on.
    motor.force = 0.0f;
    if ((std::fabs(verticalInput) > 0.05f || NOSInput > 0.0f) && brakeIn < 0.1f) {
        motor.force = torque;
        // Nitro asks for full forward speed whatever the throttle says, even if it points
        // backwards.
        if (NOSInput > 0.0f) motor.targetVelocity = angularSpeed;
    }
    // Joints 2 and 3 are the rear wheels; starting at 0 adds the front pair.
    for (int i = allWheelDrive ? 0 : 2; i < 4; ++i) {
        if (HingeJoint* j = wheelJoints[static_cast<size_t>(i)].get()) {
            j->SetUseMotor(true);
            j->SetMotor(motor);
        }
    }
}

void MonsterTruckController::Brakes(float brakeIn, float handBrakeIn) {
    if (eng::PhysicMaterial* m = WheelMaterial.get()) {
        // A default friction of 0.8 becomes 3.2 while the handbrake is held. It is always computed
        // from the stored default, so repeated steps do not multiply it further.
        const float friction = handBrakeIn > 0.1f ? kHandBrakeGrip * WheelDefaultFriction : WheelDefaultFriction;
        m->staticFriction = friction;
        m->dynamicFriction = friction;
        // The higher friction of the two surfaces counts, so slippery ground does not weaken the
        // wheel's grip.
        m->frictionCombine = eng::PhysicMaterialCombine::Maximum;
    }
    const bool locked = brakeIn > 0.1f || handBrakeIn > 0.1f;
    for (int i = 0; i < 4; ++i) {
        HingeJoint* j = wheelJoints[static_cast<size_t>(i)].get();
        Rigidbody* wheel = j ? j->body() : nullptr;
        if (!wheel) continue;
        const bool braked = allWheelBrake || i >= 2;
        // Braking freezes the wheel's spin about x instead of applying a torque. The constraints
        // are written again each step, so releasing the brake frees the wheel at the next one.
        wheel->SetConstraints(locked && braked ? RigidbodyConstraints::FreezeRotationX : RigidbodyConstraints::None);
    }
}

void MonsterTruckController::PressDown() {
    Rigidbody* body = rb.get();
    if (!body) return;
    const eng::Transform& t = transform();
    eng::RaycastHit hit;
    const bool grounded = eng::Physics::Raycast(t.position(), -t.up(), hit, Raydistance, drivable,
                                                eng::QueryTriggerInteraction::Ignore);
    // The extra weight is withheld only while the truck is off the ground and still rising, so it
    // does not cut a jump short; on the way down it applies again.
    if (grounded || body->velocity().y <= 0.0f) body->AddForce(Vector3::down() * downForce);
}

void MonsterTruckController::Update() {
    eng::AudioSource* sound = engineSound.get();
    const Rigidbody* body = rb.get();
    if (!sound || !body) return;
    const float v = transform().InverseTransformDirection(body->velocity()).z;
    const float w = body->angularVelocity().magnitude() / 10.0f;
    const float drive = NOSInput > 0.1f ? NOSInput : verticalInput;
    // Driving at 10 m/s with full throttle and no rotation gives (10 + 20) / 50 = 0.6 of the pitch
    // range. The absolute value makes full reverse at the same speed sound alike, and the cap
    // keeps pitch from passing maxPitch.
    const float share = std::min(std::fabs(v + (w + drive) * 20.0f) / 50.0f, 1.0f);
    sound->SetPitch(minPitch + share * (maxPitch - minPitch));
}

void MonsterTruckController::OnCollisionEnter(const eng::Collision& collision) {
    // Any contact moves the centre of mass to the marker, not just one with an opponent, and
    // OnCollisionExit puts it back at the body's origin.
    if (Rigidbody* body = rb.get())
        if (const eng::Transform* marker = centerOfMass.get()) body->SetCenterOfMass(marker->localPosition());
    const eng::GameObject* other = collision.gameObject.get();
    if (!other || collision.contactCount() == 0) return;
    // The collider hit may belong to a child such as a wheel, so the tag and the rigidbody are
    // looked up on the root.
    const eng::GameObject& root = other->transform().root().gameObject();
    if (!root.CompareTag("Opponent")) return;
    Rigidbody* opponent = root.GetComponent<Rigidbody>();
    if (!opponent) return;
    RB_Col = opponent;
    // The first contact alone sets the push. As a velocity change it ignores the opponent's mass:
    // a col_value of 1 is worth 1 m/s, plus some spin if the point is off centre.
    const eng::ContactPoint first = collision.GetContact(0);
    // At the world contact point: the physics takes a world position.
    opponent->AddForceAtPosition(-first.normal * col_value, first.point, eng::ForceMode::VelocityChange);
}

void MonsterTruckController::OnCollisionExit(const eng::Collision&) {
    if (Rigidbody* body = rb.get()) body->SetCenterOfMass(Vector3::zero());
}

float MonsterTruckController::WheelRadius() const {
    const HingeJoint* j = wheelJoints[0].get();
    const auto* sphere = j ? j->GetComponent<eng::SphereCollider>() : nullptr;
    if (!sphere) return 0.0f;
    const Vector3 s = sphere->transform().lossyScale();
    // The largest scale axis counts: a radius of 0.5 under a scale of (1, 2, 1) becomes 1.0.
    // Without a sphere collider on joint 0 the result is 0, and so is topSpeed().
    return sphere->radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

float MonsterTruckController::speed() const {
    const Rigidbody* body = rb.get();
    // Covers calls made before Start has filled in rb.
    if (!body) body = GetComponent<Rigidbody>();
    if (!body) return 0.0f;
    return Vector3::Dot(body->velocity(), transform().forward()) * kKmh;
}

float MonsterTruckController::topSpeed() const {
    // The speed of the tread at the motor's target: about 3107 degrees per second is 54.2 rad/s,
    // which on a 0.5 m wheel makes 27.1 m/s, or about 98 km/h.
    return angularSpeed * Mathf::Deg2Rad * WheelRadius() * kKmh;
}

}  // namespace game
