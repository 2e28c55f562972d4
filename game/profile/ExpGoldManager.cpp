/*
 * Writes experience awards to PreferenceStore and then plays them back on an XP panel.
 * savePlayerExp draws the state before the award, lets StoreAward save the outcome, and starts
 * giveMultiExp, which works from the temp fields StoreAward filled in. The saved result therefore
 * never waits for the animation, which may be cut short by a new award or a scene change. Start
 * has to run before the first award, because StoreAward adds to the total that Start loaded into
 * memory.
 */
#include "game/profile/ExpGoldManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Format.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/profile/Saturating.h"

using eng::PreferenceStore;

namespace game {

namespace {

// The range goes in before the value, so the value is set against the new maximum and not the
// previous level's.
void SetBar(eng::Slider* bar, float max, float value) {
    if (!bar) return;
    bar->minValue = 0.0f;
    bar->maxValue = max;
    bar->SetValue(value);
}

void SetText(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetCanvas(eng::Canvas* canvas, bool enabled) {
    if (canvas) canvas->SetEnabled(enabled);
}

// "value/maximum", whole numbers without decimals.
std::string Progress(float value, float max) {
    return eng::Format::Float(value) + "/" + eng::Format::Float(max);
}

// The numbers are read back from the bar, so the label agrees with it; call this after the bar has
// been set.
void SetProgress(eng::Text* text, const eng::Slider* bar) {
    if (text && bar) text->SetText(Progress(bar->value(), bar->maxValue));
}

}  // namespace

void ExpGoldManager::Awake() {
    if (!instance)
        instance = this;
    else
        eng::Object::Destroy(gameObject());
    eng::DontDestroyOnLoad(&gameObject());
}

// The table runs from 100 for level 0 to 5000 for level 49. Of the values loaded here,
// totalEarnExp matters most, since later awards are added to this copy and written back.
void ExpGoldManager::Start() {
    curPlayerLevelExp.resize(kLevelTableSize);
    for (int level = 0; level < kLevelTableSize; ++level) curPlayerLevelExp[level] = 100 + 100 * level;
    curPlayerLevel = PreferenceStore::GetInt(playerCurLevel);
    sliderValue = PreferenceStore::GetInt(curExp);
    totalEarnExp = PreferenceStore::GetInt(totalEarnedExp);
}

void ExpGoldManager::OnDestroy() {
    // A duplicate that is destroyed must not clear the pointer to the instance still in use.
    if (instance == this) instance = nullptr;
}

int ExpGoldManager::getPlayerCurrentLevel() const {
    return PreferenceStore::GetInt(playerCurLevel);
}
int ExpGoldManager::getCurrentPlayerExp() const {
    return PreferenceStore::GetInt(curExp);
}
int ExpGoldManager::getTotalEarnExp() const {
    return PreferenceStore::GetInt(totalEarnedExp);
}
int ExpGoldManager::getPlayerCurrentLevelExp() const {
    return levelRequirement(getPlayerCurrentLevel());
}
void ExpGoldManager::setCurrentPlayerExp(int val) {
    PreferenceStore::SetInt(curExp, val);
}
void ExpGoldManager::setTotalEarnExp(int val) {
    PreferenceStore::SetInt(totalEarnedExp, val);
}
void ExpGoldManager::increasePlayerCurrentLevel() {
    PreferenceStore::SetInt(playerCurLevel, SaturatingAdd(getPlayerCurrentLevel(), 1));
}
int ExpGoldManager::getCash() const {
    return PreferenceStore::GetInt(playerCash);
}
void ExpGoldManager::setCash(int amount) {
    PreferenceStore::SetInt(playerCash, SaturatingAdd(getCash(), amount));
}

int ExpGoldManager::levelRequirement(int level) const {
    // A stored level below 0 can only come from a damaged profile; it needs what level 0 needs.
    level = std::max(level, 0);
    // While the table is still empty, before Start, every level falls through to the rule below,
    // which gives the same numbers.
    if (level < static_cast<int>(curPlayerLevelExp.size())) return curPlayerLevelExp[level];
    // The product is formed in 64 bits and capped before the 100 is added. Level 50 gives 5000 +
    // 100 = 5100; level 30000000 would give 3000000000, so it is capped at 2147483647 and
    // SaturatingAdd holds it there.
    return SaturatingAdd(100, static_cast<int32_t>(std::min<int64_t>(100LL * level, INT32_MAX)));
}

void ExpGoldManager::setMultiExp(eng::Slider* slider, eng::Slider* backSlider, eng::Text* curLevel,
                                 eng::Text* totalExp, eng::Text* expToEarn, eng::Text* nextLevel) {
    const int level = getPlayerCurrentLevel();
    const float max = static_cast<float>(levelRequirement(level));
    if (backSlider) {
        backSlider->minValue = 0.0f;
        backSlider->maxValue = max;
    }
    SetText(curLevel, std::to_string(level));
    SetText(nextLevel, std::to_string(SaturatingAdd(level, 1)));
    SetBar(slider, max, static_cast<float>(getCurrentPlayerExp()));
    SetText(totalExp, std::to_string(getTotalEarnExp()));
    // Has to follow SetBar, as the label is taken from the slider; without a slider the label
    // keeps its old text.
    SetProgress(expToEarn, slider);
}

// Expects giveExp to be zero or more, which savePlayerExp checks. Level 2 needs 300, so 250 XP
// plus an award of 100 stores level 3 with 50 XP, while an award of 20 stays in level 2 with 270.
void ExpGoldManager::StoreAward(int giveExp) {
    const int level = getPlayerCurrentLevel();
    const int exp = getCurrentPlayerExp();
    const int max = levelRequirement(level);
    const int shown = std::clamp(exp, 0, max);  // what the bar holds
    remainingExp = 0;
    tempPlayerLevel = level;
    tempSliderValue = shown;

    // Compared in 64 bits because the sum can pass the int range. Meeting the requirement exactly
    // completes the level: 250 + 50 against 300 carries 0.
    if (static_cast<int64_t>(max) <= static_cast<int64_t>(shown) + giveExp) {
        remainingExp = SaturatingSub(SaturatingAdd(shown, giveExp), max);
        const int newLevel = SaturatingAdd(level, 1);
        PreferenceStore::SetInt(playerCurLevel, newLevel);
        PreferenceStore::SetInt("RoyalPassUnlockItem", 1);
        // This key and the tier key below carry the completed level, not the new one: going from 2
        // to 3 sets "freeButtonUpdate;2" and, as 3 is odd, "freeClaimable2".
        PreferenceStore::SetInt("freeButtonUpdate;" + std::to_string(level), 1);
        PreferenceStore::SetInt(curExp, remainingExp);
        // Free tiers alternate: an odd new level opens the plain reward, an even one the ad-gated one.
        const char* tier = newLevel % 2 != 0 ? "freeClaimable" : "freeAdClaimable";
        PreferenceStore::SetInt(tier + std::to_string(level), 1);
    } else {
        PreferenceStore::SetInt(curExp, SaturatingAdd(exp, giveExp));
    }
    // The lifetime total grows by the whole award, whether or not a level was completed.
    totalEarnExp = SaturatingAdd(totalEarnExp, giveExp);
    PreferenceStore::SetInt(totalEarnedExp, totalEarnExp);
}

void ExpGoldManager::savePlayerExp(eng::Slider* slider, eng::Slider* backSlider, eng::Text* curLevel,
                                   eng::Text* totalExp, eng::Text* expToEarn, int giveExp,
                                   eng::Canvas* canvas, float time, eng::GameObject* rewardPanel,
                                   eng::Image* rewardImage, eng::Text* rewardText, eng::Button* okButton,
                                   eng::Text* nextLevel, eng::GameObject* expPanel,
                                   eng::GameObject* royalpassPanel) {
    if (giveExp < 0) {
        eng::Log::Warning("Ignored a negative experience award of " + std::to_string(giveExp));
        return;
    }
    // Comes first because a running animation would go on moving these bars, and it reads the temp
    // fields that StoreAward is about to replace.
    StopAnimation();
    // Level and XP are read before StoreAward changes them, so the bars show the old state during
    // the delay before the animation.
    const float max = static_cast<float>(levelRequirement(getPlayerCurrentLevel()));
    const float exp = static_cast<float>(getCurrentPlayerExp());
    SetBar(slider, max, exp);
    SetBar(backSlider, max, exp);
    StoreAward(giveExp);
    SetText(totalExp, std::to_string(totalEarnExp));

    XpPanel panel;
    panel.slider = slider;
    panel.backSlider = backSlider;
    panel.curLevel = curLevel;
    panel.totalExp = totalExp;
    panel.expToEarn = expToEarn;
    panel.nextLevel = nextLevel;
    panel.canvas = canvas;
    panel.rewardPanel = rewardPanel;
    panel.rewardImage = rewardImage;
    panel.rewardText = rewardText;
    panel.okButton = okButton;
    panel.expPanel = expPanel;
    panel.royalpassPanel = royalpassPanel;
    // The routine gets its own copy of the panel; this one lets StopAnimation find the slider
    // whose tween must be ended.
    animatedPanel_ = panel;
    animating_ = true;
    animation_ = StartRoutine(giveMultiExp(panel, giveExp, time));
}

// The routine and the tween it started are ended separately, since stopping the routine alone
// would leave the tween driving the bar. No XP is lost, as the award is already stored.
void ExpGoldManager::StopAnimation() {
    if (!animating_) return;
    StopRoutine(animation_);
    if (auto* bar = animatedPanel_.slider.get()) eng::Tweens::Kill(*bar);
    animating_ = false;
}

// Waits, puts the bars back to the state before the award, moves them, and on a level-up restarts
// them for the next level. With 250 XP in level 2 and an award of 100, the bar heads for 350
// against a maximum of 300, then starts again as level 3 and moves from 0 to 50 of 400.
eng::Routine ExpGoldManager::giveMultiExp(XpPanel panel, int giveExp, float time) {
    animating_ = true;
    co_await eng::WaitForSeconds{time};

    // The panel lives in the result screen's scene; when that goes first, the animation just stops.
    eng::Slider* bar = panel.slider.get();
    if (!bar) {
        EndAnimation(panel);
        co_return;
    }
    SetCanvas(panel.canvas.get(), true);
    const int max = levelRequirement(tempPlayerLevel);
    SetBar(bar, static_cast<float>(max), static_cast<float>(tempSliderValue));
    SetBar(panel.backSlider.get(), static_cast<float>(max), static_cast<float>(tempSliderValue));
    SetText(panel.curLevel.get(), std::to_string(tempPlayerLevel));
    SetText(panel.nextLevel.get(), std::to_string(SaturatingAdd(tempPlayerLevel, 1)));

    const int after = SaturatingAdd(tempSliderValue, giveExp);
    // Gives the same carry as StoreAward, from the same starting values: 250 + 100 - 300 = 50.
    remainingExp = max <= after ? after - max : 0;
    sliderValue = static_cast<int>(std::floor(bar->value()));
    SetText(panel.expToEarn.get(), Progress(static_cast<float>(sliderValue), bar->maxValue));

    // The target is not capped at the bar's maximum; reaching that maximum is what counts as a
    // level-up further down.
    const float target = static_cast<float>(SaturatingAdd(sliderValue, giveExp));
    if (auto* back = panel.backSlider.get()) back->SetValue(target);
    // The flag is shared with the completion callback, so it stays valid for whichever of the
    // routine and the tween lasts longer.
    auto moved = std::make_shared<bool>(false);
    eng::Tweens::To(
        bar, [bar] { return bar->value(); }, [bar](float x) { bar->SetValue(x); }, target, kBarMoveSeconds)
        .SetEase(eng::Ease::Linear)
        .OnComplete([moved] { *moved = true; });
    while (!*moved && panel.slider) co_await eng::NextFrame{};
    // Fetched again because the panel may have gone during the wait, which leaves the earlier
    // pointer unusable.
    bar = panel.slider.get();
    if (!bar) {
        EndAnimation(panel);
        co_return;
    }

    if (bar->value() >= bar->maxValue) {
        // The shown level follows from the award itself, so a cut-short animation cannot leave it stale.
        curPlayerLevel = SaturatingAdd(tempPlayerLevel, 1);
        const float nextMax = static_cast<float>(levelRequirement(curPlayerLevel));
        // The new level starts from an empty bar with its own requirement, and a carry of 0 leaves
        // it empty.
        sliderValue = 0;
        SetBar(bar, nextMax, 0.0f);
        SetBar(panel.backSlider.get(), nextMax, 0.0f);
        SetText(panel.curLevel.get(), std::to_string(curPlayerLevel));
        SetText(panel.nextLevel.get(), std::to_string(SaturatingAdd(curPlayerLevel, 1)));
        SetCanvas(panel.canvas.get(), false);
        SetProgress(panel.expToEarn.get(), bar);
        if (remainingExp > 0) {
            if (auto* back = panel.backSlider.get()) back->SetValue(static_cast<float>(remainingExp));
            auto carried = std::make_shared<bool>(false);
            eng::Tweens::To(
                bar, [bar] { return bar->value(); }, [bar](float x) { bar->SetValue(x); },
                static_cast<float>(remainingExp), kBarMoveSeconds)
                .SetEase(eng::Ease::Linear)
                .OnComplete([carried] { *carried = true; });
            while (!*carried && panel.slider) co_await eng::NextFrame{};
            // The slider is looked up afresh, and SetProgress skips it if the panel went during
            // the second move.
            SetProgress(panel.expToEarn.get(), panel.slider.get());
        }
    } else {
        SetCanvas(panel.canvas.get(), false);
        SetProgress(panel.expToEarn.get(), bar);
    }
    EndAnimation(panel);
}

// Both the early exits and the normal end come through here. Clearing animating_ tells the next
// StopAnimation that there is nothing left to stop.
void ExpGoldManager::EndAnimation(const XpPanel& panel) {
    showReward(panel);
    animating_ = false;
}

void ExpGoldManager::showReward(const XpPanel& panel) {
    SetCanvas(panel.canvas.get(), false);
}

}  // namespace game
