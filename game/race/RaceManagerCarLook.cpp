/*
 * Applies the saved profile to the player's vehicle: tyre and rim materials, decal colour, nitro
 * effect and the touch control scheme. SpawnRacers calls it right after creating the player's car.
 * The parts are found by object name or tag, and a part or asset that isn't found skips its own
 * step while the rest goes on. The parts found are kept in public fields of RaceManager for other
 * code to use.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/profile/SaveUserData.h"
#include "game/race/RaceManager.h"
#include "game/vehicles/VehicleDriveSettings.h"

namespace game {

namespace {

// Looks one level down only and returns the first exact name match, or null.
eng::GameObject* DirectChild(const eng::GameObject& parent, std::string_view name) {
    for (eng::Transform* child : parent.transform().children())
        if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
}

// The "mycar" part of this vehicle, else any in the scene (a truck built without the tag has none).
eng::GameObject* FindDecalPart(const eng::GameObject& vehicle) {
    // The vehicle itself is tested before its children, and the first match depth first wins.
    if (vehicle.CompareTag("mycar")) return const_cast<eng::GameObject*>(&vehicle);
    for (eng::Transform* child : vehicle.transform().children())
        if (eng::GameObject* found = FindDecalPart(child->gameObject())) return found;
    return nullptr;
}

template <class T>
const T* At(const std::vector<T>& list, int index) {
    // The result points into the list, so it is valid only until the list changes. A negative or
    // too large index gives null.
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// Dresses the player's truck in its saved look; every list index is checked, since a profile may
// name a rim, nitro or truck the catalogue no longer has.
void RaceManager::ConfigureCarManager(eng::GameObject& vehicle) {
    SaveUserData* profile = SaveUserData::instance;
    // Without a profile the vehicle keeps its template look, and the fields below keep their
    // earlier values.
    if (!profile) return;

    currentCar = &vehicle;
    nitroMount = nullptr;
    // The mount is sought under the vehicle's first child, so the order of the children in the
    // template matters.
    if (vehicle.transform().childCount() > 0)
        if (eng::GameObject* mount =
                DirectChild(vehicle.transform().GetChild(0)->gameObject(), "AfterBurner"))
            nitroMount = mount;
    // Paintable textures and paint parts come with the paint shop's part lists; without them the
    // truck keeps its built paint.

    const int car = profile->getSelectedCar();
    wheelHolder = DirectChild(vehicle, "Wheels");
    // Emptied first so that materials from an earlier vehicle can't carry over when a lookup
    // fails.
    matArray = {};
    if (const std::string* tyreName = At(profile->tyre, car))
        matArray[0] = eng::Resources::LoadAsset<eng::Material>(*tyreName);
    // Unlike the tyre, a rim index out of range is pulled to the nearest entry: with five rims, 7
    // becomes 4 and -1 becomes 0. The empty check keeps the clamp's upper bound from falling below
    // its lower one.
    if (!profile->rimMaterials.empty()) {
        const int rim =
            std::clamp(profile->getSelectedRim(), 0, static_cast<int>(profile->rimMaterials.size()) - 1);
        matArray[1] =
            eng::Resources::LoadAsset<eng::Material>(profile->rimMaterials[static_cast<size_t>(rim)]);
    }
    // Both materials are required; with just one, the wheels stay as built.
    if (wheelHolder && matArray[0] && matArray[1]) {
        const int wheels = std::min(4, wheelHolder->transform().childCount());
        for (int i = 0; i < wheels; ++i) {
            eng::GameObject& wheel = wheelHolder->transform().GetChild(i)->gameObject();
            // Slot 0 takes the tyre, slots 1 and 2 both take the rim.
            if (auto* renderer = wheel.GetComponentInChildren<eng::MeshRenderer>(true))
                renderer->SetSharedMaterials({matArray[0], matArray[1], matArray[1]});
        }
    }

    eng::GameObject* decal = FindDecalPart(vehicle);
    if (!decal) decal = eng::GameObject::FindWithTag("mycar");
    if (decal)
        if (auto* renderer = decal->GetComponent<eng::MeshRenderer>())
            if (renderer->sharedMaterials().size() >= 2) {
                const auto& own = renderer->materials();
                if (own[1]) own[1]->SetColor("_Color", profile->getDecalColorInColor(car));
            }

    nitroEffect = nullptr;
    const int nos = profile->getSelectedNos();
    const std::string* nosName = At(profile->nosParticles, nos);
    // Both a valid nitro choice and a mount are needed; otherwise nitroEffect stays null.
    if (nosName && nitroMount)
        if (eng::GameObject* effectTemplate = eng::Resources::Load(*nosName)) {
            eng::GameObject* effect = eng::Instantiate(*effectTemplate, &nitroMount->transform());
            effect->transform().SetLocalPositionAndRotation(eng::Vector3::zero(),
                                                            eng::Quaternion::identity());
            nitroEffect = effect;
            const SaveUserData::HSV hsv = profile->getNosColor(nos);
            eng::Color colour = eng::Color::HSVToRGB(hsv.h, hsv.s, hsv.v, true);
            // The saved colour holds only hue, saturation and value, so full opacity is set here.
            colour.a = 1.0f;
            std::vector<eng::ParticleSystem*> systems;
            effect->GetComponentsInChildren(systems, true);
            for (eng::ParticleSystem* system : systems) {
                system->startColor = colour;
                // Stopped right after colouring, so the effect isn't left running on the grid.
                system->Stop();
            }
        }

    switch (profile->getControlsSetting()) {
        case 0:
            VehicleDriveSettings::mobileControllerType =
                VehicleDriveSettings::MobileControllerType::TouchScreen;
            break;
        case 1:
            VehicleDriveSettings::mobileControllerType =
                VehicleDriveSettings::MobileControllerType::SteeringWheel;
            break;
        // Any other stored value leaves the current controller type unchanged.
        default:
            break;
    }
}

}  // namespace game
