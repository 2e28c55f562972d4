#pragma once
#include <memory>
#include <string>

#include "content/trucks/MotorbikeModel.h"

namespace eng {
class GameObject;
class Material;
}  // namespace eng

namespace content {

// Builds a dirt bike with its rider:
//   root (Rigidbody)
//     Chassis                    the leaning body: frame, tank, seat, brake light, nitro group
//       BrakeLights, Nitro, LeftPeg, RightPeg, DriverLookTarget
//       Rider/Hips/...           the rider's bones, each with its limb
//       Handlebars               forks and bars, steered; LeftHandTarget, RightHandTarget on it
//     FrontWheel, RearWheel      visible wheels (tyre, rim, rim)
//     WheelColliders/Front, Rear physics wheels
//     SeatPosition, CenterOfMass, EngineSound
struct MotorbikeBuilder {
    static eng::GameObject* Build(const MotorbikeModel& model, const std::string& name,
                                  std::shared_ptr<eng::Material> paint, bool physics = true);
};

}  // namespace content
