/*
 * Builds the splash scene: a title card, the game initializer, the privacy panel and the loading
 * screen component. The initializer has to exist before the panel, which is built from a reference
 * to it, and the finished panel is then handed to the loading screen. This code only assembles and
 * connects the objects; moving on from the splash is left to those components.
 */
#include "content/menu/SplashScene.h"

#include "content/catalogue/PrivacyPanel.h"
#include "content/kit/SceneKit.h"
#include "content/menu/GameServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/profile/GameInitializer.h"
#include "game/ui/GameTheme.h"
#include "game/ui/LoadingSplashScreen.h"

namespace content {

using eng::GameObject;
using eng::UIFactory;
using game::GameTheme;

namespace {

void BuildTitleCard() {
    GameObject* camera = SceneKit::MainCamera({0.0f, 0.0f, -10.0f}, eng::Quaternion::identity());
    auto* cam = camera->GetComponent<eng::Camera>();
    cam->clearFlags = eng::CameraClearFlags::SolidColor;
    cam->backgroundColor = eng::Color(0.42f, 0.25f, 0.12f, 1.0f);

    GameObject* canvas = UIFactory::CreateCanvas("Splash", 0);
    eng::Image* glow =
        UIFactory::CreateImage("Glow", &canvas->transform(), eng::Color(0.95f, 0.6f, 0.25f, 0.18f));
    UIFactory::Place(&glow->gameObject(), {0.5f, 0.5f}, {0, 40}, {4000, 360});
    // The glow is a decoration 4000 units wide, so it is kept from catching pointer input meant
    // for other widgets.
    glow->raycastTarget = false;
    eng::Text* title = UIFactory::CreateText("Title", &canvas->transform(), "DUSTBOWL", 180, GameTheme::text,
                                             eng::TextAnchor::MiddleCenter, eng::FontStyle::Bold);
    // With boxes centred on their offsets, the title spans y -30 to 190 and the subtitle -90 to
    // -30, so they meet without overlapping, and the glow reaches from -140 to 220 behind both.
    // Resizing one line means moving the other.
    UIFactory::Place(&title->gameObject(), {0.5f, 0.5f}, {0, 80}, {1600, 220});
    eng::Text* line = UIFactory::CreateText("Subtitle", &canvas->transform(), "MONSTER TRUCK RACING", 44,
                                            eng::Color(1.0f, 0.86f, 0.7f, 1.0f),
                                            eng::TextAnchor::MiddleCenter, eng::FontStyle::Bold);
    UIFactory::Place(&line->gameObject(), {0.5f, 0.5f}, {0, -60}, {1200, 60});
}

void BuildSplash(eng::Scene&) {
    GameServices::Ensure();
    BuildTitleCard();
    auto* initializer = GameObject::Create("GameInitializer")->AddComponent<game::GameInitializer>();
    GameObject* panel = BuildPrivacyPanel(*initializer);
    auto* splash = GameObject::Create("LoadingSplashScreen")->AddComponent<game::LoadingSplashScreen>();
    splash->privacyPanel = panel;
}

}  // namespace

void SplashScene::Register() {
    eng::SceneManager::Register("Splash", BuildSplash);
}

}  // namespace content
