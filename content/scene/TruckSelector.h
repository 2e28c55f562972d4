#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}

namespace content {

// The player's truck on a test site. Keys 1 to 6 swap it, where it stands, for catalogue truck 1 to 6
// (upright, at rest) and make that the profile's selected truck, so a driver can compare them on the
// same spot. H swaps it for the same truck on hinged wheels ("HingeVehicles/Buggy<index>") and back.
class TruckSelector : public eng::Behaviour {
public:
    static constexpr int kTrucks = 6;

    eng::Ref<eng::GameObject> truck;  // the truck being driven now
    int selected = -1;
    bool hinge = false;  // the hinge-joint versions are put down
    eng::Vector3 spawnPosition;  // where the first truck goes
    eng::Quaternion spawnRotation;
    // Told about every truck the selector puts down (the camera follows it).
    std::function<void(eng::GameObject&)> onSpawned;

    // Puts down catalogue truck `index` (0..5) in place of the current one, or at the spawn point
    // when there is none; out of range is logged and ignored.
    void Select(int index);
    void Update() override;

    // A copy of the truck's template ("PlayerVehicles/Buggy<index>", or the profile's own asset name
    // for it) at a pose, or null (logged) when it has none.
    static eng::GameObject* Spawn(int index, eng::Vector3 position, eng::Quaternion rotation);
    static eng::GameObject* SpawnHinge(int index, eng::Vector3 position, eng::Quaternion rotation);
};

}  // namespace content
