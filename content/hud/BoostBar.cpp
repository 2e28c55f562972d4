/*
 * Builds the boost's charge bar on its own canvas and wires it to the manager it returns. Build
 * puts the BoostManager on the canvas, lays out a plate holding an icon and a track with its fill,
 * then gives the manager the plate, the fill and the sound. Nothing here moves the bar; the
 * manager only gets the references.
 */
#include "content/hud/BoostBar.h"

#include "content/hud/DriveControlIcons.h"
#include "content/sounds/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/GameTheme.h"
#include "game/vehicles/BoostManager.h"

namespace content {

using eng::Image;
using eng::UIFactory;
using game::GameTheme;

namespace {
constexpr int kSortingOrder = 19;  // under the driving controls
constexpr float kWidth = 330.0f, kHeight = 78.0f, kMargin = 24.0f;
}  // namespace

game::BoostManager* BoostBar::Build(float top) {
    // Draws the icons first, so that Icon/Boost is in the library when the image below names it.
    DriveControlIcons::Register();
    eng::GameObject* canvas = UIFactory::CreateCanvas("BoostCanvas", kSortingOrder);
    auto* manager = canvas->AddComponent<game::BoostManager>();
    Image* plate = UIFactory::CreateImage("BoostButton", &canvas->transform(), GameTheme::panel, "UI/RoundedRect");
    plate->type = eng::ImageType::Sliced;
    // The offset is from the top-right corner to the plate's centre, so half the size is added:
    // with `top` 24 the centre is at (-189, -63).
    UIFactory::Place(&plate->gameObject(), {1, 1}, {-(kMargin + kWidth / 2), -(top + kHeight / 2)},
                     {kWidth, kHeight});
    Image* icon = UIFactory::CreateImage("Icon", &plate->transform(), GameTheme::primary, "Icon/Boost");
    UIFactory::Place(&icon->gameObject(), {0, 0.5f}, {kHeight / 2, 0}, {kHeight * 0.7f, kHeight * 0.7f});
    // Icon, track and fill ignore the pointer, which leaves the plate as the one target of a
    // press.
    icon->raycastTarget = false;
    Image* track = UIFactory::CreateImage("Track", &plate->transform(), GameTheme::track);
    // 330 - 78 - 24 = 228, so the track runs from 78, just past the icon's square, to 306 and
    // leaves 24 free at the right end.
    const float barWidth = kWidth - kHeight - 24.0f;
    UIFactory::Place(&track->gameObject(), {0, 0.5f}, {kHeight + barWidth / 2, 0}, {barWidth, 22.0f});
    track->raycastTarget = false;
    Image* fill = UIFactory::CreateImage("Fill", &track->transform(), GameTheme::primary);
    UIFactory::Stretch(&fill->gameObject());
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->raycastTarget = false;

    manager->boosterButton = &plate->gameObject();
    manager->fill = fill;
    auto* sound = canvas->AddComponent<eng::AudioSource>();
    sound->SetClip(SoundBank::Load("Sounds/SpeedTrap"));  // a whoosh as the boost lights
    sound->SetPlayOnAwake(false);
    manager->NosSound = sound;
    return manager;
}

}  // namespace content
