/*
 * Builds the question from the outside in, as each widget needs its parent's transform: canvas,
 * dimmer, window, then the texts and buttons. The buttons call Accept or Decline on the
 * initializer, and the initializer receives the dimmer as its panel. That same object is returned,
 * so hiding it takes the window and its children along while the canvas stays.
 */
#include "content/catalogue/PrivacyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/profile/GameInitializer.h"
#include "game/ui/GameTheme.h"

namespace content {

using eng::UIFactory;
using game::GameTheme;

eng::GameObject* BuildPrivacyPanel(game::GameInitializer& initializer) {
    eng::GameObject* canvas = UIFactory::CreateCanvas("PrivacyCanvas", 100);
    eng::Image* dimmer =
        UIFactory::CreateImage("PrivacyPanel", &canvas->transform(), eng::Color(0, 0, 0, 0.6f));
    UIFactory::Stretch(&dimmer->gameObject());

    eng::Image* window = UIFactory::CreatePanel("Window", &dimmer->transform(), GameTheme::panel);
    UIFactory::Place(&window->gameObject(), {0.5f, 0.5f}, {0, 0}, {1100, 640});
    eng::Text* title =
        UIFactory::CreateText("Title", &window->transform(), "Your privacy", 64, GameTheme::text,
                              eng::TextAnchor::MiddleCenter, eng::FontStyle::Bold);
    UIFactory::Place(&title->gameObject(), {0.5f, 1.0f}, {0, -90}, {1000, 90});
    eng::Text* body = UIFactory::CreateText(
        "Body", &window->transform(),
        "Dustbowl keeps your progress on this device. It counts anonymous play statistics and shows "
        "optional video ads that earn you coins, which keeps the game free. You can play either way.",
        36, GameTheme::mutedText, eng::TextAnchor::MiddleCenter);
    UIFactory::Place(&body->gameObject(), {0.5f, 0.5f}, {0, 30}, {960, 250});

    eng::Button* accept =
        UIFactory::CreateButton("AcceptButton", &window->transform(), "ACCEPT", GameTheme::primary);
    // Both buttons hang from the window's bottom centre. Their positions are 400 apart and each is
    // 340 wide, leaving a gap of 60; a wider button needs a larger offset on both.
    UIFactory::Place(&accept->gameObject(), {0.5f, 0.0f}, {200, 110}, {340, 110});
    eng::Button* decline =
        UIFactory::CreateButton("DeclineButton", &window->transform(), "DECLINE", GameTheme::control);
    UIFactory::Place(&decline->gameObject(), {0.5f, 0.0f}, {-200, 110}, {340, 110});

    // Bound as scene wiring, so run-time listener changes never drop the answer.
    eng::Ref<game::GameInitializer> target(initializer);
    // The listener holds a Ref instead of a plain reference and checks it at click time, so a
    // click after the initializer is gone does nothing.
    accept->onClick.AddPersistentListener([target] {
        if (auto* g = target.get()) g->Accept();
    });
    decline->onClick.AddPersistentListener([target] {
        if (auto* g = target.get()) g->Decline();
    });
    // Keys and pads answer too; the question takes the focus first.
    if (auto* c = canvas->GetComponent<eng::Canvas>()) {
        c->navigable = true;
        // Focus starts on the accept button, so a confirm key or pad button pressed straight away
        // acts on that one.
        c->firstSelected = &accept->gameObject();
    }
    initializer.panel = &dimmer->gameObject();
    return &dimmer->gameObject();
}

}  // namespace content
