#pragma once
#include "content/trucks/TruckBuilder.h"

namespace eng {
class GameObject;
}

namespace content {

// Registers every vehicle template with the resource catalogue:
//   "PlayerVehicles/Buggy0" .. "Buggy5"   the catalogue's six trucks, tagged "Player"
//   "AIVehicles/Buggy0" .. "Buggy3"       opponents, tagged "Opponent", in rival colours
//   "SideVehicles/Pickup|Hauler|Wreck"    parked decoration, no physics
//   "GarageVehicles/Buggy0" .. "Buggy5"   the garage's display trucks ("Wheel Models", a collider)
//   "PlayerVehicles/Motorbike"            the dirt bike with its rider
//   "HingeVehicles/Buggy0" .. "Buggy5"    the six on hinged wheels, driven by the hinge truck
//                                         controller, tagged "Player"
struct TruckTemplates {
    static void Register();
    // A truck of catalogue style `index` built straight into the current scene.
    static eng::GameObject* BuildPlayer(int index);
    static eng::GameObject* BuildOpponent(int index);
    static eng::GameObject* BuildDisplay(int index);
    static eng::GameObject* BuildHinge(int index);
};

}  // namespace content
