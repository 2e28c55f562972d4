/*
 * Runs tweens on images, texts and sliders frame by frame and checks the values they leave in the
 * widget. A test starts a tween through UiTweens, steps the engine with RunFrames and compares the
 * property with what the ease should have reached by then. The expected figures follow from 0.02 s
 * per frame. Later tests cover chaining from a completion callback, destroying the target and
 * killing tweens through the owning object.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class UiTweenTest : public test::EngineTest {};

TEST_F(UiTweenTest, FadesChangeOnlyTheAlphaOfImagesAndTexts) {
    Image* image = GameObject::Create("Icon")->AddComponent<Image>();
    Text* text = GameObject::Create("Label")->AddComponent<Text>();
    image->SetColor({1.0f, 0.5f, 0.25f, 0.0f});
    text->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    UiTweens::FadeTo(*image, 1.0f, 0.5f).SetEase(Ease::Linear);
    UiTweens::FadeTo(*text, 0.0f, 0.5f);
    // Twelve frames and one more make 13 x 0.02 = 0.26 s, so the linear fade is 0.26 / 0.5 = 0.52
    // of the way from alpha 0 to 1.
    RunFrames(12);
    RunFrames(1);  // 0.26 s
    EXPECT_NEAR(image->color().a, 0.52f, 1e-3f);
    EXPECT_EQ(image->color().r, 1.0f);
    EXPECT_EQ(image->color().g, 0.5f);
    RunFrames(12);
    EXPECT_EQ(image->color().a, 1.0f);
    EXPECT_EQ(text->color().a, 0.0f);
    EXPECT_FLOAT_EQ(text->color().b, 0.6f);
}

TEST_F(UiTweenTest, AZeroTimeFadeIsImmediate) {
    Image* lock = GameObject::Create("lock")->AddComponent<Image>();
    // With no duration the target alpha is written inside the call, before a frame has run, and no
    // tween is left behind on the object that is then deactivated.
    UiTweens::FadeTo(*lock, 0.0f, 0.0f);
    EXPECT_EQ(lock->color().a, 0.0f);
    lock->gameObject().SetActive(false);  // hidden straight after, as the options screen does
    RunFrames(1);
    EXPECT_EQ(TweenSystem::current()->activeCount(), 0);
}

TEST_F(UiTweenTest, FillAmountAndColourTweens) {
    Image* bar = GameObject::Create("Bar")->AddComponent<Image>();
    bar->SetFillAmount(0.0f);
    UiTweens::FillAmountTo(*bar, 0.8f, 1.0f).SetEase(Ease::Linear);
    UiTweens::ColorTo(*bar, Color{0, 0, 0, 1}, 1.0f).SetEase(Ease::Linear);
    // 25 frames are 0.5 s of 1 s: the fill is at half of 0.8 and red halfway from 1 to 0. Both
    // tweens run on the same image without displacing each other.
    RunFrames(25);
    EXPECT_NEAR(bar->fillAmount(), 0.4f, 1e-3f);
    EXPECT_NEAR(bar->color().r, 0.5f, 1e-3f);
    RunFrames(25);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);
    EXPECT_EQ(bar->color(), (Color{0, 0, 0, 1}));
    // Overshooting eases meet the image's clamp.
    UiTweens::FillAmountTo(*bar, 1.0f, 1.0f).SetEase(Ease::OutBack);
    // After 0.7 s of 1 s OutBack is already past its end value, so the tween asks for slightly
    // more than 1.0 here.
    RunFrames(35);
    EXPECT_LE(bar->fillAmount(), 1.0f);
}

TEST_F(UiTweenTest, SliderValueTweensChainFromTheirCompletion) {
    // An experience bar: fill to the top, then the next level's bar starts from the callback.
    Slider* bar = GameObject::Create("XP")->AddComponent<Slider>();
    bar->minValue = 0.0f;
    bar->maxValue = 100.0f;
    bar->SetValue(20.0f);
    int changes = 0;
    bar->onValueChanged.AddListener([&](float) { ++changes; });
    bool second = false;
    UiTweens::SliderValueTo(*bar, 100.0f, 2.5f).SetEase(Ease::Linear).OnComplete([&] {
        bar->SetValueWithoutNotify(0.0f);
        UiTweens::SliderValueTo(*bar, 40.0f, 2.5f).SetEase(Ease::Linear).OnComplete([&] { second = true; });
    });
    // The linear run from 20 to 100 takes 2.5 s, so at 1.26 s it gives 20 + 80 x 0.504 = 60.32.
    RunFrames(63);  // 1.26 s
    EXPECT_NEAR(bar->value(), 60.32f, 0.01f);
    EXPECT_GT(changes, 0);
    // Frame 125 completes the first tween. Its callback resets the bar and starts the second one,
    // which does not advance in that same frame, so the value reads exactly 0.
    RunFrames(62);
    EXPECT_EQ(bar->value(), 0.0f);
    RunFrames(125);
    EXPECT_FLOAT_EQ(bar->value(), 40.0f);
    EXPECT_TRUE(second);
    // The slider clamps what the tween asks for.
    UiTweens::SliderValueTo(*bar, 500.0f, 0.1f);
    RunFrames(10);
    EXPECT_EQ(bar->value(), 100.0f);
}

TEST_F(UiTweenTest, ADestroyedWidgetDropsItsTweensAndKillByObjectReachesThem) {
    Image* icon = GameObject::Create("Icon")->AddComponent<Image>();
    int done = 0;
    UiTweens::FadeTo(*icon, 0.0f, 1.0f).OnComplete([&] { ++done; });
    // The fade is only 0.2 s into its 1 s when the object goes. The 60 frames that follow would be
    // enough to finish it, so a surviving tween would raise done.
    RunFrames(10);
    Object::Destroy(&icon->gameObject());
    RunFrames(60);
    EXPECT_EQ(done, 0);

    Image* other = GameObject::Create("Other")->AddComponent<Image>();
    UiTweens::FadeTo(*other, 0.0f, 1.0f).OnComplete([&] { ++done; });
    RunFrames(5);
    // Kill takes the GameObject although the tween was started on its Image, and returns how many
    // tweens it stopped. A killed tween keeps its current value and does not run its completion
    // callback.
    EXPECT_EQ(Tweens::Kill(other->gameObject()), 1);
    RunFrames(60);
    EXPECT_EQ(done, 0);
    EXPECT_GT(other->color().a, 0.0f);
}

}  // namespace
