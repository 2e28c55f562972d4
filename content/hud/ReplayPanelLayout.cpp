/*
 * Adds the replay controls to a race UI that already exists: save and replay buttons on the result
 * card, a row of playback buttons, and a strip for scrubbing over the progress bar. The buttons
 * call one controls component, which in turn receives the texts and the button row it has to
 * update. With a viewer passed in, that component is used and the result card is left alone;
 * otherwise a new one is created. Each part is skipped when the panel or bar it hangs on is
 * absent.
 */
#include "content/hud/ReplayPanelLayout.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/hud/HudMetrics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/hud/RaceUI.h"
#include "game/hud/ReplayScreenControls.h"
#include "game/hud/ReplayScrubBar.h"
#include "game/ui/GameTheme.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::Text;
using eng::TextAnchor;
using eng::Transform;
using eng::UIFactory;
using eng::Vector2;
using game::GameTheme;
using game::ReplayScreenControls;
using M = HudMetrics;

namespace {

// The position is the button's centre relative to the anchor. The label size is set afterwards on
// the text found among the button's children.
eng::Button* Button(std::string name, Transform* parent, std::string_view label, bool primary, Vector2 anchor,
                    Vector2 position, Vector2 size, int fontSize, std::function<void()> action) {
    eng::Button* b = UIFactory::CreateButton(std::move(name), parent, label,
                                             primary ? GameTheme::primary : GameTheme::control);
    UIFactory::Place(&b->gameObject(), anchor, position, size);
    if (Text* t = b->GetComponentInChildren<Text>()) t->fontSize = fontSize;
    b->onClick.AddPersistentListener(std::move(action));
    return b;
}

Text* Note(std::string name, Transform* parent, int size, TextAnchor align, Vector2 anchor, Vector2 position,
           Vector2 box) {
    Text* t = UIFactory::CreateText(std::move(name), parent, "", size, GameTheme::text, align,
                                    eng::FontStyle::Bold);
    t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    // Keeps the text from catching clicks meant for whatever lies under it.
    t->raycastTarget = false;
    UIFactory::Place(&t->gameObject(), anchor, position, box);
    auto* shadow = t->gameObject().AddComponent<eng::Shadow>();
    shadow->effectDistance = {0, -M::kShadowDrop};
    shadow->effectColor = Color(0, 0, 0, M::kShadowAlpha);
    return t;
}

// Over the result card's CONTINUE / RESTART pair, the same widths: REPLAY above RESTART.
void BuildResultButtons(game::RaceUI& ui, ReplayScreenControls& c) {
    GameObject* panel = ui.raceCompletePanel.get();
    Transform* card = panel ? panel->transform().Find("Card") : nullptr;
    // Without a card the controls' savedText and replayButtons are left as they were.
    if (!card) return;
    GameObject* row = UIFactory::CreateObject("ReplayButtons", card);
    UIFactory::Stretch(row);
    Transform* r = &row->transform();
    // Centre height from the card's bottom: 30 margin, 96 for the lower buttons, a 24 gap and half
    // of this row's 80, so 190.
    const float y = 30 + 96 + 24 + 40;
    // The lambdas here and below refer to the component itself, not to the parameter, so they stay
    // valid after this function returns but need the component to outlive the buttons.
    Button("SaveReplayButton", r, "SAVE REPLAY", false, {1, 0}, {-30 - 160, y}, {320, 80}, 34,
           [&c] { c.SaveReplay(); });
    Button("ReplayButton", r, "REPLAY", false, {1, 0}, {-30 - 320 - 24 - 160, y}, {320, 80}, 34,
           [&c] { c.ViewReplay(); });
    // Its box ends 728 from the card's right edge, 34 clear of the REPLAY button's left side at
    // 694; right alignment keeps the words next to that button.
    c.savedText =
        Note("SavedText", r, 30, TextAnchor::MiddleRight, {1, 0}, {-30 - 2 * 344 - 140, y}, {260, 44});
    c.replayButtons = row;
}

// A row of small buttons centred above the bar.
void BuildPlaybackRow(game::RaceUI& ui, ReplayScreenControls& c, bool viewer) {
    GameObject* panel = ui.replayPanel.get();
    if (!panel) return;
    GameObject* row = UIFactory::CreateObject("ReplayControls", &panel->transform());
    UIFactory::Place(row, {0.5f, 0}, {0, M::kBottomMargin + 20 + 60}, {1200, 72});
    Transform* r = &row->transform();
    struct Entry {
        const char* name;
        const char* label;
        std::function<void()> action;
    };
    std::vector<Entry> entries;
    // The viewer steps, slows and reverses through separate actions, while the race's own replay
    // picks fixed speeds, with a negative value for rewind.
    if (viewer)
        entries = {{"Pause", "PAUSE", [&c] { c.Pause(); }},
                   {"StepBack", "<", [&c] { c.StepBack(); }},
                   {"StepForward", ">", [&c] { c.StepForward(); }},
                   {"Slower", "SLOWER", [&c] { c.Slower(); }},
                   {"Faster", "FASTER", [&c] { c.Faster(); }},
                   {"Reverse", "REVERSE", [&c] { c.Reverse(); }},
                   {"Camera", "CAMERA", [&c] { c.SwitchCamera(); }},
                   {"Restart", "RESTART", [&c] { c.Restart(); }},
                   {"Exit", "EXIT", [&c] { c.Exit(); }}};
    else
        entries = {{"Rewind", "REWIND", [&c] { c.RaceSpeed(-2); }},
                   {"Pause", "PAUSE", [&c] { c.Pause(); }},
                   {"Double", "x2", [&c] { c.RaceSpeed(2); }},
                   {"Quadruple", "x4", [&c] { c.RaceSpeed(4); }},
                   {"Camera", "CAMERA", [&c] { c.SwitchCamera(); }},
                   {"Restart", "RESTART", [&c] { c.Restart(); }},
                   {"Exit", "EXIT", [&c] { c.Exit(); }}};
    // Word buttons wide enough for "REVERSE" and "RESTART"; the step arrows narrow.
    const auto widthOf = [](const Entry& e) { return std::string_view(e.label).size() <= 2 ? 64.0f : 204.0f; };
    const float gap = 10;
    // Starts at minus one gap to cancel the one added after the last button. The race's seven
    // buttons give 5 x 204 + 2 x 64 + 6 x 10 = 1208.
    float span = -gap;
    for (const Entry& e : entries) span += widthOf(e) + gap;
    // For that row the first button begins at -604 + 60 = -544, so the buttons sit 60 right of
    // centre.
    float x = -span / 2 + 60;  // the speed text takes the left end
    for (Entry& e : entries) {
        const float width = widthOf(e);
        // Placed by centre, hence the half width. The action is moved out of the entry, which is
        // why the loop takes entries by non-const reference.
        Button(std::string(e.name) + "Button", r, e.label, false, {0.5f, 0.5f}, {x + width / 2, 0},
               {width, 64}, 22, std::move(e.action));
        x += width + gap;
    }
    // In the race's row this box spans -724 to -584, ending 40 before the first button.
    c.rateText =
        Note("RateText", r, 30, TextAnchor::MiddleLeft, {0.5f, 0.5f}, {-span / 2 - 50, 0}, {140, 44});
}

// A clear strip over the bar, taller than it, that takes the pointer.
void BuildScrubArea(game::RaceUI& ui) {
    eng::Image* bar = ui.progressBar.get();
    Transform* track = bar ? bar->transform().parent() : nullptr;
    if (!track) return;
    eng::Image* area = UIFactory::CreateImage("ScrubArea", track, Color(1, 1, 1, 0));
    // The negative insets push the strip 18 units past the track above and below, giving a thin
    // bar a larger target. Zero alpha hides the image, yet it still takes the pointer.
    UIFactory::Stretch(&area->gameObject(), 0, -18, 0, -18);
    area->raycastTarget = true;
    area->gameObject().AddComponent<game::ReplayScrubBar>();
}

}  // namespace

// Pass null for the race's own replay; the new component then lives on its own root object. The
// caller gets back whichever component the buttons were wired to. The UI's panels and progress bar
// have to be in place before this call, since nothing is added for them later.
ReplayScreenControls* ReplayPanelLayout::Build(game::RaceUI& ui, ReplayScreenControls* viewer) {
    ReplayScreenControls* c = viewer;
    if (!c) c = GameObject::Create("ReplayControls")->AddComponent<ReplayScreenControls>();
    if (!viewer) BuildResultButtons(ui, *c);
    BuildPlaybackRow(ui, *c, viewer != nullptr);
    BuildScrubArea(ui);
    return c;
}

}  // namespace content
