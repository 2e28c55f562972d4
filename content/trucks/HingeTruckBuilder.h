#pragma once
#include <string>

#include "content/trucks/TruckBuilder.h"

namespace content {

// How a hinge-joint truck drives: the wheel motors' speed setting and pull, the knuckles' spring.
struct HingeTruckTuning {
    float topSpeed = 90.0f;         // km/h the wheel motors turn the wheels at on the ground
    float wheelTorque = 3200.0f;    // N m of each driven wheel's motor
    float downForce = 6000.0f;      // N, pressing the truck down
    float maxTurnAngle = 28.0f;     // degrees of full lock
    float wheelGrip = 1.1f;         // the tyres' friction
    float wheelMass = 70.0f;
    float knuckleMass = 25.0f;
    float steerSpring = 60000.0f;   // N m per radian
    float steerDamper = 2500.0f;
    float cornering = 1.3f;         // full lock at speed aims at this x grip x g; the tyres scrub a third off
};

// Builds a monster truck on hinged wheels from its model, with the same drawn parts and mounts as a
// wheel-collider truck (TruckBuilder), for the hinge-joint truck controller:
//   root (Rigidbody, MonsterTruckController, NOS, BrakeLightEmit)
//     Body                     the chassis's colliders (kept clear of the wheels), BodyMesh
//                              ("mycar"), Chassis, BrakeLights, AfterBurner
//     Knuckles
//       KnuckleFL .. KnuckleRR  Rigidbody + a spring hinge about the truck's up axis on the chassis
//         WheelFL .. WheelRR    Rigidbody, SphereCollider, a motor hinge about the axle on the
//                              knuckle; its first child draws the wheel
//     CenterOfMass, CameraPositions (Chase, Hood, Bumper), EngineSound
// The root's origin is on the ground under the middle of the truck, as for TruckModel.
struct HingeTruckBuilder {
    static eng::GameObject* Build(const TruckModel& model, const TruckOptions& options,
                                  const HingeTruckTuning& tuning);
    // The wheel motors' speed setting (MonsterTruckController::SpeedKMH) that turns wheels of
    // this radius at topSpeed km/h.
    static int SpeedSettingFor(float topSpeedKmh, float wheelRadius);
};

}  // namespace content
