#pragma once

namespace content {

// The game's own interface icons, drawn white into the widgets' atlas so that images tint them and
// they batch with the rest of the interface: "Icon/Star", "Icon/Gear", "Icon/Coin", "Icon/Lock".
struct InterfaceIcons {
    static void Register();
};

}  // namespace content
