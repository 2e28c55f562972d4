#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/trucks/TruckModel.h"

namespace eng {
class AudioSource;
class GameObject;
class Transform;
class Material;
}  // namespace eng

namespace content {

// How a truck object is put together from its model.
struct TruckOptions {
    std::string name = "Truck";
    std::string tag = "Untagged";
    bool physics = true;                    // a rigid body, colliders and four wheel colliders
    std::string wheelHolder = "Wheels";     // the garage's display trucks call it "Wheel Models"
    std::shared_ptr<eng::Material> paint, decal, tyre, rim;
    float mass = 1800.0f;
};

// Builds a monster truck object with the parts and named mounts the game looks for:
//   root (Rigidbody,            the truck; with physics also its CarDrive (wheels and lamps
//         CarDrive, CarDamage)  wired) and the drive's collision damage
//     Body (BoxCollider)        child 0: the chassis block
//       BodyMesh ("mycar")      paint + decal materials, the cab's collider
//       Chassis                 frame, bumpers, roll bar, exhaust, suspension
//       BrakeLights             VehicleLight (brake), lit while braking
//       ReverseLights           VehicleLight (reverse), lit in reverse
//       AfterBurner             the nitro mount at the exhaust
//     Wheels                    child 1: four wheels, each with its renderer as first child
//                               (tyre, rim, rim)
//     WheelColliders            Wheel1t .. Wheel4t: front left, front right, rear left, rear right
//     ProbPosition              the roof-prop mount
//     CenterOfMass, CameraPositions (Chase, Hood, Bumper), EngineSound
struct TruckBuilder {
    static eng::GameObject* Build(const TruckModel& model, const TruckOptions& options);
    // The attach height of a wheel collider above its wheel's centre at rest.
    static float WheelAttachOffset();
    // What makes a physics wheel feel the ground: its surface effects and a quiet looping skid
    // source, as every truck's and the motorbike's wheels carry them.
    static void AddWheelEffects(eng::GameObject& wheel);
    // The looping engine note under the truck's root, as the drives pitch it.
    static eng::AudioSource* AddEngineSound(eng::Transform& root, bool playOnAwake);
    static constexpr float kSuspensionDistance = 0.5f;
    static constexpr float kSuspensionTarget = 0.5f;
};

}  // namespace content
