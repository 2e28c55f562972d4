#pragma once

namespace eng {
class GameObject;
}
namespace game {
class LoadingScreen;
}

namespace content {

// The loading screen's overlay (canvas "Loading", on top of every other): title, tip, bar and
// percentage, handed to the screen. Returns the canvas.
struct LoadingOverlay {
    static eng::GameObject* Build(game::LoadingScreen& screen);
};

}  // namespace content
