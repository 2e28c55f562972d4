/*
 * Hides the loose show wheels three seconds after the routine starts. A walk from the roots of the
 * active scene gathers the matching objects first, and they are switched off only when the walk is
 * done, so the hierarchy keeps its state while it is being read.
 */
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/VehicleDrive.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 4> kLooseWheels = {"Wheel1t", "Wheel2t", "Wheel3t", "Wheel4t"};

bool IsLooseWheelName(std::string_view name) {
    for (std::string_view wheel : kLooseWheels)
        if (name == wheel) return true;
    return false;
}

// Our trucks name their own wheel colliders like the loose show wheels: never touch a vehicle's.
bool PartOfVehicle(const eng::GameObject& go) {
    // The climb starts at the object itself and goes up to its root, so a wheel nested several
    // levels below the truck's body is still recognised as the truck's.
    for (const eng::Transform* t = &go.transform(); t; t = t->parent()) {
        const eng::GameObject& at = t->gameObject();
        if (at.GetComponent<VehicleDrive>() || at.GetComponent<Statistics>() ||
            at.GetComponent<eng::Rigidbody>())
            return true;
    }
    return false;
}

void CollectLooseWheels(eng::GameObject& go, std::vector<eng::GameObject*>& out) {
    // Nothing below an inactive object is active in the scene, so the whole branch can be skipped.
    if (!go.activeInHierarchy()) return;
    if (IsLooseWheelName(go.name()) && !PartOfVehicle(go)) {
        out.push_back(&go);
        // Switching off this object hides its children with it, so there is no need to descend
        // further.
        return;
    }
    for (eng::Transform* child : go.transform().children()) CollectLooseWheels(child->gameObject(), out);
}

}  // namespace

eng::Routine RaceManager::WheelsOff() {
    co_await eng::WaitForSeconds{3.0f};
    std::vector<eng::GameObject*> wheels;
    for (eng::GameObject* root : eng::SceneManager::GetActiveScene().GetRootGameObjects())
        CollectLooseWheels(*root, wheels);
    for (eng::GameObject* wheel : wheels) wheel->SetActive(false);
}

}  // namespace game
