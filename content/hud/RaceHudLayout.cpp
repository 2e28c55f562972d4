/*
 * Builds the race interface and fills in the references of one RaceUI, which then drives it. Three
 * canvases are stacked by sorting order: the HUD, the screens over it and a fade over both. A
 * Build function for each panel creates its objects, stores them in the RaceUI and points the
 * buttons' clicks back at it; texts that change start empty. Build registers the icons first, then
 * makes the panels, and hides the five screens once they are complete. The charts' area is kept in
 * a file-wide pointer that chartsArea hands out.
 */
#include "content/hud/RaceHudLayout.h"

#include <functional>
#include <string>
#include <string_view>

#include "content/hud/DriveControlIcons.h"
#include "content/hud/HudIcons.h"
#include "content/hud/HudMetrics.h"
#include "content/hud/ResultChartsLayout.h"
#include "content/icons/InterfaceIcons.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/ui/GameTheme.h"

namespace content {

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
using game::RaceUI;
using M = HudMetrics;

namespace {

// Lighter than pure green: the player's row stays legible on the dark plates.
constexpr Color kPlayerGreen{0.35f, 0.95f, 0.45f, 1.0f};
constexpr Color kWarningRed{1.0f, 0.25f, 0.2f, 1.0f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1.0f}, kSilver{0.8f, 0.82f, 0.86f, 1.0f},
    kBronze{0.8f, 0.5f, 0.25f, 1.0f};

// Set by BuildComplete and cleared at the start of Build, so it refers to the HUD built last. It
// is a plain pointer and doesn't keep that object alive.
eng::RectTransform* charts_ = nullptr;

GameObject* Canvas(const char* name, int order) {
    GameObject* go = UIFactory::CreateCanvas(name, order);
    go->GetComponent<eng::Canvas>()->matchWidthOrHeight = 1.0f;  // always 1080 units high
    return go;
}

// An empty object as large as its parent: it can be switched on and off as one, while anchors
// inside it still mean the canvas's edges.
GameObject* Group(std::string name, Transform* parent) {
    GameObject* go = UIFactory::CreateObject(std::move(name), parent);
    UIFactory::Stretch(go);
    return go;
}

// Shortens the calls to ShadowedText and supplies a centred pivot. Callers that place a text by
// its edge must pass their own.
Text* Label(std::string name, Transform* parent, std::string_view text, int size, Color color,
            TextAnchor align, bool bold, Vector2 anchor, Vector2 position, Vector2 box,
            Vector2 pivot = {0.5f, 0.5f}) {
    return RaceHudLayout::ShadowedText(std::move(name), parent, text, size, color, align, bold, anchor,
                                       position, box, pivot);
}

Image* Plate(std::string name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
             Vector2 pivot, Color color = GameTheme::panel) {
    Image* plate = UIFactory::CreatePanel(std::move(name), parent, color);
    UIFactory::Place(&plate->gameObject(), anchor, position, size, pivot);
    // Plates are only background, and a raycast target here would take touches meant for what lies
    // below.
    plate->raycastTarget = false;
    return plate;
}

// Always square and placed by its centre. It ignores the pointer, so an icon on a button leaves
// the click to the button.
Image* Icon(std::string name, Transform* parent, std::string_view sprite, Color color, Vector2 anchor,
            Vector2 position, float size) {
    Image* icon = UIFactory::CreateImage(std::move(name), parent, color, sprite);
    UIFactory::Place(&icon->gameObject(), anchor, position, {size, size});
    icon->raycastTarget = false;
    return icon;
}

// Places by the middle of the card's bottom edge, so a larger y is higher up. A caller that wants
// another corner must place the returned button again.
eng::Button* ScreenButton(std::string name, Transform* parent, std::string_view label, bool primary,
                          Vector2 position, Vector2 size, std::function<void()> action) {
    eng::Button* b =
        UIFactory::CreateButton(std::move(name), parent, label, primary ? GameTheme::primary : GameTheme::control);
    UIFactory::Place(&b->gameObject(), {0.5f, 0.0f}, position, size);
    // The label is found by searching the button's children and is left alone if there is none.
    if (Text* t = b->GetComponentInChildren<Text>()) t->fontSize = 40;
    // The action is moved into the listener, and those passed in this file hold a reference to the
    // RaceUI, so the RaceUI has to outlive the buttons.
    b->onClick.AddPersistentListener(std::move(action));
    return b;
}

// A full-screen dim that catches the pointer, and a centred card on it.
Transform* Screen(const char* name, Transform* parent, Vector2 card, GameObject** panel) {
    // Two results come back: the root through `panel`, for switching dim and card together, and
    // the card's transform, to which the contents are added.
    GameObject* root = Group(name, parent);
    Image* dim = UIFactory::CreateImage("Dim", &root->transform(), kDim);
    UIFactory::Stretch(&dim->gameObject());
    // Created after the dim, and so drawn over it as the later sibling.
    Image* plate = UIFactory::CreatePanel("Card", &root->transform(), GameTheme::panel);
    UIFactory::Place(&plate->gameObject(), {0.5f, 0.5f}, {0, 0}, card);
    *panel = root;
    return &plate->transform();
}

Text* CardTitle(Transform* card, std::string_view text, float top = 40.0f, int size = 64) {
    return Label("Title", card, text, size, GameTheme::text, TextAnchor::MiddleCenter, true, {0.5f, 1.0f},
                 {0, -(top + size * 0.6f)}, {800, size * 1.3f});
}

// A racer row: the RacerInfoUI on the row object, its texts in columns of (x, width, alignment).
struct Column {
    // `x` is the column's left edge within the row, whatever the alignment. A width of zero leaves
    // the column out.
    float x, width;
    TextAnchor align;
};
// The five columns are in the order position, name, vehicle, best lap, total time. One function
// thus serves the standings, the grid and the results, which differ in the columns they fill.
game::RacerInfoUI* Row(Transform* parent, int index, float top, float height, float width, int size,
                       const Column (&cols)[5], bool plate) {
    GameObject* row = UIFactory::CreateObject("Row" + std::to_string(index + 1), parent);
    // `index` counts from 0. Each row is 4 units shorter than its step, which leaves a gap: in the
    // results, index 2 starts at 120 + 2 * 52 = 224 and is 48 high.
    UIFactory::Place(row, {0, 1}, {0, -(top + index * height)}, {width, height - 4}, {0, 1});
    if (plate) {
        Image* bg = UIFactory::CreatePanel("Plate", &row->transform(), GameTheme::panel);
        UIFactory::Stretch(&bg->gameObject());
        bg->raycastTarget = false;
    }
    auto* info = row->AddComponent<game::RacerInfoUI>();
    // Fields, names and `cols` are read with the same index, so the three must keep one order. The
    // pointers let the loop assign the references in the row's component.
    eng::Ref<Text>* fields[] = {&info->position, &info->name, &info->vehicleName, &info->bestLapTime,
                                &info->totalTime};
    const char* names[] = {"Position", "Name", "Vehicle", "BestLap", "Total"};
    for (int c = 0; c < 5; ++c) {
        // A skipped column creates no text and leaves its reference unset, so code that fills rows
        // must allow for that. Of the rest, the first two columns are bold.
        if (cols[c].width <= 0) continue;
        *fields[c] = Label(names[c], &row->transform(), "", size, GameTheme::text, cols[c].align, c < 2,
                           {0, 0.5f}, {cols[c].x, 0}, {cols[c].width, height}, {0, 0.5f});
    }
    return info;
}

// Adds everything seen while driving under one RacePanel, so the whole HUD can be hidden together.
// The groups hang from different edges of the canvas and keep their places as its width changes.
void BuildHud(RaceUI& ui, Transform* canvas) {
    GameObject* race = Group("RacePanel", canvas);
    ui.racePanel = race;
    Transform* root = &race->transform();
    game::RacingUI& r = ui.racingUI;
    // The two colours are handed to the RacingUI; the rows themselves are all created in the
    // normal text colour.
    r.playerColor = kPlayerGreen;
    r.normalColor = GameTheme::text;

    // Top left: where the player stands, above the clocks.
    Image* plate = Plate("PositionPlate", root, {0, 1}, {M::kSideMargin, -M::kTopMargin},
                         {M::kPlateWidth, M::kPlateHeight}, {0, 1});
    Transform* p = &plate->transform();
    // 430 - 2 * 22 = 386, the text width left between the two paddings.
    const float pad = 22.0f, w = M::kPlateWidth - 2 * pad;
    // `top` runs from the plate's upper edge to the text box's upper edge. Anchor and pivot are
    // both top left, so it is only negated.
    auto line = [&](const char* name, float top, float height, int size, Color color, bool bold) {
        return Label(name, p, "", size, color, TextAnchor::MiddleLeft, bold, {0, 1}, {pad, -top},
                     {w, height}, {0, 1});
    };
    r.rank = line("Rank", 8, 96, 80, GameTheme::text, true);
    r.lap = line("Lap", 100, 54, 46, GameTheme::primary, true);
    r.currentLapTime = line("CurrentLapTime", 156, 36, 30, GameTheme::text, false);
    r.totalTime = line("TotalTime", 192, 36, 30, GameTheme::text, false);
    r.previousLapTime = line("PreviousLapTime", 228, 28, 26, GameTheme::mutedText, false);
    // The last line ends at 256 + 28 = 284, inside the plate's 300; a further line needs a higher
    // plate, and the standings start below that by kStandingsTop.
    r.bestLapTime = line("BestLapTime", 256, 28, 26, GameTheme::mutedText, false);

    GameObject* standings = UIFactory::CreateObject("Standings", root);
    UIFactory::Place(standings, {0, 1}, {M::kSideMargin, -M::kStandingsTop},
                     {M::kStandingsWidth, M::kStandingsRow * M::kRows}, {0, 1});
    // Only position and name are shown here. The name runs from 64 to 64 + 254 = 318, which leaves
    // 12 free in a row 330 wide.
    const Column cols[5] = {{12, 44, TextAnchor::MiddleCenter},
                            {64, M::kStandingsWidth - 76, TextAnchor::MiddleLeft},
                            {0, 0, TextAnchor::MiddleLeft},
                            {0, 0, TextAnchor::MiddleLeft},
                            {0, 0, TextAnchor::MiddleLeft}};
    // The rows are added in order from the top, so an index in the list is also the place on the
    // screen.
    for (int i = 0; i < M::kRows; ++i)
        r.inRaceStandings.emplace_back(Row(&standings->transform(), i, 0, M::kStandingsRow, M::kStandingsWidth,
                                           26, cols, true));

    // Top centre: the pause button for the mouse, the race messages under it.
    Image* pause = UIFactory::CreateImage("PauseButton", root, GameTheme::panel, "UI/Circle");
    UIFactory::Place(&pause->gameObject(), {0.5f, 1}, {0, -(M::kTopMargin + M::kPauseSize / 2)},
                     {M::kPauseSize, M::kPauseSize});
    Icon("Icon", &pause->transform(), "Icon/Pause", GameTheme::text, {0.5f, 0.5f}, {}, M::kPauseSize * 0.5f);
    auto* pauseButton = pause->gameObject().AddComponent<eng::Button>();
    pauseButton->targetGraphic = pause;
    // The listener keeps a reference to the RaceUI, which lives on its own object outside this
    // canvas.
    pauseButton->onClick.AddPersistentListener([&ui] { ui.PauseResume(); });

    // The info line's top is 28 + 140 + 14 = 182, level with the space under the speed cluster;
    // half its height is added since it is placed by its centre, which gives 212.
    r.raceInfo = Label("RaceInfo", root, "", 42, GameTheme::text, TextAnchor::MiddleCenter, true, {0.5f, 1},
                       {0, -(M::kInfoTop + M::kInfoHeight / 2)}, {M::kInfoWidth, M::kInfoHeight});

    // Centre: the countdown, the wrong-way warning and the finishing word.
    r.countdown = Label("Countdown", root, "", 220, GameTheme::text, TextAnchor::MiddleCenter, true,
                        {0.5f, 0.5f}, {0, 120}, {700, 260});
    // Occupies the same spot as the countdown. Both start empty, so neither covers the other until
    // a text is set.
    r.finishedText = Label("FinishedText", root, "", 96, GameTheme::primary, TextAnchor::MiddleCenter, true,
                           {0.5f, 0.5f}, {0, 120}, {1000, 120});
    Image* warning = Icon("WrongwayImage", root, "Icon/Warning", kWarningRed, {0.5f, 0.5f}, {-250, 260}, 84);
    // An image has no empty state as a text has, so it is switched off where the warning's text
    // simply starts blank.
    warning->gameObject().SetActive(false);
    r.wrongwayImage = warning;
    // The box runs from -200 to 280 and the sign's right edge is at -250 + 42 = -208, so the two
    // stand 8 apart and read as one message.
    r.wrongwayText = Label("WrongwayText", root, "", 64, kWarningRed, TextAnchor::MiddleCenter, true,
                           {0.5f, 0.5f}, {40, 260}, {480, 84});

    // The drift race's counters, top centre under the messages.
    game::DriftingUI& d = ui.driftUI;
    // Hangs by its top centre at 182 + 60 + 12 = 254, just under the race messages.
    Image* drift = Plate("DriftPanel", root, {0.5f, 1}, {0, -M::kDriftTop}, {M::kDriftWidth, M::kDriftHeight},
                         {0.5f, 1});
    d.driftPanel = &drift->gameObject();
    Transform* dp = &drift->transform();
    // The box height follows the font at 1.2 times its size, so the 56 line from 8 ends at 75.2,
    // right above the next at 76.
    auto driftLine = [&](const char* name, float x, float top, float width, int size, Color color) {
        return Label(name, dp, "", size, color, TextAnchor::MiddleCenter, true, {0.5f, 1}, {x, -top},
                     {width, size * 1.2f}, {0.5f, 1});
    };
    d.totalDriftPoints = driftLine("TotalDriftPoints", 0, 8, 660, 56, GameTheme::text);
    d.currentDriftPoints = driftLine("CurrentDriftPoints", -110, 76, 420, 40, GameTheme::primary);
    // Shares a row with the current points: those span -320 to 100 and this spans 130 to 330, so a
    // wide number doesn't run into the multiplier.
    d.driftMultiplier = driftLine("DriftMultiplier", 230, 72, 200, 48, GameTheme::accent);
    d.driftStatus = driftLine("DriftStatus", 0, 124, 660, 40, GameTheme::text);
    // References, colours and names are matched by index, gold first; reordering one means
    // reordering all three.
    eng::Ref<Text>* medals[] = {&d.goldPoints, &d.silverPoints, &d.bronzePoints};
    const Color medalColors[] = {kGold, kSilver, kBronze};
    const char* medalNames[] = {"GoldPoints", "SilverPoints", "BronzePoints"};
    for (int i = 0; i < 3; ++i) {
        // Gives -220, 0 and 220. For gold the dot is centred at -290 and its text runs from -270
        // to -120, clear of silver's dot at -70.
        const float x = -220.0f + 220.0f * i;
        Icon(std::string(medalNames[i]) + "Medal", dp, "UI/Circle", medalColors[i], {0.5f, 0}, {x - 70, 30}, 24);
        *medals[i] = Label(medalNames[i], dp, "", 26, GameTheme::text, TextAnchor::MiddleLeft, true, {0.5f, 0},
                           {x - 50, 30}, {150, 32}, {0, 0.5f});
    }
    // A plain race has no use for these counters, so the panel starts off.
    drift->gameObject().SetActive(false);

    // Top right, left of the minimap: the dial with its needle and gear, the speed beside it.
    game::VehicleUI& v = ui.vehicleUI;
    // Its right edge stands 380 units from the canvas's, which leaves that strip free for the map.
    Image* cluster = Plate("SpeedCluster", root, {1, 1}, {-M::kMapReserve, -M::kTopMargin},
                           {M::kClusterWidth, M::kClusterHeight}, {1, 1});
    Transform* c = &cluster->transform();
    // 140 - 16 = 124, so the dial keeps 8 units clear above and below.
    const float dial = M::kClusterHeight - 16.0f;
    // The dial's object carries no image: it only gives ring, needle, hub and gear a common square
    // to anchor to.
    GameObject* dialGo = UIFactory::CreateObject("Dial", c);
    UIFactory::Place(dialGo, {0, 0.5f}, {12 + dial / 2, 0}, {dial, dial});
    Image* ring = UIFactory::CreateImage("Ring", &dialGo->transform(), GameTheme::accent, "UI/Ring");
    UIFactory::Stretch(&ring->gameObject());
    ring->raycastTarget = false;
    GameObject* needle = UIFactory::CreateObject("Needle", &dialGo->transform());
    // Pivot at the dial's centre, the art pointing left: turning it by minus the angle sweeps it
    // clockwise over the top.
    UIFactory::Place(needle, {0.5f, 0.5f}, {}, {dial * 0.44f, 8}, {1.0f, 0.5f});
    // The art is a child stretched over the needle, so turning the needle's own transform carries
    // it along around the dial's centre.
    Image* needleArt = UIFactory::CreateImage("Art", &needle->transform(), GameTheme::primary, "UI/RoundedRect");
    needleArt->type = eng::ImageType::Sliced;
    UIFactory::Stretch(&needleArt->gameObject());
    needleArt->raycastTarget = false;
    // Shows the needle at rest from the first frame, before a speed has been set.
    needle->transform().SetLocalRotation(eng::Quaternion::Euler(0, 0, -v.minNeedleAngle));
    v.needle = needle->GetComponent<eng::RectTransform>();
    // Created after the needle, so it covers the needle's root. The hub's radius is about 28.5 and
    // the needle is about 54.6 long, so only the outer 26 show and the gear stays readable.
    Icon("Hub", &dialGo->transform(), "UI/Circle", GameTheme::panelLight, {0.5f, 0.5f}, {}, dial * 0.46f);
    v.currentGear = Label("CurrentGear", &dialGo->transform(), "", 44, GameTheme::text, TextAnchor::MiddleCenter,
                          true, {0.5f, 0.5f}, {0, 0}, {dial * 0.46f, dial * 0.46f});
    // 430 - 124 - 44 = 262. With 18 free at the right, speed and nitro start at 150 while the dial
    // ends at 136, which leaves 14 between them.
    const float right = M::kClusterWidth - dial - 44.0f;
    v.currentSpeed = Label("CurrentSpeed", c, "", 54, GameTheme::text, TextAnchor::MiddleRight, true, {1, 0.5f},
                           {-18, 12}, {right, 72}, {1, 0.5f});
    // The nitro bar alone, no track under it: a drive without nitro hides it and leaves nothing.
    Image* nitro = UIFactory::CreateImage("NitroBar", c, GameTheme::primary, "UI/RoundedRect");
    // Filled draws only a share of the image, so the nitro level needs no resizing of the bar.
    nitro->type = eng::ImageType::Filled;
    nitro->fillMethod = eng::FillMethod::Horizontal;
    UIFactory::Place(&nitro->gameObject(), {1, 0.5f}, {-18, -40}, {right, 12}, {1, 0.5f});
    nitro->raycastTarget = false;
    v.nitroBar = nitro;
}

// Lists the starters and holds the button that begins the countdown. The rows exist for the full
// grid size and are empty until they are written.
void BuildGrid(RaceUI& ui, Transform* canvas) {
    GameObject* panel = nullptr;
    Transform* card = Screen("StartingGridPanel", canvas, {900, 600}, &panel);
    ui.startingGridPanel = panel;
    Icon("Flag", card, "Icon/Flag", GameTheme::primary, {0.5f, 1}, {-300, -70}, 64);
    CardTitle(card, "STARTING GRID", 30, 56);
    const Column cols[5] = {{40, 70, TextAnchor::MiddleCenter},
                            {130, 380, TextAnchor::MiddleLeft},
                            {530, 330, TextAnchor::MiddleLeft},
                            {0, 0, TextAnchor::MiddleLeft},
                            {0, 0, TextAnchor::MiddleLeft}};
    // The last row starts at 112 + 7 * 46 = 434 and ends at 476. START's upper edge is at 488 on
    // this 600 card, so a taller row step would run into it.
    for (int i = 0; i < M::kRows; ++i)
        ui.startingGrid.emplace_back(Row(card, i, 112, 46, 900, 32, cols, false));
    ScreenButton("StartButton", card, "START", true, {0, 64}, {420, 96}, [&ui] {
        // The delay is read when the button is pressed, not when it is built, so a RaceManager may
        // appear later. Without one the countdown runs from 3 seconds.
        ui.StartCountDown(game::RaceManager::instance ? game::RaceManager::instance->countdownDelay : 3.0f);
    });
}

// The three buttons are 100 high with centres 115 apart, which leaves 15 between them. The first
// and third both leave this screen through the RaceUI, which has to see to hiding the panel.
void BuildPause(RaceUI& ui, Transform* canvas) {
    GameObject* panel = nullptr;
    Transform* card = Screen("PausePanel", canvas, {900, 600}, &panel);
    ui.pausePanel = panel;
    CardTitle(card, "PAUSED", 50, 80);
    ScreenButton("ResumeButton", card, "RESUME", true, {0, 330}, {480, 100}, [&ui] { ui.PauseResume(); });
    ScreenButton("RestartButton", card, "RESTART", false, {0, 215}, {480, 100}, [&ui] { ui.Restart(); });
    ScreenButton("ExitButton", card, "EXIT", false, {0, 100}, {480, 100}, [&ui] { ui.Exit(); });
}

void BuildFail(RaceUI& ui, Transform* canvas) {
    GameObject* panel = nullptr;
    Transform* card = Screen("FailRacePanel", canvas, {900, 600}, &panel);
    ui.failRacePanel = panel;
    // Title and reason are stored and left empty, so one panel can serve every cause of failure.
    ui.failTitle = Label("FailTitle", card, "", 72, kWarningRed, TextAnchor::MiddleCenter, true, {0.5f, 1},
                         {0, -110}, {820, 96});
    ui.failReason = Label("FailReason", card, "", 34, GameTheme::text, TextAnchor::MiddleCenter, false,
                          {0.5f, 1}, {0, -200}, {820, 50});
    // Centres 130 apart leave 30 between the two buttons.
    ScreenButton("RetryButton", card, "RETRY", true, {0, 240}, {480, 100}, [&ui] { ui.Restart(); });
    ScreenButton("ExitButton", card, "EXIT", false, {0, 110}, {480, 100}, [&ui] { ui.Exit(); });
}

// Two results blocks, race and drift, share the left of the card, with the charts on the right and
// rewards and buttons along the bottom. Only the drift block is switched off here, so the card
// opens as a race result unless the RaceUI changes that.
void BuildComplete(RaceUI& ui, Transform* canvas) {
    GameObject* panel = nullptr;
    Transform* card = Screen("RaceCompletePanel", canvas, {1500, 840}, &panel);
    ui.raceCompletePanel = panel;

    // The results list in the left 880, the charts in the right 540.
    GameObject* results = UIFactory::CreateObject("RaceResultsPanel", card);
    // The list ends at 30 + 880 = 910 and the charts begin at 1500 - 30 - 540 = 930, so 20 units
    // separate them.
    UIFactory::Place(results, {0, 1}, {30, -30}, {880, 620}, {0, 1});
    ui.raceResultsPanel = results;
    Transform* rp = &results->transform();
    Icon("Trophy", rp, "Icon/Trophy", GameTheme::primary, {0, 1}, {40, -40}, 64);
    Label("Title", rp, "RACE RESULTS", 56, GameTheme::text, TextAnchor::MiddleLeft, true, {0, 1}, {90, -40},
          {700, 72}, {0, 0.5f});
    // Used for both the headings and the rows, which keeps them in line. The last column ends at
    // 690 + 190 = 880, the panel's full width.
    const Column cols[5] = {{0, 70, TextAnchor::MiddleCenter},
                            {80, 270, TextAnchor::MiddleLeft},
                            {360, 140, TextAnchor::MiddleLeft},
                            {510, 170, TextAnchor::MiddleLeft},
                            {690, 190, TextAnchor::MiddleLeft}};
    const char* heads[] = {"POS", "RACER", "TRUCK", "BEST LAP", "TIME"};
    for (int c = 0; c < 5; ++c)
        Label(std::string("Head") + heads[c], rp, heads[c], 24, GameTheme::mutedText, cols[c].align, true,
              {0, 1}, {cols[c].x, -100}, {cols[c].width, 30}, {0, 0.5f});
    // Eight rows reach 120 + 7 * 52 + 48 = 532, inside the panel's 620.
    for (int i = 0; i < M::kRows; ++i) ui.raceResults.emplace_back(Row(rp, i, 120, 52, 880, 30, cols, false));

    GameObject* chart = UIFactory::CreateObject("Charts", card);
    UIFactory::Place(chart, {1, 1}, {-30, -30}, {540, 560}, {1, 1});
    // Kept for chartsArea as well as for the charts' own layout in the next call.
    charts_ = chart->GetComponent<eng::RectTransform>();
    ResultChartsLayout::Build(*charts_);

    // The drift race's results in the same place as the list.
    GameObject* drift = UIFactory::CreateObject("DriftResultsPanel", card);
    // Same rectangle as the race list, so the two must not be visible together.
    UIFactory::Place(drift, {0, 1}, {30, -30}, {880, 620}, {0, 1});
    ui.driftResultsPanel = drift;
    Transform* dr = &drift->transform();
    Label("Title", dr, "DRIFT RESULTS", 56, GameTheme::text, TextAnchor::MiddleLeft, true, {0, 1}, {0, -40},
          {700, 72}, {0, 0.5f});
    eng::Ref<Text>* lines[] = {&ui.driftResults.totalPoints, &ui.driftResults.driftRaceTime,
                               &ui.driftResults.bestDrift, &ui.driftResults.longestDrift};
    const char* lineNames[] = {"TotalPoints", "DriftRaceTime", "BestDrift", "LongestDrift"};
    // The centres step down by 70 from 140 to 350. The total comes first and is the only line in
    // large bold type.
    for (int i = 0; i < 4; ++i)
        *lines[i] = Label(lineNames[i], dr, "", i == 0 ? 52 : 36, GameTheme::text, TextAnchor::MiddleLeft, i == 0,
                          {0, 1}, {0, -(140 + 70.0f * i)}, {860, 60}, {0, 0.5f});
    eng::Ref<Image>* medals[] = {&ui.driftResults.gold, &ui.driftResults.silver, &ui.driftResults.bronze};
    const Color medalColors[] = {kGold, kSilver, kBronze};
    const char* medalNames[] = {"Gold", "Silver", "Bronze"};
    for (int i = 0; i < 3; ++i) {
        Image* m = Icon(medalNames[i], dr, "UI/Circle", medalColors[i], {0, 1}, {60 + 130.0f * i, -480}, 100);
        // Each medal starts hidden and has its own place, so showing one doesn't shift the others.
        m->gameObject().SetActive(false);
        *medals[i] = m;
    }
    drift->SetActive(false);

    // Rewards along the bottom left, the buttons bottom right.
    GameObject* rewards = UIFactory::CreateObject("Rewards", card);
    // Stands on the bottom edge up to 180; the results above end 190 from the bottom, which leaves
    // 10 between.
    UIFactory::Place(rewards, {0, 0}, {30, 30}, {880, 150}, {0, 0});
    Transform* rw = &rewards->transform();
    Icon("Coin", rw, "Icon/Coin", GameTheme::primary, {0, 1}, {24, -28}, 44);
    // The three reward lines start blank and need no hiding when there is nothing to report.
    ui.rewardTexts.rewardCurrency = Label("RewardCurrency", rw, "", 36, GameTheme::text, TextAnchor::MiddleLeft,
                                          true, {0, 1}, {60, -28}, {800, 50}, {0, 0.5f});
    ui.rewardTexts.rewardVehicle = Label("RewardVehicle", rw, "", 30, GameTheme::accent, TextAnchor::MiddleLeft,
                                         false, {0, 1}, {0, -80}, {860, 40}, {0, 0.5f});
    ui.rewardTexts.rewardTrack = Label("RewardTrack", rw, "", 30, GameTheme::accent, TextAnchor::MiddleLeft,
                                       false, {0, 1}, {0, -120}, {860, 40}, {0, 0.5f});
    eng::Button* cont = ScreenButton("ContinueButton", card, "CONTINUE", true, {0, 0}, {320, 96}, [&ui] { ui.Exit(); });
    // Replaces the bottom-centre placement made by ScreenButton. Half the size is added to the
    // margin of 30, so the centre is at (-190, 78) from the bottom-right corner.
    UIFactory::Place(&cont->gameObject(), {1, 0}, {-30 - 160, 30 + 48}, {320, 96});
    eng::Button* again =
        ScreenButton("RestartButton", card, "RESTART", false, {0, 0}, {320, 96}, [&ui] { ui.Restart(); });
    // One button width and a gap of 24 further left: centred at -534 it spans -694 to -374, and
    // CONTINUE starts at -350. It is created second although it stands first from the left,
    // because creation order settles the focus.
    UIFactory::Place(&again->gameObject(), {1, 0}, {-30 - 320 - 24 - 160, 30 + 48}, {320, 96});
}

void BuildReplay(RaceUI& ui, Transform* canvas) {
    // No dim: the replay is what the player watches.
    GameObject* panel = Group("ReplayPanel", canvas);
    ui.replayPanel = panel;
    Image* track = UIFactory::CreateImage("ProgressTrack", &panel->transform(), GameTheme::track, "UI/RoundedRect");
    track->type = eng::ImageType::Sliced;
    // Centred 20 above the bottom margin, at 76 units from the edge.
    UIFactory::Place(&track->gameObject(), {0.5f, 0}, {0, M::kBottomMargin + 20}, {1200, 14});
    track->raycastTarget = false;
    Image* bar = UIFactory::CreateImage("ProgressBar", &track->transform(), GameTheme::primary, "UI/RoundedRect");
    bar->type = eng::ImageType::Filled;
    bar->fillMethod = eng::FillMethod::Horizontal;
    // Emptied here so that the bar doesn't show as complete before the first progress arrives. It
    // is stretched over the track, and its fill amount alone sets the visible length.
    bar->SetFillAmount(0);
    UIFactory::Stretch(&bar->gameObject());
    bar->raycastTarget = false;
    ui.progressBar = bar;
}

}  // namespace

// Null until Build has run; a later Build makes it point to the new charts.
eng::RectTransform* RaceHudLayout::chartsArea() { return charts_; }

// Call order matters: icons are registered before the images that name them, and each panel is
// stored before the loop below reads it. The returned RaceUI belongs to the holder object made
// here.
game::RaceUI* RaceHudLayout::Build() {
    DriveControlIcons::Register();
    HudIcons::Register();
    InterfaceIcons::Register();
    charts_ = nullptr;
    // The RaceUI sits on an object apart from the canvases, so hiding a panel or a canvas doesn't
    // switch off the component that must show it again.
    GameObject* holder = GameObject::Create("RaceUI");
    auto* ui = holder->AddComponent<RaceUI>();

    GameObject* hud = Canvas("RaceHUD", M::kHudOrder);
    BuildHud(*ui, &hud->transform());

    GameObject* screens = Canvas("RaceScreens", M::kScreensOrder);
    // Keys and pads work the grid, pause, fail and result buttons; the HUD's canvas stays off so
    // the arrows keep driving. Each card's first button (START, RESUME, RETRY, CONTINUE) is the
    // first its panel holds, so it takes the focus.
    screens->GetComponent<eng::Canvas>()->navigable = true;
    BuildGrid(*ui, &screens->transform());
    BuildPause(*ui, &screens->transform());
    BuildFail(*ui, &screens->transform());
    BuildComplete(*ui, &screens->transform());
    BuildReplay(*ui, &screens->transform());
    // Done after the building, when all five references are set. The race panel isn't in the list
    // and stays visible.
    for (GameObject* p : {ui->startingGridPanel.get(), ui->pausePanel.get(), ui->failRacePanel.get(),
                          ui->raceCompletePanel.get(), ui->replayPanel.get()})
        p->SetActive(false);

    GameObject* fade = Canvas("ScreenFade", M::kFadeOrder);
    // Black with zero alpha over the whole canvas: raising the alpha darkens everything, as this
    // canvas has the highest order.
    Image* black = UIFactory::CreateImage("Fade", &fade->transform(), Color(0, 0, 0, 0));
    UIFactory::Stretch(&black->gameObject());
    black->raycastTarget = false;  // clear, it must never eat a click
    ui->screenFade = black;
    return ui;
}

// The common way to make a HUD text, also used by the gate course's texts, so a change here
// reaches them too.
Text* RaceHudLayout::ShadowedText(std::string name, Transform* parent, std::string_view text, int size,
                                  Color color, TextAnchor align, bool bold, Vector2 anchor, Vector2 position,
                                  Vector2 box, Vector2 pivot) {
    Text* t = UIFactory::CreateText(std::move(name), parent, text, size, color, align,
                                    bold ? FontStyle::Bold : FontStyle::Normal);
    // A text longer than its box runs past the edge on the same line rather than wrapping onto the
    // line below it.
    t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    t->raycastTarget = false;
    UIFactory::Place(&t->gameObject(), anchor, position, box, pivot);
    auto* shadow = t->gameObject().AddComponent<eng::Shadow>();
    // The offset is negative because y points up, so the shadow falls 3 units below the letters.
    shadow->effectDistance = {0, -M::kShadowDrop};
    shadow->effectColor = Color(0, 0, 0, M::kShadowAlpha);
    return t;
}

}  // namespace content
