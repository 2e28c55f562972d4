/*
 * Drives the UI event system with made-up pointer input and checks which objects get which events,
 * in what order and where. Most tests build a canvas in LoadScene, send presses, moves and
 * releases through the fixture's helpers or ProcessPointer, and then compare a log or a click
 * count. Recorder keeps that log for plain images, while buttons are checked through their onClick
 * listeners. Hits depend on what is drawn in front, so the order in which objects are created in a
 * scene matters.
 */
#include "UITestSupport.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITheme.h"

using namespace eng;

namespace {
// Records every pointer event it gets, with the position.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // The position is copied at the time of the call, so a log entry keeps its own place even
    // though later events carry other positions.
    struct Event {
        std::string what;
        Vector2 at;
    };
    std::vector<Event> events;
    // Joins the names with single spaces in order of arrival, for example "enter down up click".
    // An object that got no event gives an empty string, which tests use to show that it was
    // passed over.
    std::string Names() const {
        std::string s;
        for (const Event& e : events) s += (s.empty() ? "" : " ") + e.what;
        return s;
    }
    void OnPointerDown(PointerEventData& e) override { events.push_back({"down", e.position}); }
    void OnPointerUp(PointerEventData& e) override { events.push_back({"up", e.position}); }
    void OnPointerClick(PointerEventData& e) override { events.push_back({"click", e.position}); }
    void OnBeginDrag(PointerEventData& e) override { events.push_back({"begin", e.position}); }
    void OnDrag(PointerEventData& e) override { events.push_back({"drag", e.position}); }
    void OnEndDrag(PointerEventData& e) override { events.push_back({"end", e.position}); }
    void OnPointerEnter(PointerEventData& e) override { events.push_back({"enter", e.position}); }
    void OnPointerExit(PointerEventData& e) override { events.push_back({"exit", e.position}); }
};
}  // namespace

class EventSystemTest : public test::UITest {
protected:
    // Anchor and pivot are both {0, 0}, so pos places the image's own corner, measured from the
    // canvas corner, and the image extends from there by size.
    Image* AddImage(Transform* parent, const char* name, Vector2 pos, Vector2 size) {
        Image* img = UIFactory::CreateImage(name, parent, Color::white());
        UIFactory::Place(&img->gameObject(), {0, 0}, pos, size, {0, 0});
        return img;
    }
};

TEST_F(EventSystemTest, AClickRunsSceneBoundListenersThenRunTimeOnesInOrder) {
    Button* button = nullptr;
    std::vector<std::string> calls;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        button = UIFactory::CreateButton("Play", canvas, "PLAY", UITheme::current().primary);
        // Persistent listeners stand for the wiring of the scene. They run before those added with
        // AddListener, and each group keeps the order in which it was added.
        button->onClick.AddPersistentListener([&] { calls.push_back("scene 1"); });
        button->onClick.AddPersistentListener([&] { calls.push_back("scene 2"); });
    });
    button->onClick.AddListener([&] { calls.push_back("run 1"); });
    button->onClick.AddListener([&] { calls.push_back("run 2"); });
    Click(&button->gameObject());
    EXPECT_EQ(calls, (std::vector<std::string>{"scene 1", "scene 2", "run 1", "run 2"}));

    // "Its only action becomes X": removing all keeps the scene's wiring.
    calls.clear();
    // Removes the run-time listeners "run 1" and "run 2" but not the persistent ones, so the next
    // click gives the two scene calls and then the new one.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls.push_back("only"); });
    Click(&button->gameObject());
    EXPECT_EQ(calls, (std::vector<std::string>{"scene 1", "scene 2", "only"}));
}

TEST_F(EventSystemTest, PressAndReleaseOverDifferentTargetsIsNoClick) {
    Recorder *a = nullptr, *b = nullptr;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        a = AddImage(canvas, "A", {0, 0}, {300, 300})->gameObject().AddComponent<Recorder>();
        b = AddImage(canvas, "B", {600, 0}, {300, 300})->gameObject().AddComponent<Recorder>();
    });
    Press(Centre(&a->gameObject()));
    Release(Centre(&b->gameObject()));
    // The release still goes to A, because A took the press, but only after the exit. No click
    // follows, since the pointer was let go over something else.
    EXPECT_EQ(a->Names(), "enter down exit up");
    // B learns that the pointer arrived, but gets no up for a press that it never had.
    EXPECT_EQ(b->Names(), "enter");
}

TEST_F(EventSystemTest, DragsDeliverBeginDragEndWithPositionsToTheDragHandler) {
    Recorder* r = nullptr;
    LoadScene([&](Scene&) { r = AddImage(MakeCanvas(), "Pad", {0, 0}, {900, 900})->gameObject().AddComponent<Recorder>(); });
    const Vector2 from(100, 100), to(300, 180);
    Drag(from, to, 4);
    // Step 1 moves 53.9 px (past the 10 px threshold): begin, then a drag for every sample.
    EXPECT_EQ(r->Names(), "enter down begin drag drag drag drag up click end");
    const auto& e = r->events;
    // Index 1 is the press. Index 2 is the begin, which carries the position of the sample that
    // crossed the threshold, (150, 120), and not that of the press. Index 6 is the last of the
    // four drags.
    EXPECT_EQ(e[1].at, from);
    EXPECT_EQ(e[2].at, Vector2::Lerp(from, to, 0.25f));
    EXPECT_EQ(e[6].at, to);
    // The end comes after the up and the click. The click survives the drag here because the same
    // object handles both the press and the drag.
    EXPECT_EQ(e.back().at, to);
}

TEST_F(EventSystemTest, SmallWobblesBelowTheThresholdStayAClick) {
    Recorder* r = nullptr;
    LoadScene([&](Scene&) { r = AddImage(MakeCanvas(), "Key", {0, 0}, {300, 300})->gameObject().AddComponent<Recorder>(); });
    Press({100, 100});
    // A move of (4, 3) is 5 px long, under the 10 px threshold, so neither a begin nor a drag is
    // logged and the release still counts as a click.
    events().ProcessPointer(1, {104, 103}, true);
    Release({104, 103});
    EXPECT_EQ(r->Names(), "enter down up click");
}

TEST_F(EventSystemTest, TargetsThatLetClicksThroughPassThemToWhatIsBelow) {
    struct Case {
        const char* how;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and work
        // on the overlay passed to them.
        void (*letThrough)(GameObject& overlay);
    };
    const Case cases[] = {
        {"raycastTarget off", [](GameObject& o) { o.GetComponent<Image>()->raycastTarget = false; }},
        {"group blocks nothing", [](GameObject& o) { o.AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"inactive", [](GameObject& o) { o.SetActive(false); }},
    };
    // Each case loads its own scene, because letThrough changes the overlay for good and the next
    // case needs one that blocks again.
    for (const Case& c : cases) {
        Button* button = nullptr;
        GameObject* overlay = nullptr;
        int clicks = 0;
        LoadScene([&](Scene&) {
            Transform* canvas = MakeCanvas();
            button = UIFactory::CreateButton("Under", canvas, "GO", UITheme::current().primary);
            UIFactory::Place(&button->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 200});
            // A full-screen fade drawn over it.
            Image* fade = UIFactory::CreateImage("Fade", canvas, Color(0, 0, 0, 0));
            // The fade is created after the button, so it lies in front and covers it. It is fully
            // transparent, yet it still catches clicks: alpha plays no part in that.
            UIFactory::Stretch(&fade->gameObject());
            overlay = &fade->gameObject();
            button->onClick.AddListener([&] { ++clicks; });
        });
        // This first click is the control. Without it, a fade that never blocked anything would
        // pass the test too.
        Click(&button->gameObject());
        EXPECT_EQ(clicks, 0) << c.how << ": the overlay catches the click first";
        c.letThrough(*overlay);
        Click(&button->gameObject());
        EXPECT_EQ(clicks, 1) << c.how;
    }
}

TEST_F(EventSystemTest, TheTopmostTargetWinsByCanvasOrderThenHierarchyOrder) {
    Recorder *low = nullptr, *lowLater = nullptr, *high = nullptr;
    LoadScene([&](Scene&) {
        // The canvas with the higher order is made first, so a win for High must come from its
        // sorting order and not from being created last.
        Transform* top = MakeCanvas("Top", 5);
        Transform* base = MakeCanvas("Base", 0);
        low = AddImage(base, "Low", {0, 0}, {400, 400})->gameObject().AddComponent<Recorder>();
        lowLater = AddImage(base, "LowLater", {0, 0}, {400, 400})->gameObject().AddComponent<Recorder>();
        high = AddImage(top, "High", {200, 200}, {400, 400})->gameObject().AddComponent<Recorder>();
    });
    // This point is short of High's corner, so only the two images on the base canvas compete for
    // it. They have the same rectangle, which leaves sibling order to decide.
    Click({50, 50});
    EXPECT_EQ(low->Names(), "");
    EXPECT_EQ(lowLater->Names(), "enter down up click") << "later sibling draws on top";
    // Here High overlaps the two base images.
    Click({200, 200});
    EXPECT_EQ(high->Names(), "enter down up click") << "higher sorting order";
}

TEST_F(EventSystemTest, ANonInteractableButtonIgnoresClicksButStillCatchesThem) {
    Button* button = nullptr;
    int clicks = 0, below = 0;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        // The back button fills the canvas behind the other one and counts the clicks that fall
        // through.
        Button* back = UIFactory::CreateButton("Back", canvas, "", UITheme::current().panel);
        UIFactory::Stretch(&back->gameObject());
        back->onClick.AddListener([&] { ++below; });
        button = UIFactory::CreateButton("Buy", canvas, "BUY", UITheme::current().primary);
        button->onClick.AddPersistentListener([&] { ++clicks; });
    });
    // A button that is switched off stays a target: it swallows the click, so neither counter
    // moves.
    button->interactable = false;
    Click(&button->gameObject());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 0);
    // A group above can switch it off too.
    button->interactable = true;
    auto* group = button->gameObject().AddComponent<CanvasGroup>();
    // The button's own flag is true again, so the group alone blocks it now. Both have to allow
    // interaction, and setting the group back lets the next click count.
    group->interactable = false;
    Click(&button->gameObject());
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Click(&button->gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DraggingAListTakesThePressAwayFromTheButtonInIt) {
    ScrollRect* scroll = nullptr;
    Button* row = nullptr;
    int clicks = 0;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        scroll = UIFactory::CreateScrollView("List", canvas);
        UIFactory::Place(&scroll->gameObject(), {0.5f, 0.5f}, {0, 0}, {600, 400});
        // Ten rows of height 100 are far more than the 400 high view can show, so the list has
        // room to scroll.
        for (int i = 0; i < 10; ++i) {
            Button* b = UIFactory::CreateButton("Row " + std::to_string(i), &scroll->content->transform(),
                                                "ROW", UITheme::current().control);
            b->GetComponent<RectTransform>()->sizeDelta = {0, 100};
            if (i == 1) row = b;
        }
        row->onClick.AddListener([&] { ++clicks; });
    });
    // A frame runs before the centre is read, so that the rows have been laid out by then.
    RunFrames(1);
    const Vector2 start = Centre(&row->gameObject());
    // The press lands on the row's button, but the drag belongs to the ScrollRect around it. Since
    // they are different objects, the button loses its press and the release makes no click.
    Drag(start, start + Vector2(0, 120));
    EXPECT_EQ(clicks, 0);
    // The centre is read again because the drag has moved the rows. A plain click works as before,
    // so the drag left nothing behind that blocks the button.
    Click(Centre(&row->gameObject()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressingASelectableSelectsItAndPressingNothingClearsTheSelection) {
    Button* button = nullptr;
    LoadScene([&](Scene&) {
        button = UIFactory::CreateButton("Key Q", MakeCanvas(), "Q", UITheme::current().control);
        UIFactory::Place(&button->gameObject(), {0, 0}, {0, 0}, {100, 100}, {0, 0});
    });
    Click(&button->gameObject());
    EXPECT_EQ(events().currentSelectedGameObject(), &button->gameObject());
    EXPECT_TRUE(button->hasSelection());
    // This point is off the button and nothing else is there to select. The press clears both the
    // event system's record and the button's own state.
    Click({1000, 600});
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(button->hasSelection());
}

TEST_F(EventSystemTest, AHandlerThatDestroysItsObjectEndsTheEventSafely) {
    Button* button = nullptr;
    Recorder* below = nullptr;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        below = AddImage(canvas, "Below", {0, 0}, {1920, 1080})->gameObject().AddComponent<Recorder>();
        button = UIFactory::CreateButton("Once", canvas, "X", UITheme::current().control);
    });
    GameObject* go = &button->gameObject();
    // The spot is worked out while the button still exists, as it is needed again after the button
    // is gone.
    const Vector2 spot = Centre(go);
    // The pointer is captured by value. The button is destroyed from inside its own click, while
    // the event system is still delivering it.
    button->onClick.AddListener([go] { Object::Destroy(go); });
    Click(spot);
    // Read before the next frame runs: the object is already marked as destroyed but can still be
    // asked. After RunFrames, go must not be used.
    EXPECT_TRUE(go->isDestroyed());
    EXPECT_EQ(below->Names(), "") << "the button took the click";
    RunFrames(1);
    // Gone, it neither catches the next click nor stays selected: what was under it gets the click.
    Click(spot);
    EXPECT_EQ(below->Names(), "enter down up click");
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

// Engine systems are made on first use; one made while the frame walks the list of systems would
// pull the list from under it.
TEST_F(EventSystemTest, ReadingInputNeverMakesTheInputSystemInTheMiddleOfAFrame) {
    LoadScene([&](Scene&) { UIFactory::CreateButton("Idle", MakeCanvas(), "X", UITheme::current().control); });
    // Makes the event system look for real input during the frames that follow, in a scene where
    // no InputSystem has been made.
    events().readsInput = true;
    RunFrames(3);
    // Still null after three frames: the event system has to manage without an InputSystem and not
    // create one.
    EXPECT_EQ(InputSystem::find(), nullptr);
}

TEST_F(EventSystemTest, EachPointerKeepsItsOwnPressAndDrag) {
    Recorder *left = nullptr, *right = nullptr;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        left = AddImage(canvas, "Left", {0, 0}, {600, 600})->gameObject().AddComponent<Recorder>();
        right = AddImage(canvas, "Right", {1000, 0}, {600, 600})->gameObject().AddComponent<Recorder>();
    });
    Press({50, 50}, 7);
    Press({800, 50}, 8);
    // Only pointer 7 moves while held. Its 100 px begin a drag on Left, and pointer 8, still
    // pressed elsewhere, must not see any of it.
    events().ProcessPointer(7, {150, 50}, true);
    // The pointers are released in the opposite order to the other events, so the up of pointer 8
    // must not end the drag of pointer 7.
    Release({800, 50}, 8);
    Release({150, 50}, 7);
    EXPECT_EQ(left->Names(), "enter down begin drag up click end");
    EXPECT_EQ(right->Names(), "enter down up click");
}

TEST_F(EventSystemTest, ButtonsTintTheirGraphicForHoverPressAndDisabled) {
    Button* b = nullptr;
    LoadScene([&](Scene&) {
        b = UIFactory::CreateButton("Tinted", MakeCanvas(), "X", UITheme::current().primary);
    });
    RunFrames(1);
    Graphic* g = b->targetGraphic.get();
    // An ASSERT, because g is dereferenced on the following lines.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tint(), b->colors.normalColor);
    const Vector2 c = Centre(&b->gameObject());
    events().ProcessPointer(3, c, false);  // hover
    // Ten frames give the tint time to arrive. It is then compared exactly, so it has to reach the
    // target colour and not just come near it.
    RunFrames(10);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(g->tint(), b->colors.highlightedColor);
    events().ProcessPointer(3, c, true);
    RunFrames(10);
    EXPECT_EQ(g->tint(), b->colors.pressedColor);
    events().ProcessPointer(3, c, false);
    // The pointer is released but still over the button, so without this it would be highlighted.
    // Disabled has to win over hover.
    b->interactable = false;
    RunFrames(10);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(g->tint(), b->colors.disabledColor);
}
