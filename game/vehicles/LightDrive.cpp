/*
 * Runs a wheel-collider vehicle from the throttle, brake, steer and nitro fields. Each FixedUpdate
 * measures forward speed, settles reversing and nitro, and then hands torque, brake and steering
 * to the wheels. The speed, reversing and burning flags it stores also feed speed(), topSpeed()
 * and currentGear(). LateUpdate only moves the visible wheels to where the physics put the
 * colliders.
 */
#include "game/vehicles/LightDrive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/Wheels.h"

namespace game {

using eng::Vector3;

namespace {
constexpr float kMetresToKph = 3.6f;
constexpr float kMetresToMph = 2.2369363f;
constexpr float kStandstill = 1.0f;  // m/s
constexpr float kRadPerRpm = 6.2831853f / 60.0f;
// How far a driven wheel may outrun the ground: this share of the speed, plus a little from rest.
constexpr float kSpinSlip = 0.15f;
constexpr float kSpinMargin = 1.5f;  // m/s
// The drive fades out over the last few percent below the top speed.
constexpr float kLimiterBand = 0.03f;
}  // namespace

float LightDrive::FromMetres(float metresPerSecond) const {
    return metresPerSecond * (speedUnit == SpeedUnit::MPH ? kMetresToMph : kMetresToKph);
}

float LightDrive::ToMetres(float value) const {
    return value / (speedUnit == SpeedUnit::MPH ? kMetresToMph : kMetresToKph);
}

int LightDrive::currentGear() const {
    if (reversing_) return -1;
    const float top = std::max(maxSpeed, 1.0f);
    // With 5 gears and a maxSpeed of 150, a speed of 75 gives 1 + 2 = gear 3. At 150 the sum is 6,
    // which the clamp brings back to 5, as it does for nitro speeds.
    const int g = 1 + static_cast<int>(std::fabs(speed()) / top * static_cast<float>(gears));
    return std::clamp(g, 1, std::max(gears, 1));
}

void LightDrive::Awake() {
    body_ = GetComponentInParent<eng::Rigidbody>();
    if (!body_) eng::Log::Warning("LightDrive on '" + gameObject().name() + "' has no Rigidbody: it will not drive");
    // Lists filled in beforehand are kept. The order matters: FixedUpdate treats indices 0 and 1
    // as the steered pair, and LateUpdate matches wheels to models by index.
    if (wheels.empty())
        if (const eng::Transform* holder = transform().Find("WheelColliders"))
            for (eng::WheelCollider* w : holder->gameObject().GetComponentsInChildren<eng::WheelCollider>(true))
                wheels.emplace_back(w);
    if (wheelModels.empty())
        if (const eng::Transform* models = transform().Find("Wheels"))
            for (int i = 0; i < models->childCount(); ++i) wheelModels.emplace_back(models->GetChild(i));
}

void LightDrive::FixedUpdate() {
    eng::Rigidbody* body = body_.get();
    if (!body) return;
    const float dt = eng::Time::deltaTime();
    forwardSpeed_ = Vector3::Dot(body->velocity(), transform().forward());

    float throttleIn = std::clamp(throttle, 0.0f, 1.0f);
    float brakeIn = std::clamp(brake, 0.0f, 1.0f);
    const float steerIn = canBeControlled ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
    // Without control the throttle is dropped here and braking becomes 1 further down, so the
    // vehicle brings itself to a stop.
    if (!canBeControlled) throttleIn = 0.0f;
    if (brakeIn > 0.0f) throttleIn = 0.0f;  // brake wins

    // From a standstill the brake backs the truck up; the throttle ends that.
    if (brakeIn > 0.1f && forwardSpeed_ < kStandstill) reversing_ = canBeControlled;
    // Has the last word over the line above: reversing lasts only while the brake stays above 0.1.
    if (throttleIn > 0.1f || brakeIn <= 0.1f) reversing_ = false;

    // Must be settled before the limit is computed, because topSpeed() reads burning_ to add the
    // nitro speed.
    burning_ = canBeControlled && usingNitro && nitroCapacity > 0.0f && throttleIn > 0.0f;
    const float limit = ToMetres(reversing_ ? reverseSpeed : topSpeed());
    const float band = std::max(limit * kLimiterBand, 0.1f);
    // At 150 km/h the limit is 41.67 m/s and the band 1.25 m/s, so at 41 m/s about 53% of the
    // drive is left and at the limit none.
    const float limiter = std::clamp((limit - std::fabs(forwardSpeed_)) / band, 0.0f, 1.0f);
    if (burning_) {
        nitroCapacity = std::max(0.0f, nitroCapacity - nitroDepletionRate * dt);
        body->AddForce(transform().forward() * (nitroAcceleration * limiter), eng::ForceMode::Acceleration);
    } else if (!usingNitro) {
        // Refills only while nitro is not asked for: holding it without throttle neither burns nor
        // restores charge.
        nitroCapacity = std::min(1.0f, nitroCapacity + nitroRegenerationRate * dt);
    }
    // In reverse the brake input acts as a throttle at half strength, so the wheel brakes and
    // brake lights stay off.
    const float drive = reversing_ ? -brakeIn * 0.5f : throttleIn;
    const float braking = reversing_ ? 0.0f : (canBeControlled ? brakeIn : 1.0f);

    const float t = std::clamp(std::fabs(forwardSpeed_) / std::max(ToMetres(maxSpeed), 1.0f), 0.0f, 1.0f);
    // Steering narrows linearly with speed: at half of maxSpeed the defaults give 32 - 22 * 0.5 =
    // 21 degrees at full lock.
    const float steerAngle = steerIn * (maxSteerAngle + (minSteerAngle - maxSteerAngle) * t);
    const size_t n = wheels.size();
    const size_t rear = n >= 4 ? 2 : 0;  // with four wheels the rear pair drives
    for (size_t i = 0; i < n; ++i) {
        eng::WheelCollider* w = wheels[i].get();
        if (!w) continue;
        // A wheel spinning well past the ground (or past the limit) gets nothing more until it grips.
        const float surface = w->rpm() * kRadPerRpm * w->radius() * (drive < 0.0f ? -1.0f : 1.0f);
        // At 10 m/s a driven wheel's surface may reach 13 m/s before its torque is cut; from rest
        // the allowance is 1.5 m/s, which lets the vehicle pull away.
        const float grip = std::fabs(forwardSpeed_) * (1.0f + kSpinSlip) + kSpinMargin;
        const bool driven = i >= rear && surface < std::min(limit, grip);
        // Torque is a total shared out: with four wheels at full throttle each rear one gets 9000
        // / 2 = 4500, while braking is split over all of them.
        w->SetMotorTorque(driven ? drive * limiter * motorTorque / static_cast<float>(n - rear) : 0.0f);
        w->SetBrakeTorque(braking * brakeTorque / static_cast<float>(n));
        w->SetSteerAngle(i < 2 && n >= 4 ? steerAngle : 0.0f);
    }
    ShowBrakeLights(braking > 0.05f);
    ReportWheelSlip();
}

void LightDrive::ReportWheelSlip() {
    drifting = false;
    for (size_t i = 0; i < wheels.size(); ++i) {
        const eng::WheelCollider* w = wheels[i].get();
        auto* surface = w ? w->GetComponent<Wheels>() : nullptr;
        if (!surface) continue;
        // The call stands left of the || so that it runs for each wheel; the other way round, the
        // first drifting wheel would stop the rest from reporting.
        drifting = surface->ReportSlip(forwardSlipLimit, sidewaysSlipLimit) || drifting;
        if (i == 3) onPenaltySurface = surface->wheelOnPenaltySurface;
    }
}

void LightDrive::ShowBrakeLights(bool on) {
    // brakeLightsShown_ starts at -1, which equals neither state, so the first call always sets
    // the group.
    if (brakeLightsShown_ == static_cast<int>(on)) return;
    brakeLightsShown_ = on;
    if (eng::GameObject* group = brakeLightGroup.get()) group->SetActive(on);
}

void LightDrive::LateUpdate() {
    const size_t n = std::min(wheels.size(), wheelModels.size());
    for (size_t i = 0; i < n; ++i) {
        const eng::WheelCollider* w = wheels[i].get();
        eng::Transform* model = wheelModels[i].get();
        if (!w || !model) continue;
        Vector3 position;
        eng::Quaternion rotation;
        w->GetWorldPose(position, rotation);
        model->SetPositionAndRotation(position, rotation);
    }
}

}  // namespace game
