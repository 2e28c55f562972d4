/*
 * Builds the touch interfaces of two drives from one set of pieces. Each Build function makes a
 * canvas, puts the drive's manager component on it, fills full-canvas panels with steering, pedals
 * and race buttons, and hands those panels to the manager. Input reaches the game through the
 * components the pieces carry: a UIButton with its action, a steering wheel or an on-screen stick.
 * Positions are offsets from a bottom corner or the bottom middle of the panel to a control's
 * centre, so half a control's size appears in most of them.
 */
#include "content/hud/DriveControlsLayout.h"

#include <string>
#include <string_view>

#include "content/hud/DriveControlIcons.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/GameTheme.h"
#include "game/vehicles/CarMobileControls.h"
#include "game/vehicles/MobileControlManager.h"
#include "game/vehicles/SteeringWheel.h"
#include "game/vehicles/UIButton.h"
#include "game/vehicles/VehicleDriveSettings.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::Image;
using eng::Transform;
using eng::UIFactory;
using eng::Vector2;
using game::GameTheme;
using Action = game::UIButton::ButtonAction;
using L = DriveControlsLayout;

namespace {

// Takes the colour by value, so the theme's own colour stays as it was.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// A near-black rounded plate (round when `round`), a ring that lights up while it is held, an
// icon and an optional label.
Image* Plate(std::string name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, bool round,
             std::string_view icon, Color iconColor, std::string_view label = {}) {
    Image* plate = round ? UIFactory::CreateImage(std::move(name), parent, GameTheme::panel, "UI/Circle")
                         : UIFactory::CreatePanel(std::move(name), parent, GameTheme::panel);
    UIFactory::Place(&plate->gameObject(), anchor, position, size);
    // Uses the shorter side, so the icon stays square on a tall plate: the gas pedal is 200 by 260
    // and labelled, which gives 200 * 0.46 = 92. An icon without a label may take 0.56 of the
    // side.
    const float iconSize = std::min(size.x, size.y) * (label.empty() ? 0.56f : 0.46f);
    Image* art = UIFactory::CreateImage("Icon", &plate->transform(), iconColor, icon);
    // A labelled icon moves up by 9 % of the height to make room for the text; on the gas pedal
    // that is 23.4 units.
    UIFactory::Place(&art->gameObject(), {0.5f, 0.5f}, {0, label.empty() ? 0.0f : size.y * 0.09f},
                     {iconSize, iconSize});
    // The icon lies over the plate and would take the press meant for it if it were a raycast
    // target.
    art->raycastTarget = false;
    if (!label.empty()) {
        eng::Text* text = UIFactory::CreateText("Label", &plate->transform(), label, 30, GameTheme::mutedText,
                                                eng::TextAnchor::MiddleCenter, eng::FontStyle::Bold);
        UIFactory::Place(&text->gameObject(), {0.5f, 0.0f}, {0, 34}, {size.x, 40});
    }
    return plate;
}

// A driving button: a plate with a UIButton whose highlight ring shows how far it is pressed.
game::UIButton* Pedal(std::string name, Transform* parent, Action action, Vector2 anchor, Vector2 position,
                      Vector2 size, bool round, std::string_view icon, Color accent,
                      std::string_view label = {}) {
    Image* plate = Plate(std::move(name), parent, anchor, position, size, round, icon, accent, label);
    // The ring starts with zero alpha in the accent colour, so it is invisible until something
    // raises its alpha.
    Image* glow =
        round ? UIFactory::CreateImage("Held", &plate->transform(), WithAlpha(accent, 0.0f), "UI/Ring")
              : UIFactory::CreateImage("Held", &plate->transform(), WithAlpha(accent, 0.0f),
                                       "UI/RoundedOutline");
    // Slicing keeps the outline's corners in shape when it is stretched to a plate that isn't
    // square; the round ring is used on square sizes and needs none.
    if (!round) glow->type = eng::ImageType::Sliced;
    UIFactory::Stretch(&glow->gameObject());
    glow->raycastTarget = false;
    // The UIButton sits on the plate's own object, the only part of the control left as a raycast
    // target.
    auto* button = plate->gameObject().AddComponent<game::UIButton>();
    button->buttonAction = action;
    button->highlight = glow;
    return button;
}

// Stretched over its parent, so the corner anchors used by the pieces are the canvas's corners and
// not those of a small box.
GameObject* Panel(std::string name, Transform* parent) {
    GameObject* panel = UIFactory::CreateObject(std::move(name), parent);
    UIFactory::Stretch(panel);
    return panel;
}

}  // namespace

void DriveControlsLayout::AddSteerButtons(Transform* panel) {
    // Half the pedal size is added to the margin because positions are centres: 56 + 100 = 156
    // puts the lower edge on the margin.
    const float y = kBottomMargin + kPedal / 2;
    Pedal("SteerLeft", panel, Action::SteerLeft, {0, 0}, {kSideMargin + kPedal / 2, y}, {kPedal, kPedal},
          false, "Icon/SteerLeft", GameTheme::accent);
    // 110 + 300 + 26 = 436, so this button spans 336 to 536 and the left one 110 to 310, exactly
    // kGap apart.
    Pedal("SteerRight", panel, Action::SteerRight, {0, 0}, {kSideMargin + kPedal * 1.5f + kGap, y},
          {kPedal, kPedal}, false, "Icon/SteerRight", GameTheme::accent);
}

void DriveControlsLayout::AddPedals(Transform* panel) {
    // Gas under the right thumb, brake beside it; handbrake and boost above them.
    const float gasX = -(kSideMargin + kPedal / 2);
    // Offsets from the right edge are negative: gas is centred at -210 and brake at -436, which
    // leaves 26 between two pedals 200 wide.
    const float brakeX = gasX - kPedal - kGap;
    // Gas is 260 high against the brake's 200. Both stand on the bottom margin, so their centres
    // differ, at 186 and 156.
    const float gasHeight = kPedal * 1.3f;
    Pedal("Accelerate", panel, Action::Accelerate, {1, 0}, {gasX, kBottomMargin + gasHeight / 2},
          {kPedal, gasHeight}, false, "Icon/Gas", GameTheme::primary, "GAS");
    Pedal("Brake", panel, Action::Brake, {1, 0}, {brakeX, kBottomMargin + kPedal / 2}, {kPedal, kPedal},
          false, "Icon/Brake", GameTheme::text, "BRAKE");
    // Stacked on the taller gas pedal: 56 + 260 + 26 + 75 = 417. If the gas height changes, this
    // follows.
    Pedal("Boost", panel, Action::Nitro, {1, 0}, {gasX, kBottomMargin + gasHeight + kGap + kSmall / 2},
          {kSmall, kSmall}, true, "Icon/Boost", GameTheme::primary);
    // Stacked on the brake, so it sits lower than the boost: 56 + 200 + 26 + 75 = 357.
    Pedal("Handbrake", panel, Action::Handbrake, {1, 0}, {brakeX, kBottomMargin + kPedal + kGap + kSmall / 2},
          {kSmall, kSmall}, true, "Icon/Handbrake", GameTheme::mutedText);
}

void DriveControlsLayout::AddRaceButtons(Transform* panel) {
    const struct {
        const char* name;
        Action action;
        const char* icon;
    } buttons[] = {{"Respawn", Action::Respawn, "Icon/Respawn"},
                   {"SwitchCamera", Action::SwitchCamera, "Icon/Camera"},
                   {"Pause", Action::Pause, "Icon/Pause"}};
    // Starts one step left of the middle, so three buttons land at -176, 0 and 176. A fourth entry
    // in the table would need a new start to stay centred.
    float x = -(kSmall + kGap);
    for (const auto& b : buttons) {
        Image* plate = Plate(b.name, panel, {0.5f, 0}, {x, kBottomMargin + kSmall / 2}, {kSmall, kSmall},
                             true, b.icon, GameTheme::text);
        // These use the plain plate, without the held ring of the pedals, and carry their action
        // in a UIButton all the same.
        plate->gameObject().AddComponent<game::UIButton>()->buttonAction = b.action;
        // A second component gives the plate the standard button behaviour, with the plate as the
        // graphic it acts on. No listener is added to its click here; the action is named only in
        // the UIButton.
        auto* click = plate->gameObject().AddComponent<eng::Button>();
        click->targetGraphic = plate;
        x += kSmall + kGap;
    }
}

GameObject* DriveControlsLayout::AddSteeringWheel(Transform* panel) {
    const float size = 340.0f;
    // A dark disc under the wheel keeps it readable over bright ground; the wheel turns the disc
    // and everything on it.
    Image* disc = UIFactory::CreateImage("SteeringWheel", panel, GameTheme::panel, "UI/Circle");
    UIFactory::Place(&disc->gameObject(), {0, 0}, {kSideMargin + size / 2, kBottomMargin + size / 2},
                     {size, size});
    Image* rim = UIFactory::CreateImage("Rim", &disc->transform(), GameTheme::text, "Icon/SteeringWheel");
    // An inset of 14 on each side draws the wheel 312 across on the 340 disc, so a dark border
    // shows around it.
    UIFactory::Stretch(&rim->gameObject(), 14, 14, 14, 14);
    rim->raycastTarget = false;
    Image* marker =
        UIFactory::CreateImage("Marker", &disc->transform(), GameTheme::primary, "UI/RoundedRect");
    marker->type = eng::ImageType::Sliced;
    // Hung 30 units below the disc's top edge. As a child of the disc it turns with it and shows
    // how far the wheel is from straight.
    UIFactory::Place(&marker->gameObject(), {0.5f, 1.0f}, {0, -30}, {24, 44});
    marker->raycastTarget = false;
    // The wheel component goes on the disc, whose rim and marker ignore the pointer, so a drag
    // anywhere on the wheel reaches this object.
    disc->gameObject().AddComponent<game::steeringWheel>();
    return &disc->gameObject();
}

GameObject* DriveControlsLayout::AddStick(Transform* panel) {
    const float size = 320.0f;
    constexpr float kKnob = 120.0f;
    Image* base = UIFactory::CreateImage("Stick", panel, GameTheme::panel, "UI/Circle");
    UIFactory::Place(&base->gameObject(), {0, 0}, {kSideMargin + size / 2, kBottomMargin + size / 2},
                     {size, size});
    Image* ring =
        UIFactory::CreateImage("Rim", &base->transform(), WithAlpha(GameTheme::accent, 0.6f), "UI/Ring");
    UIFactory::Stretch(&ring->gameObject());
    ring->raycastTarget = false;
    Image* knob = UIFactory::CreateImage("Knob", &base->transform(), GameTheme::accent, "UI/Circle");
    UIFactory::Place(&knob->gameObject(), {0.5f, 0.5f}, {}, {kKnob, kKnob});
    knob->raycastTarget = false;
    // The stick component sits on the base, which takes the pointer; the knob is only the part to
    // be moved and ignores presses.
    auto* stick = base->gameObject().AddComponent<eng::OnScreenStick>();
    stick->knob = knob->GetComponent<eng::RectTransform>();
    // (320 - 120) / 2 - 20 = 80. At full range the knob's outer edge is 60 + 80 = 140 from the
    // centre, 20 inside the base's rim.
    stick->range = (size - kKnob) / 2 - 20.0f;
    return &base->gameObject();
}

void DriveControlsLayout::AddTiltHint(Transform* panel) {
    // A sign, not a control: no plate, nothing to press.
    const Vector2 at{kSideMargin + kPedal / 2, kBottomMargin + kPedal / 2 + 20};
    Image* icon = UIFactory::CreateImage("TiltHint", panel, GameTheme::accent, "Icon/Tilt");
    UIFactory::Place(&icon->gameObject(), {0, 0}, at, {150, 150});
    icon->raycastTarget = false;
    // With no plate behind them, the icon and the text get shadows to stand out from the scene.
    icon->gameObject().AddComponent<eng::Shadow>()->effectDistance = {0, -4};
    eng::Text* text = UIFactory::CreateText("TiltText", panel, "TILT TO STEER", 32, GameTheme::text,
                                            eng::TextAnchor::MiddleCenter, eng::FontStyle::Bold);
    UIFactory::Place(&text->gameObject(), {0, 0}, {at.x, kBottomMargin + 20}, {320, 44});
    text->gameObject().AddComponent<eng::Shadow>()->effectDistance = {0, -3};
}

game::CarMobileControls* DriveControlsLayout::BuildCarControls() {
    DriveControlIcons::Register();
    GameObject* canvas = UIFactory::CreateCanvas("DriveControls", kSortingOrder);
    auto* controls = canvas->AddComponent<game::CarMobileControls>();
    using Type = game::VehicleDriveSettings::MobileControllerType;
    // Makes one full-canvas panel with its own pedals and returns it for the steering piece to be
    // added. Pedals are built once per panel because each panel is meant to work alone.
    auto panel = [&](Type type, const char* name) {
        GameObject* p = Panel(name, &canvas->transform());
        // The slot is the enum's value and not the order of the calls below, so those may be
        // reordered, while a new controller type needs a slot in the array.
        controls->panels[static_cast<size_t>(type)] = p;
        AddPedals(&p->transform());
        return &p->transform();
    };
    AddSteerButtons(panel(Type::TouchScreen, "TouchScreen"));
    AddTiltHint(panel(Type::Gyro, "Gyro"));
    AddSteeringWheel(panel(Type::SteeringWheel, "SteeringWheel"));
    AddStick(panel(Type::Joystick, "Joystick"));
    // The race buttons stand outside the four panels, so a single set serves whichever controller
    // type is showing.
    GameObject* race = Panel("RaceButtons", &canvas->transform());
    AddRaceButtons(&race->transform());
    controls->raceButtons = race;
    // All four panels are still active here; choosing among them is left to the component.
    return controls;
}

// Unlike the car's controls, both panels here carry their own race buttons, since no third panel
// is shared between them.
game::MobileControlManager* DriveControlsLayout::BuildMobileControls() {
    DriveControlIcons::Register();
    GameObject* canvas = UIFactory::CreateCanvas("MobileControls", kSortingOrder);
    auto* manager = canvas->AddComponent<game::MobileControlManager>();
    GameObject* touch = Panel("TouchPanel", &canvas->transform());
    AddSteerButtons(&touch->transform());
    AddPedals(&touch->transform());
    AddRaceButtons(&touch->transform());
    GameObject* tilt = Panel("TiltPanel", &canvas->transform());
    AddTiltHint(&tilt->transform());
    AddPedals(&tilt->transform());
    AddRaceButtons(&tilt->transform());
    // Touch is the starting state. Both panels hold pedals and race buttons in the same places, so
    // leaving both active would stack two sets.
    tilt->SetActive(false);
    manager->touchPanel = touch;
    manager->tiltPanel = tilt;
    return manager;
}

}  // namespace content
