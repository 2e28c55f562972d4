/*
 * Exercises the widgets inside a running engine, apart from the fill test, which needs only a bare
 * Image. Widgets are built by UIFactory on a canvas within LoadScene, then driven by direct
 * setters or by simulated clicks and drags. Listeners collect their arguments in a vector, so a
 * test can check which changes are signalled and in what order. A frame is run before rectangles
 * are read, because placement and layout are brought up to date during the frame.
 */
#include "UITestSupport.h"

#include <cmath>
#include <limits>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITheme.h"

using namespace eng;

class Widgets : public test::UITest {};

TEST(ImageFill, FillAmountIsClampedSoAddingAndSubtractingReachesTheEndsExactly) {
    struct Case {
        float set, want;
    };
    // A NaN compares false with everything, so a clamp has to deal with it on purpose; here it
    // must come out as 0, while infinity ends at 1.
    const Case cases[] = {{0.5f, 0.5f}, {1.2f, 1.0f}, {-0.3f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    Image img;
    for (const Case& c : cases) {
        img.SetFillAmount(c.set);
        EXPECT_EQ(img.fillAmount(), c.want) << c.set;
    }
    img.SetFillAmount(0.9f);
    // The sum is 1.15, and the clamp brings it to exactly 1, so callers can test for a full bar
    // with plain equality.
    img.SetFillAmount(img.fillAmount() + 0.25f);
    EXPECT_EQ(img.fillAmount(), 1.0f) << "full is exactly 1";
}

TEST_F(Widgets, SliderClampsEverySetReclampsOnARangeChangeAndSignalsOnlyChanges) {
    Slider* s = nullptr;
    std::vector<float> seen;
    LoadScene([&](Scene&) { s = UIFactory::CreateSlider("XP", MakeCanvas(), 0.0f, 100.0f, 10.0f); });
    // The listener is added after creation, so the initial 10 is not among the recorded values.
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(150.0f);
    EXPECT_EQ(s->value(), 100.0f) << "the bar stops at its maximum";
    // The value is already 100, so this call signals nothing. The next one clamps -5 to 0 and
    // signals once, which leaves 100 and 0 in the list.
    s->SetValue(100.0f);
    s->SetValue(-5.0f);
    EXPECT_EQ(seen, (std::vector<float>{100.0f, 0.0f}));
    s->SetValueWithoutNotify(80.0f);
    // The range is a plain field, so no setter runs on this write. Reading the value gives the
    // clamped 50 at once, but the listener is only checked after a frame has passed.
    s->maxValue = 50.0f;
    EXPECT_EQ(s->value(), 50.0f);
    RunFrames(1);
    EXPECT_EQ(seen.back(), 50.0f) << "the re-clamp is announced";
    s->wholeNumbers = true;
    // Rounding to a whole number turns 12.4 into 12, which is 12 / 50 = 0.24 of the changed range.
    s->SetValue(12.4f);
    EXPECT_EQ(s->value(), 12.0f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 12.0f / 50.0f);
}

TEST_F(Widgets, SliderFollowsThePointerAlongItsTrackAndMovesItsFill) {
    Slider* s = nullptr;
    LoadScene([&](Scene&) {
        s = UIFactory::CreateSlider("Volume", MakeCanvas(), 0.0f, 1.0f, 0.0f);
        UIFactory::Place(&s->gameObject(), {0.5f, 0.5f}, {0, 0}, {600, 60});
    });
    RunFrames(1);
    const Rect r = s->GetComponent<RectTransform>()->screenRect();
    // The press is at 10% of the track and the release at 75%. The value must match the release
    // point, 0.75, and not the distance dragged, 0.65.
    Drag({r.x + r.width * 0.1f, r.center().y}, {r.x + r.width * 0.75f, r.center().y});
    EXPECT_NEAR(s->value(), 0.75f, 0.01f);
    RunFrames(1);
    const Rect fill = s->fillRect->screenRect();
    EXPECT_NEAR(fill.width, r.width * 0.75f, 1.0f);
    EXPECT_NEAR(s->handleRect->screenRect().center().x, r.x + r.width * 0.75f, 1.0f);
    s->interactable = false;
    // This point is at the far left of the track, so a slider that still took input would drop to
    // nearly 0.
    Click({r.x + 2.0f, r.center().y});
    EXPECT_NEAR(s->value(), 0.75f, 0.01f);
}

TEST_F(Widgets, ToggleFlipsOnClickShowsItsCheckAndSignalsOnlyChanges) {
    Toggle* t = nullptr;
    std::vector<bool> seen;
    LoadScene([&](Scene&) { t = UIFactory::CreateToggle("Sound", MakeCanvas(), "Sound", true); });
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Click(&t->gameObject());
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(t->graphic->enabled());
    // The toggle is already off, so this signals nothing, and the next call turns it on silently.
    // Only the two clicks, each going from on to off, reach the listener, which is why it records
    // false twice.
    t->SetIsOn(false);
    t->SetIsOnWithoutNotify(true);
    Click(&t->gameObject());
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(Widgets, DropdownOpensItsListChoosesAnOptionAndClosesOnAClickElsewhere) {
    Dropdown* d = nullptr;
    std::vector<int> seen;
    LoadScene([&](Scene&) {
        d = UIFactory::CreateDropdown("Quality", MakeCanvas(), {"Low", "Medium", "High"});
        UIFactory::Place(&d->gameObject(), {0.5f, 0.5f}, {0, 200}, {400, 80});
    });
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    EXPECT_EQ(d->captionText->text(), "Low");
    Click(&d->gameObject());
    ASSERT_TRUE(d->isExpanded());
    ASSERT_EQ(d->items().size(), 3u);
    // The opened list gets a frame to be laid out before one of its items is clicked by position.
    RunFrames(1);
    Click(d->items()[2].get());
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->captionText->text(), "High");
    Click(&d->gameObject());
    RunFrames(1);
    // The corner of the screen lies outside both the dropdown and its list. The click closes the
    // list without choosing, so the listener still has only the one 2.
    Click({20, 20});  // the blocker behind the list
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(seen, std::vector<int>{2});
    // There are three options, so the index 9 comes down to the last one, 2.
    d->SetValue(9);
    EXPECT_EQ(d->value(), 2) << "clamped to the options";
}

TEST_F(Widgets, ScrollRectContentPositionCanBeSetAndIsKeptInsideTheView) {
    ScrollRect* s = nullptr;
    LoadScene([&](Scene&) {
        s = UIFactory::CreateScrollView("Tiers", MakeCanvas());
        UIFactory::Place(&s->gameObject(), {0.5f, 0.5f}, {0, 0}, {500, 416});
        for (int i = 0; i < 20; ++i) {
            // Rows are parented to the content object, not to the scroll view itself, since the
            // content is what gets stacked, resized and moved.
            GameObject* row = UIFactory::CreateObject("Row", &s->content->transform());
            row->GetComponent<RectTransform>()->sizeDelta = {0, 92};
        }
    });
    RunFrames(2);
    // 20 rows of 92 with 19 gaps of 8 between them make 1840 + 152 = 1992.
    EXPECT_FLOAT_EQ(s->content->rect().height, 20 * 92 + 19 * 8.0f) << "the list grew to hold its rows";
    EXPECT_NEAR(s->verticalNormalizedPosition(), 1.0f, 1e-4f) << "starts at the top";
    s->SetVerticalNormalizedPosition(0.0f);
    RunFrames(1);
    EXPECT_NEAR(s->verticalNormalizedPosition(), 0.0f, 1e-4f);
    // This writes the position directly instead of going through the normalized setter. The next
    // frame must leave a value within the scroll range alone and pull one beyond it back to the
    // end.
    s->content->anchoredPosition.y = 100.0f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(s->content->anchoredPosition.y, 100.0f) << "a position inside the range stays";
    s->content->anchoredPosition.y = 99999.0f;
    RunFrames(1);
    EXPECT_NEAR(s->verticalNormalizedPosition(), 0.0f, 1e-4f) << "clamped at the end";
}

TEST_F(Widgets, ListLayoutStacksChildrenWithPaddingAndSpacing) {
    VerticalLayoutGroup* list = nullptr;
    LoadScene([&](Scene&) {
        GameObject* panel = UIFactory::CreateObject("Rows", MakeCanvas());
        UIFactory::Place(panel, {0.5f, 0.5f}, {0, 0}, {300, 600});
        list = panel->AddComponent<VerticalLayoutGroup>();
        // The first two values are taken off the width, 300 - 10 - 10 = 280, and the 20 is the gap
        // above the first row.
        list->padding = {10, 10, 20, 0};
        list->spacing = 5;
        list->childControlWidth = true;
        for (float h : {50.0f, 100.0f, 30.0f}) {
            GameObject* row = UIFactory::CreateObject("Row", &panel->transform());
            row->GetComponent<RectTransform>()->sizeDelta = {40, h};
        }
        // The inactive child is added last, so indexes 0 to 2 below stay the three visible rows.
        GameObject* hidden = UIFactory::CreateObject("Hidden", &panel->transform());
        hidden->SetActive(false);
    });
    RunFrames(1);
    const auto& rows = list->transform().children();
    // Measured from the panel's centre, the top edge is at 300. The first row starts 20 lower at
    // 280, the second a further 50 + 5 lower at 225, the third a further 100 + 5 lower at 120.
    const float tops[] = {300 - 20, 300 - 20 - 55, 300 - 20 - 55 - 105};
    for (int i = 0; i < 3; ++i) {
        const auto* rt = rows[static_cast<size_t>(i)]->gameObject().GetComponent<RectTransform>();
        const Vector3 pos = rt->transform().localPosition();
        EXPECT_FLOAT_EQ(pos.y + rt->rect().yMax(), tops[i]) << i;
        EXPECT_FLOAT_EQ(rt->rect().width, 280.0f);
        // The panel's left edge is at -150, and the padding of 10 moves the rows in to -140.
        EXPECT_FLOAT_EQ(pos.x + rt->rect().xMin(), -140.0f);
    }
}

TEST_F(Widgets, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float scale;
    };
    // The first three sizes keep the 16:9 shape, so width and height give the same scale. For the
    // square screen the halfway blend of the logarithms is the square root of 0.5625 x 1, which is
    // 0.75.
    const Case cases[] = {{1920, 1080, 1.0f}, {1280, 720, 2.0f / 3.0f}, {3840, 2160, 2.0f}, {1080, 1080, 0.75f}};
    Canvas* canvas = nullptr;
    GameObject* corner = nullptr;
    LoadScene([&](Scene&) {
        Transform* root = MakeCanvas();
        canvas = root->gameObject().GetComponent<Canvas>();
        corner = UIFactory::CreateObject("TopRight", root);
        // Anchor and pivot both sit at the top right, so the element's own corner stays 20 units
        // in from the screen's. At scale 2 that is 40 pixels, which puts xMax at 3840 - 40 = 3800.
        UIFactory::Place(corner, {1, 1}, {-20, -20}, {100, 50}, {1, 1});
    });
    for (const Case& c : cases) {
        engine.GetSystem<RenderSystem>().SetScreenSize(c.w, c.h);
        RunFrames(1);
        // 1080 x 1080 blends log2(0.5625) and log2(1) halfway.
        const float want = c.w == 1080 ? std::exp2(0.5f * std::log2(1080.0f / 1920.0f)) : c.scale;
        EXPECT_NEAR(canvas->scaleFactor(), want, 1e-4f) << c.w << "x" << c.h;
        const Rect r = corner->GetComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.xMax(), static_cast<float>(c.w) - 20.0f * want, 1e-2f);
        EXPECT_NEAR(r.yMax(), static_cast<float>(c.h) - 20.0f * want, 1e-2f);
        EXPECT_NEAR(r.width, 100.0f * want, 1e-2f);
    }
}

TEST_F(Widgets, RectTransformPlacesByAnchorsAndPivotAndFollowsTransformMoves) {
    GameObject* e = nullptr;
    LoadScene([&](Scene&) {
        engine.GetSystem<RenderSystem>().SetScreenSize(1920, 1080);
        Transform* root = MakeCanvas();
        e = UIFactory::CreateObject("Bar", root);
        auto* rt = e->GetComponent<RectTransform>();
        // Horizontally the anchors span half the screen, 960, and the size delta of -20 shortens
        // that to 940. Vertically they coincide, so the 40 is the height itself.
        rt->anchorMin = {0.0f, 0.0f};
        rt->anchorMax = {0.5f, 0.0f};
        rt->pivot = {0.0f, 0.0f};
        rt->anchoredPosition = {10, 20};
        rt->sizeDelta = {-20, 40};
    });
    RunFrames(1);
    auto* rt = e->GetComponent<RectTransform>();
    EXPECT_EQ(rt->screenRect(), Rect(10, 20, 940, 40));
    // Moving the Transform (as a tween does) moves the element for good.
    e->transform().SetLocalPosition(e->transform().localPosition() + Vector3(5, 7, 0));
    // The frame folds the shift of (5, 7) into the anchored position, 10 + 5 and 20 + 7. Without
    // that, the next layout would put the element back where its anchors say.
    RunFrames(1);
    EXPECT_EQ(rt->anchoredPosition, Vector2(15, 27));
    EXPECT_EQ(rt->screenRect(), Rect(15, 27, 940, 40));
    // Scale and rotation act about the pivot.
    e->transform().SetLocalScale({2, 2, 1});
    // The pivot is the lower left corner, so that corner stays at (15, 27) while 940 x 40 doubles
    // to 1880 x 80.
    RunFrames(1);
    EXPECT_EQ(rt->screenRect(), Rect(15, 27, 1880, 80));
}

TEST_F(Widgets, BestFitShrinksTextUntilItFitsItsRectangle) {
    Text* t = nullptr;
    LoadScene([&](Scene&) {
        t = UIFactory::CreateText("Name", MakeCanvas(), "TUMBLEWEED", 40, Color::white());
        UIFactory::Place(&t->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 40});
        // With horizontal overflow the text is not wrapped, so shrinking it is what makes it fit
        // the 120 units.
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 8;
        t->resizeTextMaxSize = 40;
    });
    RunFrames(1);
    const int fitted = t->lastPixelSize();
    // Pixel sizes are taken at a canvas scale of 2/3. Integer division makes the bounds 80 / 3 =
    // 26 and 16 / 3 = 5.
    EXPECT_LT(fitted, 40 * 2 / 3);
    EXPECT_GE(fitted, 8 * 2 / 3);
    t->SetText("GO");
    // The rectangle is made taller so that its height does not hold the short text below the
    // maximum size. 40 x 2/3 is 26.67, which is rounded to 27.
    t->GetComponent<RectTransform>()->sizeDelta = {120, 60};
    RunFrames(1);
    EXPECT_EQ(t->lastPixelSize(), 27) << "short text takes the maximum (40 at scale 2/3)";
}

TEST_F(Widgets, ANestedCanvasIsDrawnOnceAsPartOfItsParent) {
    LoadScene([&](Scene&) {
        Transform* root = MakeCanvas("Root");
        GameObject* inner = UIFactory::CreateObject("Inner", root);
        inner->AddComponent<Canvas>();
        UIFactory::CreateImage("Dot", &inner->transform(), Color::white());
    });
    RunFrames(1);
    // One image is one quad of four vertices. Drawing the inner canvas a second time as a root of
    // its own would give eight.
    EXPECT_EQ(UISystem::Get().geometry().vertices().size(), 4u);
}
