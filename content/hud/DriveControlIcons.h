#pragma once

namespace content {

// The driving controls' icons, drawn white into the widgets' atlas (images tint them):
// "Icon/SteerLeft", "Icon/SteerRight", "Icon/Gas", "Icon/Brake", "Icon/Handbrake", "Icon/Boost",
// "Icon/Respawn", "Icon/Camera", "Icon/Tilt" and the on-screen steering wheel "Icon/SteeringWheel".
// Registering twice keeps the first drawing.
struct DriveControlIcons {
    static void Register();
};

}  // namespace content
