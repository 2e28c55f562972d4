#pragma once

namespace content {

// The race screens' icons, drawn white into the widgets' atlas (images tint them): "Icon/Warning",
// "Icon/Flag", "Icon/Restart", "Icon/Home" and "Icon/Trophy". Registering twice keeps the first.
struct HudIcons {
    static void Register();
};

}  // namespace content
