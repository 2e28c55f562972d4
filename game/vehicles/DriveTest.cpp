/*
 * Drives each listed truck through a fixed sequence and collects its figures for a JSON report.
 * FixedUpdate is a state machine: Idle spawns the next truck and opens its result, then the phases
 * write the drive's inputs and fill that result in until EndTruck returns to Idle. The truck is
 * spawned afresh on the pad before the circle, so the straight leaves nothing behind in it. Phase
 * times count from the last call to Next, and results_.back() belongs to the truck under test.
 */
#include "game/vehicles/DriveTest.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/MonsterTruckController.h"

namespace game {

using eng::Vector3;

namespace {
constexpr float kKmh = 3.6f;
// Seconds on the brake after spawning, so the drop onto the wheels is over before the clock
// starts.
constexpr float kSettleTime = 1.5f;
// Full throttle ends once the speed has gained less than this over the window (the truck is flat out).
constexpr float kPlateauGain = 0.5f;  // km/h
// Seconds per window; the first one cannot end the run, because flat out also needs more than two
// windows of phase time.
constexpr float kPlateauWindow = 3.0f;
// Full throttle also ends when the straight left is no more than it takes to slow down at about
// kSlowDecel, plus a margin, so every run finishes on the straight.
constexpr float kSlowDecel = 4.0f;  // m/s^2
constexpr float kEndMargin = 80.0f;  // m
constexpr float kSlowBrake = 0.6f;
constexpr float kStopped = 0.1f;  // m/s
constexpr float kMaxBrakeTime = 20.0f;
constexpr float kMaxRunUpTime = 8.0f;  // s to reach the circle's speed in a straight line
// Up this far from the sky counts as over.
constexpr float kRolledUp = 0.3f;
// The strip the test lays when the scene has no straight: far below anything a scene builds.
constexpr float kStripTop = -500.0f;
const Vector3 kStripSize{140.0f, 4.0f, 3300.0f};
constexpr float kStripStartZ = -150.0f;

float Horizontal(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Rounds to two decimals, so 12.346 is written as 12.35. Infinity and NaN have no JSON form and
// become null, like a figure that was never reached.
void AppendNumber(std::string& out, float value, bool known) {
    if (!known || !std::isfinite(value)) {
        out += "null";
        return;
    }
    const float rounded = std::round(value * 100.0f) / 100.0f;
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    out.append(buffer, r.ptr);
}

void AppendString(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped, not escaped. The cast keeps bytes of 0x80 and up, which
        // a signed char would make negative and so lose.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    out += '"';
}
// m/s along the truck's heading, whatever kind of drive it has.
float ForwardSpeed(const VehicleDrive& drive) {
    const auto* body = drive.GetComponent<eng::Rigidbody>();
    return body ? Vector3::Dot(body->velocity(), drive.transform().forward()) : 0.0f;
}

}  // namespace

void DriveTest::Start() {
    if (trucks.empty())
        for (int i = 0; i < 6; ++i) trucks.push_back({"PlayerVehicles/Buggy" + std::to_string(i), ""});
    if (!straightStart) LayStrip();
    // Reached with no pad only when the scene gave a straight of its own; LayStrip sets both
    // places and replaces a pad the scene supplied.
    if (!circlePad) circlePad = straightStart;
    results_.clear();
    index_ = 0;
    Next(Phase::Idle);
}

void DriveTest::LayStrip() {
    eng::GameObject* strip = eng::GameObject::Create("DriveTestStrip");
    strip->SetLayer(eng::LayerMask::Ground);
    // The box is placed by its centre: -150 + 1650 = 1500, so it runs from z = -150 to z = 3150.
    // The straight starts at z = 0, which leaves 3150 m ahead of it.
    const float centreZ = kStripStartZ + 0.5f * kStripSize.z;
    strip->transform().SetPosition({0.0f, kStripTop - 0.5f * kStripSize.y, centreZ});
    strip->AddComponent<eng::BoxCollider>()->SetSize(kStripSize);
    eng::GameObject* start = eng::GameObject::Create("DriveTestStraight");
    start->transform().SetPosition({0.0f, kStripTop, 0.0f});
    eng::GameObject* pad = eng::GameObject::Create("DriveTestPad");
    pad->transform().SetPosition({-30.0f, kStripTop, -90.0f});
    // Kept so that OnDestroy can remove them; places that came from the scene are never listed
    // here.
    ownStrip_ = {strip, start, pad};
    straightStart = &start->transform();
    circlePad = &pad->transform();
    straightLength = kStripSize.z + kStripStartZ;
}

void DriveTest::OnDestroy() {
    if (eng::GameObject* t = truck_.get()) eng::Object::Destroy(t);
    for (const eng::Ref<eng::GameObject>& o : ownStrip_)
        if (eng::GameObject* g = o.get()) eng::Object::Destroy(g);
}

bool DriveTest::Spawn(const eng::Transform& at) {
    // The old truck goes first, even if the new one cannot be made, so after a false return the
    // caller must move on with EndTruck or the next index.
    if (eng::GameObject* old = truck_.get()) eng::Object::Destroy(old);
    const Truck& t = trucks[index_];
    const eng::GameObject* original = eng::Resources::Load(t.templateName);
    VehicleDrive* drive = original ? original->GetComponent<VehicleDrive>() : nullptr;
    if (!drive) {
        eng::Log::Warning("DriveTest: '" + t.templateName + "' is not a truck with a drive; skipped");
        return false;
    }
    eng::GameObject* copy = eng::Instantiate(*original, at.position() + Vector3{0.0f, 0.3f, 0.0f}, at.rotation());
    // Not the player's truck: the player's rules would give every truck the selected one's top speed.
    copy->SetTag("Untagged");
    truck_ = copy;
    drive_ = copy->GetComponent<VehicleDrive>();
    if (auto* car = dynamic_cast<CarDrive*>(drive_.get())) car->externallyControlled = true;
    if (auto* hinge = dynamic_cast<MonsterTruckController*>(drive_.get())) hinge->externallyControlled = true;
    drive_->canBeControlled = true;
    drive_->throttle = 0.0f;
    // Settle writes no inputs, so this brake holds the truck until full throttle begins. On the
    // pad, the first Circle step overwrites it.
    drive_->brake = 1.0f;
    drive_->steer = 0.0f;
    drive_->handbrake = 0.0f;
    return true;
}

void DriveTest::Next(Phase phase) {
    phase_ = phase;
    phaseTime_ = 0.0f;
}

void DriveTest::EndTruck() {
    if (eng::GameObject* t = truck_.get()) eng::Object::Destroy(t);
    truck_.Reset();
    drive_.Reset();
    ++index_;
    Next(Phase::Idle);
}

void DriveTest::HoldLine(VehicleDrive& drive) const {
    const eng::Transform& s = *straightStart;
    const eng::Transform& t = drive.transform();
    const float offset = Vector3::Dot(t.position() - s.position(), s.right());
    const float heading = Vector3::SignedAngle(s.forward(), t.forward(), s.up());
    const float speed = std::fabs(ForwardSpeed(drive));
    // Steers against both the sideways offset and the heading error, more gently with speed: 1 m
    // to the right, pointing straight at 15 m/s, gives -0.2 / 2 = -0.1. The clamp keeps a large
    // error from throwing the truck into a hard turn.
    drive.steer = std::clamp((-0.2f * offset - 0.06f * heading) / (1.0f + speed / 15.0f), -0.4f, 0.4f);
}

void DriveTest::Circle(VehicleDrive& drive, float dt) {
    // In m/s, positive when too slow. Throttle is full from 0.7 below the target and shut from 0.3
    // above it; the brake joins in only beyond 1 above, so the two never work together.
    const float error = circleSpeed / kKmh - ForwardSpeed(drive);
    drive.steer = phase_ == Phase::CircleRunUp ? 0.0f : 1.0f;
    drive.handbrake = 0.0f;
    if (error < -1.0f) {
        drive.throttle = 0.0f;
        drive.brake = std::clamp(-error * 0.15f, 0.0f, 0.6f);
    } else {
        drive.throttle = std::clamp(0.3f + error, 0.0f, 1.0f);
        drive.brake = 0.0f;
    }
    const Vector3 v = drive.GetComponent<eng::Rigidbody>()->velocity();
    const float heading = std::atan2(v.x, v.z);
    if (phase_ == Phase::CircleMeasure && phaseTime_ > 0.0f) {
        float turn = heading - lastHeading_;
        // The heading jumps by a full turn at +-pi. Going from 3.13 to -3.13 reads as -6.26, and
        // adding 2 pi gives the true 0.02.
        if (turn > eng::Mathf::PI) turn -= 2.0f * eng::Mathf::PI;
        if (turn < -eng::Mathf::PI) turn += 2.0f * eng::Mathf::PI;
        // Speed times turn rate is the sideways acceleration: 11 m/s turning 0.01 rad in a 0.02 s
        // step gives 5.5 m/s^2, about 0.56 g.
        lateralSum_ += Horizontal(v) * std::fabs(turn) / dt;
        speedSum_ += Horizontal(v) * kKmh;
        ++lateralSamples_;
    }
    // Stored in the earlier circle phases too, so the first measured step already has a heading to
    // compare with.
    lastHeading_ = heading;
    if (drive.transform().up().y < kRolledUp) results_.back().rolled = true;
}

void DriveTest::FixedUpdate() {
    if (phase_ == Phase::Done) return;
    const float dt = eng::Time::deltaTime();
    if (phase_ == Phase::Idle) {
        while (index_ < trucks.size()) {
            if (Spawn(*straightStart)) break;
            // A template that cannot be spawned gets no entry in the results.
            ++index_;
        }
        if (index_ >= trucks.size()) {
            // Done is set before the callback, so finished() is already true inside it.
            Next(Phase::Done);
            if (onFinished) onFinished(*this);
            return;
        }
        DriveTestResult r;
        r.name = trucks[index_].name.empty() ? trucks[index_].templateName : trucks[index_].name;
        results_.push_back(r);
        Next(Phase::Settle);
        return;
    }
    VehicleDrive* drive = drive_.get();
    if (!drive) {  // the truck went away mid-test
        // Figures reached so far stay in the result; the others keep their starting values.
        EndTruck();
        return;
    }
    DriveTestResult& r = results_.back();
    phaseTime_ += dt;
    const float kmh = ForwardSpeed(*drive) * kKmh;
    switch (phase_) {
        case Phase::Settle:
            if (phaseTime_ >= kSettleTime) {
                drive->brake = 0.0f;
                drive->throttle = 1.0f;
                lastSpeed_ = kmh;
                plateauFrom_ = kmh;
                plateauTime_ = 0.0f;
                Next(Phase::Throttle);
            }
            break;
        case Phase::Throttle: {
            drive->throttle = 1.0f;
            drive->brake = 0.0f;
            HoldLine(*drive);
            // Crossing times are interpolated inside the step.
            auto crossed = [&](float mark, float& at) {
                // Only the first crossing counts. For 60 km/h, going from 59.8 to 60.2 in a 0.02 s
                // step that ends at 3.00 s gives 2.98 + 0.02 * 0.2 / 0.4 = 2.99 s.
                if (at < 0.0f && kmh >= mark && lastSpeed_ < mark)
                    at = phaseTime_ - dt + dt * (mark - lastSpeed_) / std::max(kmh - lastSpeed_, 1e-4f);
            };
            crossed(60.0f, r.zeroTo60);
            crossed(100.0f, r.zeroTo100);
            r.topSpeed = std::max(r.topSpeed, kmh);
            lastSpeed_ = kmh;
            plateauTime_ += dt;
            bool flatOut = false;
            if (plateauTime_ >= kPlateauWindow) {
                flatOut = phaseTime_ > 2.0f * kPlateauWindow && kmh - plateauFrom_ < kPlateauGain;
                plateauFrom_ = kmh;
                plateauTime_ = 0.0f;
            }
            const float along = Vector3::Dot(drive->transform().position() - straightStart->position(),
                                             straightStart->forward());
            const float v = std::max(ForwardSpeed(*drive), 0.0f);
            // Stopping distance v^2 / 2a plus the margin: at 30 m/s, 900 / 8 + 80 = 192.5 m.
            const float reserve = v * v / (2.0f * kSlowDecel) + kEndMargin;
            // A truck that never made 100 km/h has no braking figure to take, so it goes straight
            // to the circle.
            if (flatOut || phaseTime_ >= maxThrottleTime || along > straightLength - reserve)
                Next(r.topSpeed >= 100.0f ? Phase::Slow : Phase::CircleRunUp);
            if (phase_ == Phase::CircleRunUp && !Spawn(*circlePad)) EndTruck();
            break;
        }
        case Phase::Slow:
            drive->throttle = 0.0f;
            drive->brake = kSlowBrake;
            HoldLine(*drive);
            if (kmh <= 100.0f) {
                brakeFrom_ = drive->transform().position();
                Next(Phase::Brake);
            }
            break;
        case Phase::Brake:
            drive->throttle = 0.0f;
            drive->brake = 1.0f;
            HoldLine(*drive);
            if (std::fabs(ForwardSpeed(*drive)) < kStopped || phaseTime_ > kMaxBrakeTime) {
                // Running out of time leaves the distance negative, which the report shows as
                // null.
                if (phaseTime_ <= kMaxBrakeTime) r.brake100To0 = Horizontal(drive->transform().position() - brakeFrom_);
                if (Spawn(*circlePad)) Next(Phase::CircleRunUp);
                else EndTruck();
            }
            break;
        case Phase::CircleRunUp:
            Circle(*drive, dt);
            // The time limit lets a truck too slow for the circle's speed still be measured;
            // circleSpeed in its result tells what it held.
            if (kmh >= circleSpeed || phaseTime_ > kMaxRunUpTime) Next(Phase::CircleSettle);
            break;
        case Phase::CircleSettle:
            Circle(*drive, dt);
            if (phaseTime_ >= circleSettleTime) {
                // Cleared after this step's Circle call, so the averages cover the measuring phase
                // alone.
                lateralSum_ = speedSum_ = 0.0f;
                lateralSamples_ = 0;
                Next(Phase::CircleMeasure);
            }
            break;
        case Phase::CircleMeasure:
            Circle(*drive, dt);
            if (phaseTime_ >= circleMeasureTime) {
                const float samples = static_cast<float>(std::max(lateralSamples_, 1));
                r.lateralG = lateralSum_ / samples / 9.81f;
                r.circleSpeed = speedSum_ / samples;
                EndTruck();
            }
            break;
        default:
            break;
    }
}

std::string DriveTest::ReportJson() const {
    std::string out = "{\"trucks\":[";
    for (size_t i = 0; i < results_.size(); ++i) {
        const DriveTestResult& r = results_[i];
        if (i) out += ',';
        out += "{\"name\":";
        AppendString(out, r.name);
        out += ",\"zeroTo60\":";
        AppendNumber(out, r.zeroTo60, r.zeroTo60 >= 0.0f);
        out += ",\"zeroTo100\":";
        AppendNumber(out, r.zeroTo100, r.zeroTo100 >= 0.0f);
        out += ",\"topSpeed\":";
        AppendNumber(out, r.topSpeed, true);
        out += ",\"brake100To0\":";
        AppendNumber(out, r.brake100To0, r.brake100To0 >= 0.0f);
        out += ",\"lateralG\":";
        AppendNumber(out, r.lateralG, true);
        out += ",\"rolled\":";
        out += r.rolled ? "true" : "false";
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace game
