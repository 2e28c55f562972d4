/*
 * Checks how the selection moves between widgets and what a submit does. Most tests lay out
 * buttons on a navigable canvas, call Navigate or Submit directly and compare the selected
 * object's name; those that use the InputDriver change a device's state and run frames so that the
 * event system reads it. A move starts from the current selection if that is on the top navigable
 * canvas, otherwise it only selects a widget there. The clicks list records which buttons were
 * pressed, in order.
 */
#include "UITestSupport.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITheme.h"

using namespace eng;

namespace {

class NavigationTest : public test::UITest {
protected:
    NavigationTest() { events().readsInput = true; }

    // Canvases from plain MakeCanvas are not navigable here, which the "Hud" cases rely on; this
    // one opts in. A higher order puts a canvas above the others, and the top navigable one takes
    // the moves.
    Transform* NavCanvas(const std::string& name = "Menu", int order = 10) {
        Transform* canvas = MakeCanvas(name, order);
        canvas->gameObject().GetComponent<Canvas>()->navigable = true;
        return canvas;
    }
    Button* AddButton(Transform* parent, const std::string& name, Vector2 pos) {
        Button* b = UIFactory::CreateButton(name, parent, name, UITheme::current().primary);
        UIFactory::Place(&b->gameObject(), {0.5f, 0.5f}, pos, {200, 100});
        // The name is captured by value because the parameter is a reference that may be gone by
        // the time the button is clicked.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Buttons "00" "10" "20" on the top row and "01" "11" "21" below, 300 apart.
    void BuildGrid(Transform* canvas) {
        // The array is indexed row first but the names are column first: grid[1][2] is "21", at x
        // = -300 + 600 = 300 and y = 100 - 200 = -100. Canvas y points up, so row 1 is the lower
        // one.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                grid[row][col] = AddButton(canvas, std::to_string(col) + std::to_string(row),
                                           {-300.0f + 300.0f * col, 100.0f - 200.0f * row});
    }
    // No selection gives an empty string, so tests can compare names without a null check.
    std::string Selected() {
        GameObject* go = events().currentSelectedGameObject();
        return go ? go->name() : "";
    }
    // The selection after one move from a named grid button.
    std::string MoveFrom(const std::string& from, MoveDirection dir) {
        // The second character is the row and the first the column, so "21" finds grid[1][2]. This
        // works only for the single-digit names that BuildGrid makes, and BuildGrid must have run
        // first.
        grid[from[1] - '0'][from[0] - '0']->Select();
        events().Navigate(dir);
        return Selected();
    }

    InputDriver input;
    // Stays null in tests that lay out their own widgets instead of calling BuildGrid.
    Button* grid[2][3] = {};
    std::vector<std::string> clicks;
};

TEST_F(NavigationTest, MovesReachTheNeighbourInEachDirectionAndStopAtTheEdges) {
    LoadScene([&](Scene&) { BuildGrid(NavCanvas()); });
    struct Case {
        const char* from;
        MoveDirection dir;
        const char* to;
    };
    // Where from and to are the same, the move has no neighbour on that side: the selection stays
    // put and does not wrap round to the far end.
    const Case cases[] = {
        {"00", MoveDirection::Right, "10"}, {"10", MoveDirection::Right, "20"}, {"20", MoveDirection::Right, "20"},
        {"20", MoveDirection::Left, "10"},  {"00", MoveDirection::Left, "00"},  {"00", MoveDirection::Down, "01"},
        {"01", MoveDirection::Up, "00"},    {"00", MoveDirection::Up, "00"},    {"11", MoveDirection::Down, "11"},
        {"11", MoveDirection::Up, "10"},    {"11", MoveDirection::Left, "01"},  {"21", MoveDirection::Up, "20"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoveFrom(c.from, c.dir), c.to) << c.from << " " << int(c.dir);
}

TEST_F(NavigationTest, AnExplicitNeighbourWinsAndOnlyExplicitOnesCount) {
    LoadScene([&](Scene&) { BuildGrid(NavCanvas()); });
    grid[0][0]->navigation.mode = Navigation::Mode::Explicit;
    // "21" is not the nearest widget to the right, so reaching it shows that the explicit link was
    // used. Down has no link set, so it goes nowhere although "01" lies directly below.
    grid[0][0]->navigation.selectOnRight = grid[1][2];
    EXPECT_EQ(MoveFrom("00", MoveDirection::Right), "21");
    EXPECT_EQ(MoveFrom("00", MoveDirection::Down), "00");
    // Horizontal mode drops only the vertical moves; left and right still look for a neighbour by
    // position.
    grid[0][1]->navigation.mode = Navigation::Mode::Horizontal;
    EXPECT_EQ(MoveFrom("10", MoveDirection::Down), "10");
    EXPECT_EQ(MoveFrom("10", MoveDirection::Left), "00");
    grid[0][2]->navigation.mode = Navigation::Mode::None;  // never a target: the next best is
    EXPECT_EQ(MoveFrom("10", MoveDirection::Right), "21");
}

TEST_F(NavigationTest, HiddenAndDisabledWidgetsArePassedOver) {
    LoadScene([&](Scene&) { BuildGrid(NavCanvas()); });
    grid[0][1]->gameObject().SetActive(false);
    grid[1][1]->gameObject().SetActive(false);
    // With the whole middle column hidden, the move carries on to "20", two columns away in the
    // same row. Once that is not interactable either, the search settles for "21" in the lower
    // row.
    EXPECT_EQ(MoveFrom("00", MoveDirection::Right), "20");
    grid[0][2]->interactable = false;
    EXPECT_EQ(MoveFrom("00", MoveDirection::Right), "21");
}

TEST_F(NavigationTest, TheTopNavigableCanvasTakesTheMovesAndItsFirstInputOnlySelects) {
    Button *yes = nullptr, *no = nullptr;
    Transform* prompt = nullptr;
    LoadScene([&](Scene&) {
        BuildGrid(NavCanvas("Menu", 10));
        prompt = NavCanvas("Prompt", 50);
        yes = AddButton(prompt, "Yes", {-150, 0});
        no = AddButton(prompt, "No", {150, 0});
        // "Yes" was created first, so landing on "No" shows that firstSelected takes precedence
        // over hierarchy order.
        prompt->gameObject().GetComponent<Canvas>()->firstSelected = &no->gameObject();
        // Higher but not navigable: the race HUD's kind of canvas.
        AddButton(MakeCanvas("Hud", 100), "Hud", {0, 0});
    });
    // Selected by code on the menu, which the prompt covers. The first Left is therefore used up
    // by selecting "No", and only the second one moves to "Yes".
    grid[0][0]->Select();
    events().Navigate(MoveDirection::Left);
    EXPECT_EQ(Selected(), "No");
    events().Navigate(MoveDirection::Left);
    EXPECT_EQ(Selected(), "Yes");
    events().Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "Yes");  // nothing below on the prompt; the menu is out of reach
    // A submit while a covered widget is selected only selects on the top canvas.
    grid[0][0]->Select();
    events().Submit();
    EXPECT_EQ(Selected(), "No");
    EXPECT_TRUE(clicks.empty());
    // With the prompt hidden, the menu is the top navigable canvas again. The Right only selects
    // "00"; had it also moved, the result would be "10".
    prompt->gameObject().SetActive(false);
    events().Navigate(MoveDirection::Right);
    EXPECT_EQ(Selected(), "00");  // the menu's first widget in hierarchy order
    EXPECT_TRUE(events().lastInputWasNavigation());
}

TEST_F(NavigationTest, WithoutANavigableCanvasKeysStayTheGames) {
    LoadScene([&](Scene&) { AddButton(MakeCanvas("Hud", 10), "Hud", {0, 0}); });
    // Neither call may select the button or count as navigation, since the only canvas is not
    // navigable.
    events().Navigate(MoveDirection::Down);
    events().Submit();
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(events().lastInputWasNavigation());
    EXPECT_EQ(events().navigationCanvas(), nullptr);
}

TEST_F(NavigationTest, ReturnKeypadEnterAndPadAPressTheSelectedButtonOncePerPress) {
    LoadScene([&](Scene&) { BuildGrid(NavCanvas()); });
    const int pad = input.PlugController();
    grid[0][1]->Select();
    // One way to press submit: set(true) holds the key or button down and set(false) lets it go,
    // so the loop can treat keyboard and pad alike.
    struct Press {
        const char* name;
        std::function<void(bool)> set;
    };
    const Press presses[] = {
        {"Return", [&](bool d) { input.SetKey(KeyCode::Return, d); }},
        {"KeypadEnter", [&](bool d) { input.SetKey(KeyCode::KeypadEnter, d); }},
        {"pad A", [&](bool d) { d ? input.PressPadButton(pad, 0) : input.ReleasePadButton(pad, 0); }},
    };
    for (const Press& p : presses) {
        clicks.clear();
        p.set(true);
        RunFrames(4);  // held: still one press
        p.set(false);
        // The release needs a frame of its own so that the next entry starts from a state with
        // nothing held.
        RunFrames(1);
        EXPECT_EQ(clicks, (std::vector<std::string>{"10"})) << p.name;
    }
}

TEST_F(NavigationTest, DpadAndStickMoveLikeTheArrows) {
    LoadScene([&](Scene&) { BuildGrid(NavCanvas()); });
    const int pad = input.PlugController();
    grid[0][0]->Select();
    input.PressPadButton(pad, 14);  // d-pad right
    RunFrames(1);
    input.ReleasePadButton(pad, 14);
    RunFrames(1);
    EXPECT_EQ(Selected(), "10");
    // 0.8 is far enough to count as a move. The stick then goes back to 0 for a frame, so that the
    // next push is a new move and not a held one.
    input.SetPadAxis(pad, GamepadAxis::LeftX, 0.8f);
    RunFrames(1);
    input.SetPadAxis(pad, GamepadAxis::LeftX, 0.0f);
    RunFrames(1);
    EXPECT_EQ(Selected(), "20");
    input.SetPadAxis(pad, GamepadAxis::LeftY, -0.8f);  // y is up: down the screen
    RunFrames(1);
    input.SetPadAxis(pad, GamepadAxis::LeftY, -0.3f);  // a resting thumb is no move
    RunFrames(3);
    EXPECT_EQ(Selected(), "21");
}

TEST_F(NavigationTest, AHeldMoveRepeatsAfterADelayThenSteadilyAlsoWhilePaused) {
    std::vector<Button*> row;
    LoadScene([&](Scene&) {
        Transform* canvas = NavCanvas();
        // Twelve buttons, centred from x = -880 to 880, leave room for the held key: the five
        // moves expected in 40 frames end on "5", well before the edge.
        for (int i = 0; i < 12; ++i) row.push_back(AddButton(canvas, std::to_string(i), {-880.0f + 160.0f * i, 0}));
    });
    // The second pass runs with time stopped and expects the same frames, so the repeat delay must
    // not depend on scaled time.
    for (float scale : {1.0f, 0.0f}) {
        Time::SetTimeScale(scale);
        row[0]->Select();
        input.PressKey(KeyCode::RightArrow);
        // Frame numbers at which the selection changed. 0.4 s is 20 frames and 0.12 s is 6, giving
        // 20, 26, 32 and 38; the next would be 44, past the end of the loop.
        std::vector<int> moveFrames;
        std::string last = Selected();
        for (int frame = 0; frame < 40; ++frame) {
            RunFrames(1);
            if (Selected() != last) moveFrames.push_back(frame);
            last = Selected();
        }
        // Releasing for a frame makes the next pass begin with a fresh press, which moves at once.
        input.ReleaseKey(KeyCode::RightArrow);
        RunFrames(1);
        // 0.02 s frames: at once, after 0.4 s, then every 0.12 s.
        EXPECT_EQ(moveFrames, (std::vector<int>{0, 20, 26, 32, 38})) << "time scale " << scale;
    }
    // The time scale is set through a static call and not on an object of this test, so it is put
    // back to normal before leaving.
    Time::SetTimeScale(1.0f);
}

TEST_F(NavigationTest, ASelectedSliderTakesLeftAndRightAsTwentiethsOfItsRange) {
    Slider* slider = nullptr;
    LoadScene([&](Scene&) {
        Transform* canvas = NavCanvas();
        AddButton(canvas, "Above", {0, 200});
        // The range is 40 wide, so one step is 40 / 20 = 2: right goes from -20 to -18, and two
        // lefts go to -22.
        slider = UIFactory::CreateSlider("Volume", canvas, -40.0f, 0.0f, -20.0f);
        UIFactory::Place(&slider->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 60});
    });
    slider->Select();
    events().Navigate(MoveDirection::Right);
    EXPECT_FLOAT_EQ(slider->value(), -18.0f);
    events().Navigate(MoveDirection::Left);
    events().Navigate(MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->value(), -22.0f);
    EXPECT_EQ(Selected(), "Volume");
    // The slider uses only left and right for its value; up still leaves it for the button above.
    events().Navigate(MoveDirection::Up);
    EXPECT_EQ(Selected(), "Above");
}

TEST_F(NavigationTest, TheFocusFrameShowsOnExactlyTheSelectedWidget) {
    Toggle* toggle = nullptr;
    LoadScene([&](Scene&) {
        Transform* canvas = NavCanvas();
        BuildGrid(canvas);
        toggle = UIFactory::CreateToggle("Tilt", canvas, "TILT", false);
        UIFactory::Place(&toggle->gameObject(), {0.5f, 0.5f}, {0, -350}, {300, 60});
    });
    std::vector<Selectable*> all{toggle};
    for (auto& row : grid)
        for (Button* b : row) all.push_back(b);
    // Names the widgets whose frame is active. A missing frame is reported as a failure and then
    // skipped, so the lambda never reads through a null.
    auto shown = [&] {
        std::vector<std::string> out;
        for (Selectable* s : all) {
            EXPECT_NE(s->focusFrame.get(), nullptr) << s->gameObject().name();
            if (s->focusFrame && s->focusFrame->activeSelf()) out.push_back(s->gameObject().name());
        }
        return out;
    };
    EXPECT_TRUE(shown().empty());
    grid[0][0]->Select();
    EXPECT_EQ(shown(), (std::vector<std::string>{"00"}));
    events().Navigate(MoveDirection::Down);
    // The first move goes from "00" to "01" and the second on to the toggle, which sits lower and
    // nearer the middle.
    events().Navigate(MoveDirection::Down);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Tilt"}));
    events().Submit();
    EXPECT_TRUE(toggle->isOn());
    // Hiding the selected widget clears the selection, and showing it again does not bring the
    // selection or the frame back.
    toggle->gameObject().SetActive(false);
    EXPECT_EQ(Selected(), "");
    toggle->gameObject().SetActive(true);
    EXPECT_TRUE(shown().empty());
    // A copy keeps its own frame and navigation.
    grid[0][0]->navigation.mode = Navigation::Mode::Vertical;
    auto* copy = Instantiate(grid[0][0]->gameObject(), grid[0][0]->transform().parent())
                     ->GetComponent<Button>();
    ASSERT_NE(copy->focusFrame.get(), nullptr);
    // The copy's reference must lead to the frame under the copy itself; if it still led to the
    // original's, selecting one button would light up the other.
    EXPECT_EQ(copy->focusFrame->transform().parent(), &copy->transform());
    EXPECT_EQ(copy->navigation.mode, Navigation::Mode::Vertical);
}

TEST_F(NavigationTest, AFieldReachedByKeysOpensOnSubmitKeepsTheArrowsAndStaysSelectedAfter) {
    InputField* field = nullptr;
    LoadScene([&](Scene&) {
        Transform* canvas = NavCanvas();
        AddButton(canvas, "Above", {0, 200});
        field = UIFactory::CreateInputField("Name", canvas, "PLAYER NAME");
        UIFactory::Place(&field->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 80});
        AddButton(canvas, "Below", {0, -200});
    });
    events().Navigate(MoveDirection::Down);  // selects "Above"
    events().Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "Name");
    // Reaching the field with a move selects it without opening it, so that passing over a field
    // does not trap the arrows. The Return below opens it, and that same press must not also end
    // the edit.
    EXPECT_FALSE(field->isFocused());
    input.PressKey(KeyCode::Return);
    RunFrames(1);
    input.ReleaseKey(KeyCode::Return);
    EXPECT_TRUE(field->isFocused());
    input.TypeText("Rex");
    // Typed in the same frame as the text. While the field is open the arrow belongs to it, so the
    // selection must not move to "Below".
    input.PressKey(KeyCode::DownArrow);
    RunFrames(1);
    input.ReleaseKey(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "Name");
    // The second Return closes the edit but keeps both the text and the selection, so the next
    // Down starts from the field.
    input.PressKey(KeyCode::Return);
    RunFrames(1);
    input.ReleaseKey(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Rex");
    EXPECT_EQ(Selected(), "Name");
    input.PressKey(KeyCode::DownArrow);
    RunFrames(1);
    EXPECT_EQ(Selected(), "Below");
}

}  // namespace
