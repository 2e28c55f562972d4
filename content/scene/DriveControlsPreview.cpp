/*
 * Registers a scene with a display truck at the origin on flat ground, a fixed camera behind it
 * and the car's controls on screen, which a cycler on the same object steps through their types.
 */
#include "content/scene/DriveControlsPreview.h"

#include <memory>

#include "content/hud/ControllerTypeCycler.h"
#include "content/hud/DriveControlsLayout.h"
#include "content/kit/Palette.h"
#include "content/kit/SceneKit.h"
#include "content/trucks/TruckTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "game/vehicles/CarMobileControls.h"

namespace content {

void RegisterDriveControlsPreview() {
    eng::SceneManager::Register("Drive Controls Preview", [](eng::Scene&) {
        SceneKit::Lighting(Palette::For(TrackTheme::Desert));
        // From 5.5 up and 11 back, a tilt of 16 degrees drops about 3.15 on the way to the truck,
        // so the view is centred some 2.3 above its origin.
        SceneKit::MainCamera({0.0f, 5.5f, -11.0f}, eng::Quaternion::Euler(16.0f, 0.0f, 0.0f));
        auto ground = std::make_shared<eng::Material>("Standard", "Preview Ground");
        ground->SetColor({0.80f, 0.56f, 0.33f});
        SceneKit::Drawn("Ground", nullptr, eng::MeshFactory::Plane(200.0f, 200.0f), {ground});
        TruckTemplates::BuildDisplay(0)->transform().SetPosition({0.0f, 0.0f, 0.0f});
        game::CarMobileControls* controls = DriveControlsLayout::BuildCarControls();
        // Lets the layout be looked at on a desktop machine too.
        controls->showWithoutTouchScreen = true;
        controls->gameObject().AddComponent<ControllerTypeCycler>();
    });
}

}  // namespace content
