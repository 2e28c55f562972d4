#pragma once

namespace eng {
class GameObject;
}
namespace game {
class GameInitializer;
}

namespace content {

// The first-run privacy question of the start-up scene: a dimmed full-screen panel with the policy
// text and the accept and decline buttons, bound to the initializer, which shows or hides it.
eng::GameObject* BuildPrivacyPanel(game::GameInitializer& initializer);

}  // namespace content
