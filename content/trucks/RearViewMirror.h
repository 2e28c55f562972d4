#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace content {

struct TruckModel;

// The cab's rear-view mirror: a dark housing and a glass angled so the driver's eye sees straight
// back down the truck. It only reflects while the camera sits in the cab.
struct RearViewMirror {
    static eng::GameObject* Build(const TruckModel& model, eng::Transform* body);
};

}  // namespace content
