/*
 * Drives an opponent towards the target point held by its Statistics. Update casts the sensor rays
 * and watches for jams; FixedUpdate reads the speed, works out throttle and steering in NavigateAI
 * and hands them to the vehicle through FeedInput. Overtaking, reversing and nitro run as routines
 * over several frames; the first two reach the driving code only through shared members such as
 * aiState, avoidOffset and reverse. Collision and trigger callbacks add what the rays cannot tell:
 * contacts, brake zones and nitro triggers.
 */
#include "game/ai/OpponentControl.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/Brakezone.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/VehicleDrive.h"

namespace game {

using eng::Mathf;
using eng::Vector3;

namespace {

constexpr float kRad2Deg = 57.29577951308232f;
// In the vehicles' speed unit; negated, it is also the limit for still rolling backwards.
constexpr float kStuckSpeed = 3.0f;
constexpr float kStuckBeforeReverse = 3.0f;
constexpr float kReverseSeconds = 3.0f;
constexpr float kNitroSeconds = 5.0f;
constexpr float kRespawnIgnoreCollision = 0.1f;
// A contact whose push points this far against the heading is something in front.
constexpr float kPressedAheadCos = 0.5f;
// Metres of route to gain, and the seconds allowed to gain them, before a racer counts as lost.
constexpr float kProgressStep = 30.0f;
constexpr float kNoProgressRespawn = 15.0f;

// Forward turned about the vehicle's up axis by an angle whose sine and cosine are given; positive
// turns to the right.
Vector3 Turned(const eng::Transform& t, float cosine, float sine) {
    return t.forward() * cosine + t.right() * sine;
}

}  // namespace

void OpponentControl::Awake() {
    stats = GetComponent<Statistics>();
    drive = GetComponent<VehicleDrive>();
    carDrive_ = GetComponent<CarDrive>();
    lightDrive_ = GetComponent<LightDrive>();
    bike_ = GetComponent<Motorbike_Controller>();
    body_ = GetComponent<eng::Rigidbody>();
    tracker_ = GetComponent<ProgressTracker>();
    if (CarDrive* car = carDrive_.get()) car->externallyControlled = true;
    ignoredLayer_ = eng::LayerMask::NameToLayer("IgnoreCollision");
    // Second coordinate of the noise lookups, so that opponents sharing one clock still wander
    // differently.
    randomValue = eng::Random::value() * 100.0f;
}

void OpponentControl::Start() {
    SetDifficulty(difficulty);
    RandomizeAIBehaviour();
}

// Custom leaves the tuning fields as they were set. The other levels draw their ranges anew on
// each call, so two opponents of one level still differ.
void OpponentControl::SetDifficulty(AiDifficulty level) {
    difficulty = level;
    switch (level) {
        case AiDifficulty::Custom:
            return;
        case AiDifficulty::Easy:
            accelerationSensitivity = 0.5f;
            brakeSensitivity = 0.5f;
            accelerationWander = eng::Random::Range(0.5f, 0.75f);
            nitroProbability = eng::Random::Range(0.0f, 0.25f);
            return;
        case AiDifficulty::Meduim:
            accelerationSensitivity = 0.8f;
            brakeSensitivity = 0.8f;
            accelerationWander = eng::Random::Range(0.1f, 0.25f);
            nitroProbability = eng::Random::Range(0.25f, 0.75f);
            return;
        case AiDifficulty::Hard:
            accelerationSensitivity = 1.0f;
            brakeSensitivity = 1.0f;
            // With no wander the noise factor in NavigateAI is exactly 1, so the throttle is never
            // eased off at random.
            accelerationWander = 0.0f;
            nitroProbability = eng::Random::Range(0.5f, 1.0f);
            return;
    }
}

void OpponentControl::RandomizeAIBehaviour() {
    if (!randomBehaviour) return;
    wanderRate = eng::Random::Range(0.01f, 0.25f);
    accelerationFluctationRate = eng::Random::Range(0.1f, 1.0f);
}

void OpponentControl::Update() {
    // The order matters: CheckIfStuck reads the somethingFront flag that Sensors has just set.
    Sensors();
    CheckIfStuck();
}

void OpponentControl::FixedUpdate() {
    if (!stats) return;
    const VehicleDrive* d = drive.get();
    const Motorbike_Controller* bike = bike_.get();
    // A VehicleDrive takes precedence over a bike controller; with neither, both speeds are zero.
    currentSpeed = d ? d->speed() : (bike ? bike->currentSpeed : 0.0f);
    const float ownTop = d ? d->topSpeed() : (bike ? bike->topSpeed : 0.0f);
    // A knocked-out racer is held to brakeSpeed just as one inside a brake zone is.
    topSpeed = brakezone || stats->knockedOut ? brakeSpeed : ownTop;
    NavigateAI();
}

float OpponentControl::Elapsed() const {
    // A supplied clock replaces game time for the noise only; the stuck, overtake and reverse
    // timers add up frame times.
    return now ? now() : eng::Time::time();
}

void OpponentControl::NavigateAI() {
    VehicleDrive* d = drive.get();
    if (d && !d->canBeControlled) return;
    Statistics* s = stats.get();
    target = s ? s->target.get() : nullptr;
    eng::GameObject* point = target.get();
    if (!point) return;
    const eng::Transform& self = transform();
    const eng::Transform& aim = point->transform();

    aproachingAngle = Vector3::Angle(self.forward(), aim.forward());
    // A vehicle without a body has no spin to read.
    const eng::Rigidbody* body = body_.get();
    spinningAngle = (body ? body->angularVelocity().magnitude() : 0.0f) * cautionAmount;
    // The larger of the spin and the heading difference sets the caution, from 0 to 1. With a
    // cautionAngle of 50 and a difference of 25 it is 0.5; a top speed of 100 and a cautionSpeed
    // of 0.4 then give a required speed of 70. A zero cautionAngle turns caution off and avoids
    // the division.
    cautionRequired = cautionAngle == 0.0f
                          ? 0.0f
                          : Mathf::Clamp01(Mathf::Max(spinningAngle, aproachingAngle) / cautionAngle);
    requiredSpeed = topSpeed + cautionRequired * (topSpeed * cautionSpeed - topSpeed);

    const float t = Elapsed();
    // Sideways shift of the aim point, positive to its right. The noise, nominally 0 to 1, is
    // stretched to run from minus to plus maxWanderDistance; an overtake uses its fixed offset
    // instead.
    const float offset =
        aiState == AiState::Overtaking
            ? avoidOffset
            : maxWanderDistance * (2.0f * Mathf::PerlinNoise(t * wanderRate, randomValue) - 1.0f);
    offsetTargetPos = aim.position() + aim.right() * offset;

    throttleSensitvity = requiredSpeed < currentSpeed ? brakeSensitivity : accelerationSensitivity;
    throttle = Mathf::Clamp((requiredSpeed - currentSpeed) * throttleSensitvity, -1.0f, 1.0f);
    // An accelerationWander of 0.25 scales the throttle by a factor between 0.75 and 1, and
    // braking is scaled along with it.
    throttle *= (1.0f - accelerationWander) +
                Mathf::PerlinNoise(t * accelerationFluctationRate, randomValue) * accelerationWander;

    steerVector = self.InverseTransformPoint(offsetTargetPos);
    // Angle to the aim point in the vehicle's own space, positive to the right: 10 across and 10
    // ahead is 45 degrees, which a steerSensitivity of 0.01 turns into 0.45.
    targetAngle = Mathf::Atan2(steerVector.x, steerVector.z) * kRad2Deg;
    newSteer = Mathf::Clamp(targetAngle * steerSensitivity, -1.0f, 1.0f);
    // Rolling backwards, the same wheel angle swings the nose the other way.
    if (currentSpeed < 0.0f) newSteer = -newSteer;
    // One signed value is passed as both motor and brake, and FeedInput splits it by sign: -0.8
    // becomes motor 0 and brake 0.8.
    FeedInput(throttle, throttle, newSteer);
}

void OpponentControl::FeedInput(float motor, float brake, float steer) {
    // Backing out is asked for as full brake with no motor, whatever NavigateAI worked out.
    if (reverse) {
        motor = 0.0f;
        brake = 1.0f;
        steer = -steer;
    } else {
        motor = Mathf::Clamp(motor, 0.0f, 1.0f);
        brake = Mathf::Clamp(-brake, 0.0f, 1.0f);
    }
    // Sensors sets avoidanceSteer to half the sensitivity, so doubling it adds the full
    // avoidanceSensitivity on top of the path steering.
    const float sent = steer + 2.0f * avoidanceSteer;
    if (VehicleDrive* d = drive.get()) {
        d->throttle = motor;
        d->brake = brake;
        d->steer = sent;
        d->handbrake = 0.0f;
    }
    if (Motorbike_Controller* bike = bike_.get()) {  // a bike has no handbrake
        bike->motorInput = motor;
        bike->brakeInput = brake;
        bike->steerInput = sent;
    }
}

bool OpponentControl::IsRacer(const eng::GameObject& go) {
    // A ray or contact may report a child part of a vehicle, so the Statistics is looked for on
    // the root.
    return go.transform().root().gameObject().GetComponent<Statistics>() != nullptr;
}

OpponentControl::RayHit OpponentControl::Cast(const Vector3& origin, const Vector3& direction,
                                              float length) const {
    RayHit out;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(origin, direction, hit, length, eng::Physics::DefaultRaycastLayers,
                               eng::QueryTriggerInteraction::Ignore))
        return out;
    const eng::Collider* collider = hit.collider.get();
    if (!collider) return out;
    out.hit = true;
    out.object = &collider->gameObject();
    // An object on the ignored layer still counts as a hit but not as a racer, so it can raise the
    // something flags without causing a swerve or an overtake.
    out.ignored = out.object->layer() == ignoredLayer_;
    out.racer = !out.ignored && IsRacer(*out.object);
    return out;
}

void OpponentControl::Sensors() {
    // Cleared on each call, so a swerve lasts only while a ray still finds a racer.
    avoidanceSteer = 0.0f;
    somethingFront = somethingLeft = somethingRight = false;
    const eng::Transform& self = transform();
    const Vector3 origin = self.position() + self.up() * sensorHeight;
    const Vector3 forward = self.forward();
    const Vector3 side = self.right() * forwardLateralDistance;
    constexpr float kCos30 = 0.8660254f, kSin30 = 0.5f;

    const RayHit centre = Cast(origin, forward, forwardDistance);
    if (centre.hit) {
        somethingFront = true;
        // Only the centre ray starts an overtake; the two parallel rays beside it just report an
        // obstacle. During an overtake the target is still switched to whichever racer is now
        // ahead.
        if (centre.racer) {
            overtakeTarget = centre.object->transform().root().gameObject();
            if (aiState != AiState::Overtaking) StartRoutine(AttemptOvertake());
        }
    }
    if (Cast(origin + side, forward, forwardDistance).hit) somethingFront = true;
    if (Cast(origin - side, forward, forwardDistance).hit) somethingFront = true;

    // The checks below overwrite one another instead of adding up. Side rays therefore outrank the
    // 30 degree ones, and with racers on both sides the left one decides and the vehicle steers
    // right.
    const float away = 0.5f * avoidanceSensitivity;
    const RayHit rightAngled = Cast(origin, Turned(self, kCos30, kSin30), angleDistance);
    if (rightAngled.hit) somethingRight = true;
    if (rightAngled.racer) avoidanceSteer = -away;
    const RayHit leftAngled = Cast(origin, Turned(self, kCos30, -kSin30), angleDistance);
    if (leftAngled.hit) somethingLeft = true;
    if (leftAngled.racer) avoidanceSteer = away;
    const RayHit rightSide = Cast(origin, self.right(), sidewayDistance);
    if (rightSide.hit) somethingRight = true;
    if (rightSide.racer) avoidanceSteer = -away;
    const RayHit leftSide = Cast(origin, -self.right(), sidewayDistance);
    if (leftSide.hit) somethingLeft = true;
    if (leftSide.racer) avoidanceSteer = away;
}

void OpponentControl::CheckIfStuck() {
    const RaceManager* manager = RaceManager::instance;
    if (!manager || !manager->raceStarted) return;
    const Statistics* s = stats.get();
    if (s && (s->finishedRace || s->knockedOut)) return;
    // Something low pressed against the nose is a jam too, even where the rays pass over it.
    const bool blocked = somethingFront || pressedAhead_;
    // Used up once per check; OnCollisionStay has to raise it again while the contact lasts.
    pressedAhead_ = false;
    // Negative speeds pass this test too, so the timer keeps running during a reverse. With a
    // respawnTime of 10, a jam starts reversing at 3 seconds, stops at about 6, and leads to a
    // respawn at 10 unless the speed has risen above 3 in between.
    if (currentSpeed <= kStuckSpeed) {
        stuckTimer += eng::Time::deltaTime();
        // Still rolling back from the last reverse, the truck is not jammed again yet.
        if (stuckTimer >= kStuckBeforeReverse && !reverse && blocked && currentSpeed >= -kStuckSpeed)
            StartRoutine(Reverse());
    } else {
        stuckTimer = 0.0f;
    }
    if (stuckTimer >= respawnTime) {
        RespawnRacer();
        return;
    }
    // Moving but getting nowhere (over a barrier, lost in the scrub, circling on its side): put
    // back once the route has not been gained on for a while.
    if (const ProgressTracker* tracker = tracker_.get()) {
        // The first reading only sets the baseline. From a best of 100, the clock restarts once
        // the distance passes 130, and that distance becomes the new best.
        if (!progressSeen_ || tracker->progressDistance > bestProgress_ + kProgressStep) {
            bestProgress_ = tracker->progressDistance;
            progressSeen_ = true;
            sinceProgress_ = 0.0f;
        } else if ((sinceProgress_ += eng::Time::deltaTime()) >= kNoProgressRespawn) {
            RespawnRacer();
        }
    }
}

void OpponentControl::StartOvertake(eng::GameObject& other) {
    overtakeTarget = &other;
    // If an overtake is already running, it just picks up the new target; a second routine would
    // count the same timer twice.
    if (aiState != AiState::Overtaking) StartRoutine(AttemptOvertake());
}

eng::Routine OpponentControl::AttemptOvertake() {
    aiState = AiState::Overtaking;
    overtakeNow = true;
    while (overtakeNow) {
        overtakeCounter += eng::Time::deltaTime();
        // Fetched again each frame, because the other racer may be gone since the last one.
        eng::GameObject* other = overtakeTarget.get();
        // Nobody left to pass: the overtake is over.
        if (!other || overtakeCounter > maxOvertakeTime) {
            EndOvertake();
            break;
        }
        const eng::Transform& self = transform();
        const Vector3 local = self.InverseTransformPoint(other->transform().position());
        // Passes on the side away from the other racer: one at 2 right and 10 ahead gives a
        // negative offset, to the left. One dead ahead is also passed on the left.
        avoidOffset = Mathf::Atan2(local.x, local.z) >= 0.0f ? -overtakeStrength : overtakeStrength;
        const Vector3 toOther = other->transform().position() - self.position();
        const float distance = toOther.magnitude();
        // Done once the other racer is behind and more than 5 away, or more than 20 away in any
        // direction.
        if (Vector3::Angle(self.forward(), toOther) > 90.0f && distance > 5.0f) EndOvertake();
        if (distance > 20.0f) EndOvertake();
        if (!overtakeNow) break;
        co_await eng::NextFrame{};
    }
}

// Clearing overtakeNow is what ends the routine's loop. avoidOffset can stay as it is, since
// NavigateAI reads it only while overtaking.
void OpponentControl::EndOvertake() {
    overtakeNow = false;
    aiState = AiState::FollowingPath;
    overtakeCounter = 0.0f;
}

eng::Routine OpponentControl::Reverse() {
    // Doubles as the guard in CheckIfStuck against starting a second reverse.
    reverse = true;
    while (reverseTimer < kReverseSeconds) {
        reverseTimer += eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
    reverse = false;
    reverseTimer = 0.0f;
}

eng::Routine OpponentControl::UseNitro(float seconds) {
    if (!enabled()) co_return;
    if (const Statistics* s = stats.get(); s && s->knockedOut) co_return;
    if (LightDrive* light = lightDrive_.get()) {
        // Nitro already burning is not extended; the new request simply ends.
        if (light->usingNitro) co_return;
        if (!somethingFront) light->usingNitro = true;
        co_await eng::WaitForSeconds{seconds};
        // The drive may have gone during the wait, so it is fetched anew.
        if (LightDrive* still = lightDrive_.get()) still->usingNitro = false;
    }
    if (Motorbike_Controller* bike = bike_.get()) {
        if (bike->usingNitro) co_return;
        bike->usingNitro = true;
        co_await eng::WaitForSeconds{seconds};
        if (Motorbike_Controller* still = bike_.get()) still->usingNitro = false;
    }
}

void OpponentControl::RespawnRacer() {
    // Cleared before the checks below, so that without a manager or Statistics the waits start
    // over. Dropping progressSeen_ makes the next reading a new baseline, even if the racer is put
    // back further behind.
    stuckTimer = 0.0f;
    progressSeen_ = false;
    sinceProgress_ = 0.0f;
    RaceManager* manager = RaceManager::instance;
    Statistics* s = stats.get();
    if (!manager || !s) return;
    manager->RespawnRacer(gameObject(), s->lastPassedNode.get(), kRespawnIgnoreCollision);
}

float OpponentControl::PositionDifference(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(a, b);
}

void OpponentControl::OnCollisionEnter(const eng::Collision& collision) {
    const eng::GameObject* hit = collision.gameObject.get();
    if (!hit) return;
    eng::GameObject& other = hit->transform().root().gameObject();
    // Contacts with the racer's own parts and with anything that has no Statistics are ignored.
    if (&other == &gameObject() || !other.GetComponent<Statistics>()) return;
    const Vector3 toOther = other.transform().position() - transform().position();
    // Only a racer in the front half starts an overtake, so being bumped from behind does not.
    // Coinciding positions have no direction and count as in front.
    if (toOther.sqrMagnitude() == 0.0f || Vector3::Angle(transform().forward(), toOther) < 90.0f)
        StartOvertake(other);
}

void OpponentControl::OnCollisionStay(const eng::Collision& collision) {
    const eng::GameObject* hit = collision.gameObject.get();
    // Racers are left to the overtaking logic; only other objects count as a jam.
    if (!hit || hit->transform().root().gameObject().GetComponent<Statistics>()) return;
    const Vector3 forward = transform().forward();
    for (const eng::ContactPoint& c : collision.contacts())
        if (Vector3::Dot(c.normal, forward) < -kPressedAheadCos) pressedAhead_ = true;
}

void OpponentControl::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("NitroTrigger")) return;
    // One draw per entry: a nitroProbability of 0.25 fires on about a quarter of the triggers.
    if (eng::Random::value() <= nitroProbability) StartRoutine(UseNitro(kNitroSeconds));
}

void OpponentControl::OnTriggerStay(eng::Collider& other) {
    if (const Brakezone* zone = other.GetComponent<Brakezone>()) {
        // Set again for as long as the vehicle is inside, so when zones overlap, leaving one
        // clears the flag only until the other reports again.
        brakezone = true;
        brakeSpeed = zone->targetSpeed;
    }
}

void OpponentControl::OnTriggerExit(eng::Collider& other) {
    // brakeSpeed keeps the last zone's value, which still applies to a racer knocked out later.
    if (other.GetComponent<Brakezone>()) brakezone = false;
}

}  // namespace game
