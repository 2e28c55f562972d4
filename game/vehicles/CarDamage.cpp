/*
 * Turns the first contact of a collision into lost health. OnCollisionEnter filters out landings
 * and slow knocks, then passes the rest to TakeDamage, which checks the drive's flag and stops at
 * zero health.
 */
#include "game/vehicles/CarDamage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/VehicleDriveSettings.h"

namespace game {

namespace {
// A contact whose normal points this far up is the truck landing on something, not a knock.
constexpr float kLandingNormal = 0.7f;
}  // namespace

void CarDamage::Awake() { drive_ = GetComponentInParent<CarDrive>(); }

float CarDamage::TakeDamage(float amount) {
    const CarDrive* drive = drive_.get();
    // Written as a negated comparison so that NaN is refused too, along with zero and negative
    // amounts.
    if (!drive || !drive->damageEnabled || !(amount > 0.0f)) return 0.0f;
    const float taken = std::min(amount, health);
    health -= taken;
    lastDamage = taken;
    return taken;
}

void CarDamage::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.contactCount() == 0) return;
    const eng::ContactPoint contact = collision.GetContact(0);
    if (contact.normal.y > kLandingNormal) return;
    const float closing = eng::Vector3::Dot(collision.relativeVelocity, contact.normal);
    // Only speed along the contact normal counts, so a glancing scrape costs little. Closing at 9
    // m/s with the defaults leaves 4 over, which takes 10 health, or 20 under the override.
    const float over = closing - minImpactSpeed;
    if (over <= 0.0f) return;
    const float scale = VehicleDriveSettings::overrideBehaviour ? overrideMultiplier : 1.0f;
    TakeDamage(over * damagePerSpeed * scale);
}

}  // namespace game
