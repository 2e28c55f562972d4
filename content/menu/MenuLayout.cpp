/*
 * Builds the main menu's widgets in code and stores them in the MenuManager, whose methods the
 * buttons call. Build makes each screen as a full-size group under one root, adds the shared top
 * bar and the loading dim, and puts the prompt on a second canvas above. The handlers hold the
 * manager by reference, so it has to outlive the widgets. Its bodyColors and rims have to be
 * filled beforehand, because the swatches are made from them.
 */
#include "content/menu/MenuLayout.h"

#include <functional>
#include <string>
#include <string_view>

#include "content/icons/InterfaceIcons.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/menu/MenuManager.h"
#include "game/ui/GameTheme.h"

namespace content {

using eng::Button;
using eng::Color;
using eng::FontStyle;
using eng::GameObject;
using eng::Image;
using eng::Text;
using eng::TextAnchor;
using eng::Transform;
using eng::UIFactory;
using eng::Vector2;
using game::GameTheme;
using game::MenuManager;
using State = game::MenuManager::State;

namespace {

// Black at 60%, used behind the prompt and for the loading panel.
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
// The left column every screen's controls sit in; the turntable truck stands right of it.
constexpr float kColumnLeft = 200.0f;
// Centre height of the button row above the bottom edge; with buttons 100 high the row spans 60 to
// 160.
constexpr float kBottomRow = 110.0f;

// Both menu canvases are made here, so they scale and navigate alike.
GameObject* Canvas(const char* name, int order) {
    GameObject* go = UIFactory::CreateCanvas(name, order);
    auto* canvas = go->GetComponent<eng::Canvas>();
    // With the height fixed, a 16:9 screen is 1920 units wide and a 21:9 one 2520. That is why
    // widgets are anchored to the edge they belong to and not placed from one side.
    canvas->matchWidthOrHeight = 1.0f;  // always 1080 units high; wider screens get more room
    canvas->navigable = true;
    return go;
}

// Stretched over its parent, so anchors inside it refer to the whole screen and one SetActive
// shows or hides everything in it.
GameObject* Group(std::string name, Transform* parent) {
    GameObject* go = UIFactory::CreateObject(std::move(name), parent);
    UIFactory::Stretch(go);
    return go;
}

// The position is where the pivot lands: with a pivot of {0, 0.5} it is the middle of the left
// edge, and the default centres the box on it.
Text* Label(std::string name, Transform* parent, std::string_view text, int size, Color color, Vector2 anchor,
            Vector2 position, Vector2 box, TextAnchor align = TextAnchor::MiddleLeft, bool bold = false,
            Vector2 pivot = {0.5f, 0.5f}) {
    Text* t = UIFactory::CreateText(std::move(name), parent, text, size, color, align,
                                    bold ? FontStyle::Bold : FontStyle::Normal);
    // Long text runs past its box on one line instead of wrapping; the prompt's text sets this
    // back to Wrap.
    t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    // Text takes no pointer presses, so a label lying over a control does not block it.
    t->raycastTarget = false;
    UIFactory::Place(&t->gameObject(), anchor, position, box, pivot);
    return t;
}

// The size is used for both width and height. Like the labels, an icon leaves pointer presses to
// whatever lies under it.
Image* Icon(std::string name, Transform* parent, std::string_view sprite, Color color, Vector2 anchor,
            Vector2 position, float size) {
    Image* icon = UIFactory::CreateImage(std::move(name), parent, color, sprite);
    UIFactory::Place(&icon->gameObject(), anchor, position, {size, size});
    icon->raycastTarget = false;
    return icon;
}

// The caller picks the pivot, so a card can be pinned by a corner, an edge or its centre.
Image* Card(std::string name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
            Vector2 pivot) {
    Image* card = UIFactory::CreatePanel(std::move(name), parent, GameTheme::panel);
    UIFactory::Place(&card->gameObject(), anchor, position, size, pivot);
    card->raycastTarget = false;
    return card;
}

// Every menu button calls its handler through a listener bound with the scene.
Button* Action(std::string name, Transform* parent, std::string_view label, bool primary, Vector2 anchor,
               Vector2 position, Vector2 size, std::function<void()> handler, int fontSize = 40) {
    Button* b = UIFactory::CreateButton(std::move(name), parent, label,
                                        primary ? GameTheme::primary : GameTheme::control);
    UIFactory::Place(&b->gameObject(), anchor, position, size);
    // CreateButton makes the label itself, so its size is set by looking the text up among the
    // children.
    if (Text* t = b->GetComponentInChildren<Text>()) t->fontSize = fontSize;
    // Primary buttons stand out by a shadow 6 units below them as well as by colour.
    if (primary) {
        auto* lift = b->gameObject().AddComponent<eng::Shadow>();
        lift->effectColor = GameTheme::shadow;
        lift->effectDistance = {0.0f, -6.0f};
    }
    // An empty handler is not bound, which lets the prompt create YES and NO with nullptr.
    if (handler) b->onClick.AddPersistentListener(std::move(handler));
    return b;
}

// A round button with an icon instead of a label (arrows, settings).
Button* RoundAction(std::string name, Transform* parent, std::string_view icon, float iconTurn, Vector2 anchor,
                    Vector2 position, float size, std::function<void()> handler) {
    // Starts as an ordinary button with an empty label, whose background is then swapped for a
    // circle.
    Button* b = Action(std::move(name), parent, "", false, anchor, position, {size, size}, std::move(handler));
    if (auto* bg = b->GetComponent<Image>()) {
        bg->sprite = eng::SpriteLibrary::Get("UI/Circle");
        bg->type = eng::ImageType::Simple;
        bg->SetColor(GameTheme::panelLight);
    }
    // The icon takes 55% of the button, so a 120 button carries a 66 icon.
    Image* art = Icon("Icon", &b->transform(), icon, GameTheme::text, {0.5f, 0.5f}, {}, size * 0.55f);
    // Only the icon turns, not the button; both arrows use the same sprite, the previous one at
    // 180 degrees.
    art->transform().SetLocalRotation(eng::Quaternion::Euler(0, 0, iconTurn));
    return b;
}

// The position is the bar's top left corner. Returns the fill and not the track, because the fill
// is the part whose amount changes.
Image* Bar(std::string name, Transform* parent, Vector2 position, Vector2 size, Color color) {
    Image* track = UIFactory::CreateImage(name + "Track", parent, GameTheme::track, "UI/RoundedRect");
    track->type = eng::ImageType::Sliced;
    track->raycastTarget = false;
    UIFactory::Place(&track->gameObject(), {0, 1}, position, size, {0, 1});
    Image* fill = UIFactory::CreateImage(std::move(name), &track->transform(), color, "UI/RoundedRect");
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    fill->raycastTarget = false;
    // The fill always covers the whole track; how much of it is drawn comes from the fill amount
    // alone.
    UIFactory::Stretch(&fill->gameObject());
    return fill;
}

void BuildTopBar(MenuManager& m, Transform* root) {
    GameObject* coins = UIFactory::CreateObject("CoinsDisplay", root);
    // A strip pinned to the top left corner; the offsets of its contents count from the strip's
    // own left edge.
    UIFactory::Place(coins, {0, 1}, {40, -30}, {740, 90}, {0, 1});
    m.coinsDisplay = coins;
    Transform* c = &coins->transform();
    Image* plate = UIFactory::CreatePanel("Plate", c, GameTheme::panel);
    UIFactory::Stretch(&plate->gameObject());
    plate->raycastTarget = false;
    Icon("Coin", c, "Icon/Coin", GameTheme::primary, {0, 0.5f}, {50, 0}, 56);
    // Pinned by its left edge, so a longer number grows to the right, away from the coin.
    m.currencyText = Label("Currency", c, "0", 48, GameTheme::text, {0, 0.5f}, {90, 0}, {220, 64},
                           TextAnchor::MiddleLeft, true, {0, 0.5f});
    Icon("Star", c, "Icon/Star", GameTheme::accent, {0, 0.5f}, {340, 0}, 50);
    m.trophiesText = Label("Trophies", c, "0", 40, GameTheme::text, {0, 0.5f}, {376, 0}, {120, 56},
                           TextAnchor::MiddleLeft, true, {0, 0.5f});
    m.levelText = Label("Level", c, "LEVEL 1", 32, GameTheme::text, {0, 0.5f}, {500, 14}, {220, 40},
                        TextAnchor::MiddleLeft, true, {0, 0.5f});
    // The label above spans 11 to 51 units below the strip's top and the bar 60 to 74, so both fit
    // in its 90 without touching.
    m.levelBar = Bar("LevelBar", c, {500, -60}, {210, 14}, GameTheme::accent);

    // Right-aligned beside the settings button, clear of the coins.
    m.titleText = Label("Title", root, "", 56, GameTheme::text, {1, 1}, {-170, -75}, {900, 80},
                        TextAnchor::MiddleRight, true, {1, 0.5f});
    RoundAction("GearButton", root, "Icon/Gear", 0, {1, 1}, {-90, -75}, 96, [&m] { m.Settings(); });

    // Shared by the truck, track and paint screens: the price (or cart total) and the lock.
    GameObject* price = UIFactory::CreateObject("ItemPrice", root);
    // Centred at 215 and 64 high, the price spans 183 to 247. That fits between the button row,
    // which ends at 160, and the vehicle name, which begins at 250.
    UIFactory::Place(price, {1, 0}, {-420, 215}, {700, 64});
    m.itemPriceText = Label("ItemPriceText", &price->transform(), "", 48, GameTheme::primary, {0.5f, 0.5f},
                            {110, 0}, {600, 64}, TextAnchor::MiddleLeft, true);
    Image* lock = Icon("LockIcon", &price->transform(), "Icon/Lock", GameTheme::text, {0.5f, 0.5f}, {-250, 0}, 60);
    m.lockIcon = &lock->gameObject();
    // The cart's coin sits on the same spot as the lock, so just one of the two should be active
    // at a time. Build starts with both hidden.
    Image* cart = Icon("CartIcon", &price->transform(), "Icon/Coin", GameTheme::primary, {0.5f, 0.5f},
                       {-250, 0}, 60);
    m.cartIcon = &cart->gameObject();

    // Stored in the manager because the arrows belong to the root and not to a screen's panel;
    // they have to be shown and hidden on their own.
    m.previousArrow = RoundAction("PreviousArrow", root, "Icon/Arrow", 180, {0, 0.5f}, {90, 0}, 120,
                                  [&m] { m.PreviousArrow(); });
    m.nextArrow = RoundAction("NextArrow", root, "Icon/Arrow", 0, {1, 0.5f}, {-90, 0}, 120, [&m] { m.NextArrow(); });
}

void BuildMain(MenuManager& m, Transform* root) {
    GameObject* panel = Group("MainPanel", root);
    m.mainPanel = panel;
    Transform* p = &panel->transform();
    Label("GameTitle", p, "DUSTBOWL", 120, GameTheme::primary, {0, 1}, {kColumnLeft - 80, -250}, {900, 150},
          TextAnchor::MiddleLeft, true, {0, 0.5f});
    Label("Tagline", p, "MONSTER TRUCK RACING", 40, GameTheme::mutedText, {0, 1}, {kColumnLeft - 74, -340},
          {900, 50}, TextAnchor::MiddleLeft, false, {0, 0.5f});
    // Buttons are placed by their centre: 200 - 80 + 260 = 380 puts the left edge of a 520-wide
    // button at 120, in line with the title.
    const float x = kColumnLeft - 80 + 260;
    Button* play = Action("PlayButton", p, "PLAY", true, {0, 1}, {x, -480}, {520, 120}, [&m] { m.TrackSelect(); },
                          52);
    // The buttons are 150 apart and 120 high, which leaves a gap of 30.
    Action("TrucksButton", p, "TRUCKS", false, {0, 1}, {x, -630}, {520, 120}, [&m] { m.VehicleSelect(); }, 48);
    Action("SettingsButton", p, "SETTINGS", false, {0, 1}, {x, -780}, {520, 120}, [&m] { m.Settings(); }, 48);
    // defaultSelections is indexed by State; Build also uses this entry as the canvas's first
    // selection.
    m.defaultSelections[static_cast<int>(State::Main)] = play;
    Label("Hint", p, "Arrows / D-pad to move  \xc2\xb7  Enter / A to choose  \xc2\xb7  Esc / B to go back", 28,
          GameTheme::mutedText, {0.5f, 0}, {0, 40}, {1400, 40}, TextAnchor::MiddleCenter);
}

void BuildVehicleSelect(MenuManager& m, Transform* root) {
    GameObject* panel = Group("VehicleSelectPanel", root);
    m.vehicleSelectPanel = panel;
    Transform* p = &panel->transform();
    m.vehicleNameText = Label("VehicleName", p, "", 72, GameTheme::text, {1, 0}, {-420, 290}, {900, 80},
                              TextAnchor::MiddleCenter, true);
    Action("BackButton", p, "BACK", false, {0, 0}, {kColumnLeft + 150, kBottomRow}, {300, 100}, [&m] { m.Back(); });
    m.customizeButton = Action("CustomizeButton", p, "CUSTOMIZE", false, {1, 0}, {-820, kBottomRow}, {360, 100},
                               [&m] { m.Customize(); });
    // SELECT and BUY take the same place, so only one of them should be active at a time.
    m.selectVehicleButton = Action("SelectButton", p, "SELECT", true, {1, 0}, {-420, kBottomRow}, {380, 100},
                                   [&m] { m.ChooseVehicle(); });
    m.buyVehicleButton =
        Action("BuyButton", p, "BUY", true, {1, 0}, {-420, kBottomRow}, {380, 100}, [&m] { m.Buy(); });
    // BUY shares this spot but is not the default; the entry points at SELECT whichever of the two
    // is showing.
    m.defaultSelections[static_cast<int>(State::VehicleSelect)] = m.selectVehicleButton.get();

    // The stats, shown on the truck and paint screens (the paint swatches go under them).
    Image* stats = Card("VehicleStats", root, {0, 1}, {kColumnLeft, -150}, {560, 330}, {0, 1});
    // The card hangs from the root, so hiding the vehicle panel does not hide it; Build and the
    // manager have to switch it separately.
    m.vehicleStats = &stats->gameObject();
    Transform* s = &stats->transform();
    const char* names[] = {"SPEED", "ACCELERATION", "HANDLING", "BRAKING"};
    // Addresses of the manager's own fields, in the same order as the names, so the loop can fill
    // each one. Changing one list means changing the other.
    eng::Ref<Image>* bars[] = {&m.speedBar, &m.accelerationBar, &m.handlingBar, &m.brakingBar};
    for (int i = 0; i < 4; ++i) {
        // Rows start at -36, -108, -180 and -252. The last bar ends at -252 - 22 - 22 = -296,
        // inside the card's 330.
        const float y = -36.0f - 72.0f * static_cast<float>(i);
        Label(std::string(names[i]) + "Label", s, names[i], 28, GameTheme::mutedText, {0, 1}, {40, y}, {420, 34},
              TextAnchor::MiddleLeft, true, {0, 0.5f});
        *bars[i] = Bar(std::string(names[i]) + "Bar", s, {40, y - 22}, {420, 22},
                       i % 2 ? GameTheme::accent : GameTheme::primary);
    }
}

// One race setting: its name, the value, and a minus and a plus button either side of the value.
void SettingRow(Transform* card, const char* name, float y, eng::Ref<Text>& value,
                std::function<void(int)> adjust) {
    Label(std::string(name) + "Label", card, name, 30, GameTheme::mutedText, {0, 1}, {40, y}, {300, 60},
          TextAnchor::MiddleLeft, true, {0, 0.5f});
    // Each button keeps its own copy of adjust, since the parameter is gone by the time it is
    // pressed. The step passed on is -1 or 1.
    Action(std::string(name) + "Minus", card, "-", false, {0, 1}, {420, y}, {80, 64}, [adjust] { adjust(-1); }, 44);
    // Written through the reference into the manager's field, so the manager can change the text
    // later. The box spans 470 to 730, between the minus button ending at 460 and the plus button
    // starting at 740.
    value = Label(std::string(name) + "Value", card, "", 34, GameTheme::text, {0, 1}, {600, y}, {260, 60},
                  TextAnchor::MiddleCenter, true);
    Action(std::string(name) + "Plus", card, "+", false, {0, 1}, {780, y}, {80, 64}, [adjust] { adjust(1); }, 44);
}

void BuildTrackSelect(MenuManager& m, Transform* root) {
    GameObject* panel = Group("TrackSelectPanel", root);
    m.trackSelectPanel = panel;
    Transform* p = &panel->transform();
    // Pinned to the middle of the left edge, so the card stays in the left column however wide the
    // screen is.
    Image* card = Card("TrackCard", p, {0, 0.5f}, {kColumnLeft, 20}, {900, 700}, {0, 0.5f});
    Transform* c = &card->transform();
    Image* picture = UIFactory::CreateImage("TrackImage", c, Color::white());
    UIFactory::Place(&picture->gameObject(), {0, 1}, {40, -40}, {400, 260}, {0, 1});
    // Track pictures are 256 x 160, a slightly wider shape than this 400 x 260 box, so they are
    // drawn at 400 x 250 and not stretched.
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    m.trackImage = picture;
    m.trackNameText = Label("TrackName", c, "", 52, GameTheme::text, {0, 1}, {470, -80}, {400, 70},
                            TextAnchor::MiddleLeft, true, {0, 0.5f});
    m.trackLengthText = Label("TrackLength", c, "", 32, GameTheme::mutedText, {0, 1}, {470, -140}, {400, 44},
                              TextAnchor::MiddleLeft, false, {0, 0.5f});
    Label("BestLabel", c, "BEST", 30, GameTheme::mutedText, {0, 1}, {470, -196}, {100, 44}, TextAnchor::MiddleLeft,
          true, {0, 0.5f});
    // The dashes stand until a time is written here.
    m.bestTimeText = Label("BestTime", c, "--:--:--", 32, GameTheme::text, {0, 1}, {560, -196}, {300, 44},
                           TextAnchor::MiddleLeft, true, {0, 0.5f});
    Label("AdsLabel", c, "ADS", 26, GameTheme::mutedText, {0, 1}, {470, -250}, {80, 40}, TextAnchor::MiddleLeft,
          true, {0, 0.5f});
    m.itemAdsText = Label("ItemAds", c, "", 30, GameTheme::accent, {0, 1}, {540, -250}, {120, 40},
                          TextAnchor::MiddleLeft, true, {0, 0.5f});
    m.rewardText = Label("Reward", c, "", 30, GameTheme::primary, {0, 1}, {670, -250}, {200, 40},
                         TextAnchor::MiddleLeft, true, {0, 0.5f});

    // Rows are 80 apart and their buttons 64 high, so the last one ends at -622, inside the card's
    // 700. Each row passes its step straight to the manager, which does any limiting and
    // redrawing.
    SettingRow(c, "RACE TYPE", -350, m.raceTypeText, [&m](int v) { m.AdjustRaceType(v); });
    SettingRow(c, "LAPS", -430, m.lapsText, [&m](int v) { m.AdjustLaps(v); });
    SettingRow(c, "OPPONENTS", -510, m.opponentsText, [&m](int v) { m.AdjustAiCount(v); });
    SettingRow(c, "DIFFICULTY", -590, m.difficultyText, [&m](int v) { m.AdjustAiDifficulty(v); });

    Action("BackButton", p, "BACK", false, {0, 0}, {kColumnLeft + 150, kBottomRow}, {300, 100}, [&m] { m.Back(); });
    // RACE and BUY share one place in the same way as SELECT and BUY on the truck screen.
    m.raceButton = Action("RaceButton", p, "RACE", true, {1, 0}, {-420, kBottomRow}, {380, 100},
                          [&m] { m.StartShownTrack(); }, 48);
    m.buyTrackButton =
        Action("BuyButton", p, "BUY", true, {1, 0}, {-420, kBottomRow}, {380, 100}, [&m] { m.Buy(); });
    m.defaultSelections[static_cast<int>(State::TrackSelect)] = m.raceButton.get();
}

// A swatch button for a paint or a rim: the colour as the first truck shows it, its price under it.
Button* Swatch(game::VisualUpgrade& item, Transform* parent, Vector2 position, std::function<void()> handler) {
    // The item is taken by reference because the price label is stored back into it, so it has to
    // be the manager's own entry and not a copy.
    Button* b = Action("Swatch " + item.name, parent, "", false, {0, 1}, position, {84, 130}, std::move(handler));
    Image* chip = UIFactory::CreateImage("Chip", &b->transform(), Color::white());
    UIFactory::Place(&chip->gameObject(), {0.5f, 0.5f}, {0, 16}, {64, 64});
    chip->raycastTarget = false;
    // An item with no trucks listed, or with no texture for the first one, keeps a plain white
    // chip.
    if (!item.visualUpgrade.empty())
        if (const auto& tex = item.visualUpgrade.front().texture)
            chip->sprite = eng::Sprite::Create(tex, {0, 0, static_cast<float>(tex->width()),
                                                     static_cast<float>(tex->height())});
    // Left blank here; the manager reaches it through the item's priceText.
    item.priceText = Label("Price", &b->transform(), "", 20, GameTheme::text, {0.5f, 0}, {0, 20}, {84, 26},
                           TextAnchor::MiddleCenter, true);
    return b;
}

void BuildCustomize(MenuManager& m, Transform* root) {
    GameObject* panel = Group("CustomizePanel", root);
    m.customizePanel = panel;
    Transform* p = &panel->transform();
    // The stats card starts at -150 and is 330 high, so it ends at -480; this card begins 20 units
    // below it.
    Image* colors = Card("ColorsPanel", p, {0, 1}, {kColumnLeft, -500}, {600, 400}, {0, 1});
    m.colorsPanel = &colors->gameObject();
    Transform* c = &colors->transform();
    Label("PaintLabel", c, "PAINT", 30, GameTheme::mutedText, {0, 1}, {30, -34}, {300, 40}, TextAnchor::MiddleLeft,
          true, {0, 0.5f});
    Label("RimsLabel", c, "RIMS", 30, GameTheme::mutedText, {0, 1}, {30, -234}, {300, 40}, TextAnchor::MiddleLeft,
          true, {0, 0.5f});
    // Becomes the first swatch made: the first paint, or the first rim if there are no paints.
    Button* first = nullptr;
    auto row = [&](std::vector<game::VisualUpgrade>& list, float top, bool rim) {
        // Six is what the card's width holds: the sixth swatch is centred at 72 + 5 x 92 = 532 and
        // ends at 574 of 600.
        for (size_t i = 0; i < list.size() && i < 6; ++i) {
            // The handler passes the item's ID and not its position, so the two may differ. It is
            // copied because the list entry is not captured.
            const int id = list[i].ID;
            // A margin of 30 plus half of a swatch's 84; the step of 92 leaves gaps of 8.
            const float x = 30 + 42 + 92.0f * static_cast<float>(i);
            Button* b = Swatch(list[i], c, {x, top}, [&m, id, rim] {
                if (rim)
                    m.SelectRim(id);
                else
                    m.SelectColor(id);
            });
            if (!first) first = b;
        }
    };
    // Swatches are 130 high and placed by their centre, so the paints span -65 to -195 and the
    // rims -265 to -395, each row just under its label.
    row(m.bodyColors, -130, false);
    row(m.rims, -330, true);
    // With no swatches at all, the state's default selection is left as it was.
    if (first) m.defaultSelections[static_cast<int>(State::Customize)] = first;

    Action("BackButton", p, "BACK", false, {0, 0}, {kColumnLeft + 150, kBottomRow}, {300, 100}, [&m] { m.Back(); });
    // APPLY and BUY share one place, so only one should be active at a time.
    m.applyButton = Action("ApplyButton", p, "APPLY", true, {1, 0}, {-420, kBottomRow}, {380, 100},
                           [&m] { m.ApplyCustomizationChanges(); });
    m.buyButton = Action("BuyButton", p, "BUY", true, {1, 0}, {-420, kBottomRow}, {380, 100}, [&m] { m.Buy(); });
}

void BuildSettings(MenuManager& m, Transform* root) {
    GameObject* panel = Group("SettingsPanel", root);
    m.settingsPanel = panel;
    Transform* p = &panel->transform();
    Image* card = Card("SettingsCard", p, {0.5f, 0.5f}, {0, 10}, {1100, 680}, {0.5f, 0.5f});
    Transform* c = &card->transform();
    // Adds a label and a slider on one line; lo and hi are the range and v the starting value.
    auto slider = [&](const char* name, float y, float lo, float hi, float v) {
        Label(std::string(name) + "Label", c, name, 30, GameTheme::mutedText, {0, 1}, {60, y}, {380, 50},
              TextAnchor::MiddleLeft, true, {0, 0.5f});
        eng::Slider* s = UIFactory::CreateSlider(std::string(name) + "Slider", c, lo, hi, v);
        UIFactory::Place(&s->gameObject(), {0, 1}, {760, y}, {560, 50});
        return s;
    };
    // A plain factor from 0 to 1, starting at full, unlike the two sliders below.
    m.masterVolumeSlider = slider("MASTER VOLUME", -70, 0, 1, 1);
    // The mixers take decibels: -40 dB is near silence, the bottom stop silences.
    m.musicSlider = slider("MUSIC", -150, -40, 0, 0);
    m.vfxSlider = slider("EFFECTS", -230, -40, 0, 0);
    m.defaultSelections[static_cast<int>(State::Settings)] = m.masterVolumeSlider.get();

    Label("GraphicsLabel", c, "GRAPHICS", 30, GameTheme::mutedText, {0, 1}, {60, -320}, {380, 50},
          TextAnchor::MiddleLeft, true, {0, 0.5f});
    // The options are the quality names in their own order, so an option's index is also the index
    // of its quality level.
    eng::Dropdown* graphics = UIFactory::CreateDropdown("GraphicsDropdown", c, eng::QualitySettings::names());
    UIFactory::Place(&graphics->gameObject(), {0, 1}, {760, -320}, {560, 64});
    m.graphicsDropdown = graphics;

    // Pinned by the left edge, so x is where the toggle begins; the wider AUTO ACCELERATION then
    // lines up with TOUCH at 60.
    auto toggle = [&](const char* name, const char* label, float x, float y, float width = 300.0f) {
        eng::Toggle* t = UIFactory::CreateToggle(name, c, label, false);
        UIFactory::Place(&t->gameObject(), {0, 1}, {x, y}, {width, 64}, {0, 0.5f});
        return t;
    };
    eng::Toggle* touch = toggle("TouchToggle", "TOUCH", 60, -420);
    eng::Toggle* tilt = toggle("TiltToggle", "TILT", 400, -420);
    m.autoAccelerationToggle = toggle("AutoAccelerationToggle", "AUTO ACCELERATION", 60, -500, 600.0f);
    m.touchToggle = touch;
    m.tiltToggle = tilt;
    // Touch and tilt are one choice: switching either one off picks the other.
    touch->onValueChanged.AddPersistentListener([&m](bool on) {
        if (on)
            m.ToggleTouchControl();
        else
            m.ToggleTiltControl();
    });
    // The mirror of the listener above: tilt going off picks touch, so neither toggle can leave
    // the player without a control type.
    tilt->onValueChanged.AddPersistentListener([&m](bool on) {
        if (on)
            m.ToggleTiltControl();
        else
            m.ToggleTouchControl();
    });

    Label("PlayerNameLabel", c, "PLAYER NAME", 30, GameTheme::mutedText, {0, 1}, {60, -600}, {380, 50},
          TextAnchor::MiddleLeft, true, {0, 0.5f});
    eng::InputField* name = UIFactory::CreateInputField("PlayerNameField", c, "Your name");
    UIFactory::Place(&name->gameObject(), {0, 1}, {760, -600}, {560, 64});
    // The field starts with only its placeholder; the manager reads and fills it through this
    // pointer.
    m.playerNameField = name;

    Action("BackButton", p, "BACK", false, {0, 0}, {kColumnLeft + 150, kBottomRow}, {300, 100}, [&m] { m.Back(); });
}

void BuildLoading(MenuManager& m, Transform* root) {
    // Only a dim: the loading screen takes over once the race starts loading.
    Image* dim = UIFactory::CreateImage("LoadingPanel", root, kDim);
    UIFactory::Stretch(&dim->gameObject());
    m.loadingPanel = &dim->gameObject();
}

// The prompt has its own canvas at order 50, so it lies over every menu screen (10) and still
// under the loading overlay (200).
void BuildPrompt(MenuManager& m) {
    GameObject* canvas = Canvas("MenuPrompt", 50);
    GameObject* panel = Group("PromptPanel", &canvas->transform());
    // The panel is what gets switched on and off; the canvas itself stays active.
    m.promptPanel = panel;
    Image* dim = UIFactory::CreateImage("Dim", &panel->transform(), kDim);
    UIFactory::Stretch(&dim->gameObject());  // catches the pointer: the menu under it waits
    Image* card = UIFactory::CreatePanel("Card", &panel->transform(), GameTheme::panelLight, true);
    UIFactory::Place(&card->gameObject(), {0.5f, 0.5f}, {0, 0}, {1000, 480});
    Transform* c = &card->transform();
    m.promptTitle = Label("PromptTitle", c, "", 56, GameTheme::text, {0.5f, 1}, {0, -80}, {900, 80},
                          TextAnchor::MiddleCenter, true);
    Text* text = Label("PromptText", c, "", 34, GameTheme::text, {0.5f, 1}, {0, -200}, {880, 120},
                       TextAnchor::MiddleCenter);
    // Label sets Overflow, which would run a long question out of the card on one line.
    text->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
    m.promptText = text;
    // The manager binds YES and NO each time it opens the prompt.
    m.cancelButton = Action("CancelButton", c, "NO", false, {0.5f, 0}, {-220, 90}, {360, 100}, nullptr);
    m.acceptButton = Action("AcceptButton", c, "YES", true, {0.5f, 0}, {220, 90}, {360, 100}, nullptr);
    // Set once the accept button exists, so that keyboard or gamepad input starts on YES.
    canvas->GetComponent<eng::Canvas>()->firstSelected = &m.acceptButton->gameObject();
    // Hidden here, because Build's own list of things to hide does not include the prompt.
    panel->SetActive(false);
}

}  // namespace

eng::GameObject* MenuLayout::Build(game::MenuManager& menu) {
    // Comes before any widget is made, since the buttons and icons below ask for their sprites by
    // name while they are being built.
    InterfaceIcons::Register();
    GameObject* canvas = Canvas("Menu", 10);
    Transform* root = &canvas->transform();
    BuildMain(menu, root);
    BuildVehicleSelect(menu, root);
    BuildTrackSelect(menu, root);
    BuildCustomize(menu, root);
    BuildSettings(menu, root);
    // Built after the screens, because later children are drawn on top: the title, price and
    // arrows belong over whichever panel is showing.
    BuildTopBar(menu, root);
    // Last under the root, so the dim covers the screens and the top bar alike.
    BuildLoading(menu, root);
    BuildPrompt(menu);
    // Has to follow BuildMain, which fills in this entry.
    if (auto* first = menu.defaultSelections[static_cast<int>(State::Main)].get())
        canvas->GetComponent<eng::Canvas>()->firstSelected = &first->gameObject();
    // The manager shows each screen's panels; until its first redraw only the main screen shows.
    for (GameObject* p : {menu.vehicleSelectPanel.get(), menu.trackSelectPanel.get(), menu.customizePanel.get(),
                          menu.settingsPanel.get(), menu.loadingPanel.get(), menu.vehicleStats.get(),
                          menu.lockIcon.get(), menu.cartIcon.get(), &menu.previousArrow->gameObject(),
                          &menu.nextArrow->gameObject()})
        p->SetActive(false);
    // Only the menu canvas is returned; the prompt's canvas is reached through the manager's
    // promptPanel.
    return canvas;
}

}  // namespace content
