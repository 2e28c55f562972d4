/*
 * Hooks the button on the same object to a scene swap: build index 0 loads 1, and any other index
 * loads 0.
 */
#include "game/ui/SceneChange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

namespace game {

void SceneChange::Start() {
    auto* button = gameObject().GetComponent<eng::Button>();
    if (!button) return;
    // Checked at each click, so a listener that outlives this component does nothing.
    eng::Ref<SceneChange> self(*this);
    button->onClick.AddListener([self] {
        if (auto* s = self.get()) s->ChangeScene();
    });
}

void SceneChange::ChangeScene() {
    const int to = eng::SceneManager::GetActiveScene().buildIndex() == 0 ? 1 : 0;
    eng::SceneManager::LoadSceneAsync(to);
}

}  // namespace game
