/*
 * Builds the loading screen's canvas in code: an opaque backdrop carrying a band, heading, title,
 * progress bar, percentage and tip. The parts that change during a load are handed to the
 * LoadingScreen as pointers, together with the tip lines read from resources; the rest is fixed
 * decoration.
 */
#include "content/menu/LoadingOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/GameTheme.h"
#include "game/ui/LoadingScreen.h"

namespace content {

using eng::UIFactory;
using game::GameTheme;

eng::GameObject* LoadingOverlay::Build(game::LoadingScreen& screen) {
    // Above the menu (10), its prompt (50) and the privacy question (100).
    eng::GameObject* canvas = UIFactory::CreateCanvas("Loading", 200);
    eng::Image* back =
        UIFactory::CreateImage("Backdrop", &canvas->transform(), eng::Color(0.09f, 0.075f, 0.065f, 1.0f));
    UIFactory::Stretch(&back->gameObject());  // opaque, and it takes every pointer press
    eng::Image* band =
        UIFactory::CreateImage("Band", &back->transform(), eng::Color(0.55f, 0.32f, 0.14f, 0.35f));
    // Centred 20 above the middle and 380 high, the band spans -170 to 210, which puts the
    // heading, title, bar and percentage all in front of it.
    UIFactory::Place(&band->gameObject(), {0.5f, 0.5f}, {0, 20}, {4000, 380});
    band->raycastTarget = false;

    eng::Text* heading =
        UIFactory::CreateText("Heading", &back->transform(), "LOADING", 34, GameTheme::mutedText,
                              eng::TextAnchor::MiddleCenter, eng::FontStyle::Bold);
    UIFactory::Place(&heading->gameObject(), {0.5f, 0.5f}, {0, 150}, {1200, 50});
    eng::Text* title = UIFactory::CreateText("Title", &back->transform(), "", 96, GameTheme::text,
                                             eng::TextAnchor::MiddleCenter, eng::FontStyle::Bold);
    UIFactory::Place(&title->gameObject(), {0.5f, 0.5f}, {0, 60}, {1600, 120});

    eng::Image* track =
        UIFactory::CreateImage("BarTrack", &back->transform(), GameTheme::track, "UI/RoundedRect");
    track->type = eng::ImageType::Sliced;
    UIFactory::Place(&track->gameObject(), {0.5f, 0.5f}, {0, -70}, {1100, 22});
    track->raycastTarget = false;
    // A child of the track, so Stretch makes it cover the track exactly.
    eng::Image* bar =
        UIFactory::CreateImage("Bar", &track->transform(), GameTheme::primary, "UI/RoundedRect");
    // Filled draws only part of the sprite, so progress is a fill amount from 0 to 1 and the
    // rectangle never has to be resized.
    bar->type = eng::ImageType::Filled;
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->SetFillAmount(0.0f);
    UIFactory::Stretch(&bar->gameObject());
    bar->raycastTarget = false;
    eng::Text* percent = UIFactory::CreateText("Percent", &back->transform(), "0%", 40, GameTheme::text,
                                               eng::TextAnchor::MiddleCenter, eng::FontStyle::Bold);
    UIFactory::Place(&percent->gameObject(), {0.5f, 0.5f}, {0, -130}, {300, 56});

    eng::Text* tip = UIFactory::CreateText("Tip", &back->transform(), "", 36, GameTheme::mutedText,
                                           eng::TextAnchor::MiddleCenter);
    // Anchored to the bottom edge, unlike the centred parts, so the tip keeps its distance from
    // that edge at any screen height.
    UIFactory::Place(&tip->gameObject(), {0.5f, 0.0f}, {0, 120}, {1600, 100});

    screen.panel = canvas;
    screen.title = title;
    screen.tip = tip;
    screen.percent = percent;
    screen.bar = bar;
    screen.tips = eng::Resources::LoadLines("LoadingTips");
    // Switched off at once; left on, this opaque canvas would cover the menu as soon as it was
    // built.
    canvas->SetActive(false);
    return canvas;
}

}  // namespace content
