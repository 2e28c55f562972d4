#pragma once

namespace eng {
class GameObject;
}
namespace game {
class MenuManager;
}

namespace content {

// The menu's screens (canvas "Menu") and its prompt (canvas "MenuPrompt"), every widget handed to
// the manager and every button bound to its handler. Returns the menu canvas.
struct MenuLayout {
    static eng::GameObject* Build(game::MenuManager& menu);
};

}  // namespace content
