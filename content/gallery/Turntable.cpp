/*
 * Yaws the object by degreesPerSecond times the frame time, whatever the frame rate.
 */
#include "content/gallery/Turntable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace content {

void Turntable::Update() {
    transform().Rotate(eng::Vector3{0.0f, degreesPerSecond * eng::Time::deltaTime(), 0.0f});
}

}  // namespace content
