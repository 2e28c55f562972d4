/*
 * Lets a driver change trucks from the keyboard. Update turns a key press into an index, and
 * Select works out the pose, gives up the old truck, makes the new one and only then records the
 * choice in the selector and the profile and calls onSpawned. The hinge flag decides which of the
 * two template families Select draws from.
 */
#include "content/scene/TruckSelector.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "game/profile/SaveUserData.h"
#include "game/vehicles/VehicleDrive.h"

namespace content {

using eng::KeyCode;
using eng::Quaternion;
using eng::Vector3;

namespace {
// Lifted clear of the ground it stood on, so the new wheels never start inside it.
constexpr float kSwapLift = 0.4f;

// A non-empty name in the profile wins; otherwise the name is built from the index, so 2 gives
// "PlayerVehicles/Buggy2". The index must not be negative, as it is cast to an unsigned type.
std::string TemplateOf(int index) {
    const game::SaveUserData* profile = game::SaveUserData::instance;
    if (profile && index < static_cast<int>(profile->carPrefabs.size()) &&
        !profile->carPrefabs[static_cast<size_t>(index)].empty())
        return profile->carPrefabs[static_cast<size_t>(index)];
    return "PlayerVehicles/Buggy" + std::to_string(index);
}
}  // namespace

eng::GameObject* TruckSelector::Spawn(int index, Vector3 position, Quaternion rotation) {
    eng::GameObject* original = eng::Resources::Load(TemplateOf(index));
    if (!original) return nullptr;
    return eng::Instantiate(*original, position, rotation);
}

void TruckSelector::Select(int index) {
    if (index < 0 || index >= kTrucks) {
        // Counted from one, as on the keys: index 6 is reported as truck 7.
        eng::Log::Warning("There is no truck " + std::to_string(index + 1) + " to drive");
        return;
    }
    Vector3 position = spawnPosition;
    Quaternion rotation = spawnRotation;
    if (eng::GameObject* old = truck.get()) {
        // Keep the heading only: a truck on its roof comes back on its wheels.
        Vector3 f = old->transform().forward();
        Vector3 level{f.x, 0.0f, f.z};
        position = old->transform().position() + Vector3::up() * kSwapLift;
        // A truck standing on its nose or tail has almost no level part in its forward vector, so
        // there is no heading to keep and the spawn rotation is used.
        rotation = level.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(level) : spawnRotation;
        eng::Object::Destroy(old);
    }
    eng::GameObject* fresh = hinge ? SpawnHinge(index, position, rotation) : Spawn(index, position, rotation);
    truck = fresh;
    // Without a new truck, selected, the profile and onSpawned are left alone.
    if (!fresh) return;
    selected = index;
    // Nothing starts a race here: the truck is the driver's from the moment it stands.
    if (auto* drive = fresh->GetComponent<game::VehicleDrive>()) drive->canBeControlled = true;
    if (game::SaveUserData* profile = game::SaveUserData::instance) profile->setSelectedCar(index);
    if (onSpawned) onSpawned(*fresh);
}

eng::GameObject* TruckSelector::SpawnHinge(int index, Vector3 position, Quaternion rotation) {
    eng::GameObject* original = eng::Resources::Load("HingeVehicles/Buggy" + std::to_string(index));
    if (!original) return nullptr;
    return eng::Instantiate(*original, position, rotation);
}

void TruckSelector::Update() {
    if (eng::Input::GetKeyDown(KeyCode::H) && selected >= 0) {
        hinge = !hinge;
        // The same index again, now with the flag flipped, puts the other version in the same
        // place.
        Select(selected);
        return;
    }
    static constexpr KeyCode kKeys[kTrucks] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                               KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6};
    static constexpr KeyCode kPad[kTrucks] = {KeyCode::Keypad1, KeyCode::Keypad2, KeyCode::Keypad3,
                                              KeyCode::Keypad4, KeyCode::Keypad5, KeyCode::Keypad6};
    for (int i = 0; i < kTrucks; ++i)
        if (eng::Input::GetKeyDown(kKeys[i]) || eng::Input::GetKeyDown(kPad[i])) {
            // One swap per update: with two keys pressed together the lower number wins.
            Select(i);
            return;
        }
}

}  // namespace content
