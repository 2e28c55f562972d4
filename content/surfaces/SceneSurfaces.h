#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace content {

// A driving scene's ground table and its skid-mark mesh. Each terrain layer and each surface's
// friction material gets its particles, sound and marks:
//   Tarmac (asphalt, concrete)  on road   rubber smoke, squeal, marks
//   Packed Dirt                 dust, crunch, marks
//   Sand                        pale dust, hiss, ruts
//   Mud                         clods, squelch, ruts
//   Gravel                      grey stone chips, crunch, ruts
//   Scrub (the grass layer)     torn scrub, swish, no marks; drifting there pays nothing
// A road or ramp built with a surface's friction material is the track, so it counts as on road
// whatever it is made of; the same ground beside the road (the terrain's layers) counts as off road,
// where a fast wheel throws dirt without sliding. Asphalt is on road everywhere.
struct SceneSurfaces {
    // Adds "SurfaceManager" and "Skidmarks" under parent; returns the manager's object.
    static eng::GameObject* Build(eng::Transform* parent);
};

}  // namespace content
