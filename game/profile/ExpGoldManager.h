#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class Canvas;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace eng

namespace game {

// The player's experience level: the XP each level needs, the stored level, XP within it and total,
// and the bar animation of the derby result screen. One instance lives across scene loads.
class ExpGoldManager : public eng::Behaviour {
public:
    static inline ExpGoldManager* instance = nullptr;
    static constexpr int kLevelTableSize = 50;
    static constexpr float kBarMoveSeconds = 2.5f;

    std::vector<int> curPlayerLevelExp;  // XP to complete level L: 100 + 100 L; built before the first frame
    int curPlayerLevel = 0;              // the level the running animation shows
    int sliderValue = 0;                 // where the running bar animation starts
    int totalEarnExp = 0;
    int tempPlayerLevel = 0;  // the level before the award being animated
    int tempSliderValue = 0;  // XP within that level before the award
    int remainingExp = 0;     // XP the award carries into the next level

    std::string playerCurLevel = "playerCurLevel";
    std::string curExp = "curExp";
    std::string totalEarnedExp = "totalEarnedExp";
    std::string playerCash = "playerCash";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int getPlayerCurrentLevel() const;
    int getCurrentPlayerExp() const;
    int getTotalEarnExp() const;
    // XP needed to complete the stored level.
    int getPlayerCurrentLevelExp() const;
    void setCurrentPlayerExp(int val);
    void setTotalEarnExp(int val);
    void increasePlayerCurrentLevel();
    int getCash() const;
    void setCash(int amount);  // adds amount

    // XP needed to complete a level: the table's entry, and past the table its rule 100 + 100 L.
    int levelRequirement(int level) const;

    // Shows the stored state on an XP panel.
    void setMultiExp(eng::Slider* slider, eng::Slider* backSlider, eng::Text* curLevel, eng::Text* totalExp,
                     eng::Text* expToEarn, eng::Text* nextLevel);
    // Awards giveExp XP, stores the outcome at once (completing at most one level and opening its
    // free royal-pass tier), then animates the panel after `time` seconds.
    void savePlayerExp(eng::Slider* slider, eng::Slider* backSlider, eng::Text* curLevel, eng::Text* totalExp,
                       eng::Text* expToEarn, int giveExp, eng::Canvas* canvas, float time,
                       eng::GameObject* rewardPanel, eng::Image* rewardImage, eng::Text* rewardText,
                       eng::Button* okButton, eng::Text* nextLevel, eng::GameObject* expPanel,
                       eng::GameObject* royalpassPanel);

    // The widgets of one XP panel, held weakly: the panel belongs to a scene that may go first.
    struct XpPanel {
        eng::Ref<eng::Slider> slider, backSlider;
        eng::Ref<eng::Text> curLevel, totalExp, expToEarn, nextLevel, rewardText;
        eng::Ref<eng::Canvas> canvas;
        eng::Ref<eng::GameObject> rewardPanel, expPanel, royalpassPanel;
        eng::Ref<eng::Image> rewardImage;
        eng::Ref<eng::Button> okButton;
    };
    // The award's animation: the bars move from the XP before the award to after it, through a level-up.
    eng::Routine giveMultiExp(XpPanel panel, int giveExp, float time);
    // Ends the animation: hides the panel's canvas.
    void showReward(const XpPanel& panel);

    // True while an award's animation runs.
    bool animating() const { return animating_; }

private:
    // The stored part of an award, with the values the animation starts from.
    void StoreAward(int giveExp);
    // A new award takes the bars over from an animation still running.
    void StopAnimation();
    void EndAnimation(const XpPanel& panel);

    eng::RoutineHandle animation_;
    XpPanel animatedPanel_;
    bool animating_ = false;
};

}  // namespace game
