/*
 * Lays out the replay panel on the race's UI and hooks its camera button to the camera manager. It
 * needs the RaceUI to exist already, and does nothing without one.
 */
#include "content/scene/RaceWiring.h"

#include <vector>

#include "content/hud/ReplayPanelLayout.h"
#include "engine/core/GameObject.h"
#include "game/cameras/CameraManager.h"
#include "game/hud/RaceUI.h"
#include "game/hud/ReplayScreenControls.h"

namespace content {

void RaceWiring::Screens() {
    auto* ui = eng::GameObject::FindObjectOfType<game::RaceUI>();
    if (!ui) return;
    // The viewer brings its own controls (any rate, keys); a race gets the race's.
    game::ReplayScreenControls* viewer = nullptr;
    std::vector<game::ReplayScreenControls*> all;
    eng::GameObject::FindObjectsOfType(all);
    for (game::ReplayScreenControls* c : all)
        if (c->viewerKeys) viewer = c;
    // The pointer stays null in an ordinary race, where no controls have viewerKeys set.
    ReplayPanelLayout::Build(*ui, viewer);
    game::ReplayScreenControls::switchCamera = [] {
        if (game::CameraManager::instance) game::CameraManager::instance->SwicthBetweenReplayCameras();
    };
}

}  // namespace content
