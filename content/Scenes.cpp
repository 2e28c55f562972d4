/*
 * Sets the interface theme, has each content module register its scenes, templates or assets, and
 * then hands the scene manager one ordered list of scene names. Track and arena names come from
 * their plans, so a new plan enters the list without a change here.
 */
#include "content/Scenes.h"

#include <string>
#include <vector>

#include "content/arenas/ArenaPlans.h"
#include "content/gallery/GalleryScene.h"
#include "content/hud/ResultChartsLayout.h"
#include "content/icons/GameIcons.h"
#include "content/icons/InterfaceIcons.h"
#include "content/kit/ContentMaterials.h"
#include "content/menu/LoadPlans.h"
#include "content/menu/MenuScene.h"
#include "content/menu/SplashScene.h"
#include "content/scene/ArenaScene.h"
#include "content/scene/DriveControlsPreview.h"
#include "content/scene/ProvingGround.h"
#include "content/scene/RaceScreensPreview.h"
#include "content/scene/SandboxScene.h"
#include "content/scene/Showroom.h"
#include "content/scene/TrackScene.h"
#include "content/sounds/SoundBank.h"
#include "content/tracks/TrackPlans.h"
#include "content/trucks/EffectTemplates.h"
#include "content/surfaces/SurfaceEffects.h"
#include "content/trucks/TruckTemplates.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UITheme.h"
#include "game/ui/GameTheme.h"

namespace content {

void RegisterScenes() {
    eng::UITheme::Use(game::GameTheme::widgetTheme());
    InterfaceIcons::Register();
    RegisterSandboxScene();
    RegisterShowroomScene();
    ContentMaterials::Register();
    SoundBank::Register();
    TruckTemplates::Register();
    EffectTemplates::Register();
    SurfaceEffects::Register();
    TrackScene::RegisterAll();
    ArenaScene::RegisterAll();
    GameIcons::Register();
    GalleryScene::Register();
    RegisterDriveControlsPreview();
    RegisterRaceScreensPreview();
    ProvingGround::Register();
    SplashScene::Register();
    MenuScene::Register();
    LoadPlans::Register();
    ResultChartsLayout::RegisterPreview();
    // The splash opens the game and hands over to the menu; then the races, free drive, the derby
    // arenas and the test scenes.
    std::vector<std::string> build = {"Splash", "Main Menu"};
    // Tracks keep the order of their plans and follow the two opening scenes, so reordering the
    // plans also reorders the build list.
    for (const TrackPlan& t : TrackPlans::All()) build.push_back(t.sceneName);
    build.push_back("Free Mode");
    // Free Mode was already placed ahead of the derby arenas, so an arena plan of that name is
    // skipped to keep it from being listed twice.
    for (const ArenaPlan& a : ArenaPlans::All())
        if (a.sceneName != "Free Mode") build.push_back(a.sceneName);
    build.push_back("Proving Ground");
    build.push_back("Sandbox");
    build.push_back("Gallery");
    // The list is a local built afresh, so a repeated call passes the same names again and not a
    // longer list.
    eng::SceneManager::SetBuildList(build);
}

}  // namespace content
