#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hud/RaceUIRecords.h"
#include "game/hud/RaceUITextCache.h"
#include "game/hud/RacerInfoUI.h"
#include "game/race/RaceLinks.h"

namespace game {

class Statistics;

// The race as the player sees it: the HUD texts, the panel of each race state, the result lists,
// the buttons and the fades between scenes. One per race scene; registers as the race's screens.
class RaceUI : public eng::Behaviour, public RaceLinks::Screens {
public:
    // Before the race manager, so its clearing never hides what the spawn just filled in.
    static constexpr int executionOrder = -100;
    static inline RaceUI* instance = nullptr;
    // Loads a scene behind the loading screen; empty: a plain scene load.
    static inline std::function<void(const std::string&)> loadingScreen;

    // HUD
    eng::Ref<Statistics> player;
    eng::Ref<eng::Component> driftpointcontroller;  // the player's RaceLinks::DriftPoints
    std::vector<eng::Ref<RacerInfoUI>> startingGrid;
    RacingUI racingUI;
    DriftingUI driftUI;
    VehicleUI vehicleUI;
    std::vector<std::string> raceInfos;
    // Screens
    eng::Ref<eng::GameObject> startingGridPanel, racePanel, pausePanel, settingsPanel, failRacePanel,
        raceCompletePanel, replayPanel, raceResultsPanel, driftResultsPanel;
    std::vector<eng::Ref<RacerInfoUI>> raceResults;
    DriftResults driftResults;
    Rewards rewardTexts;
    eng::Ref<eng::Text> failTitle, failReason;
    eng::Ref<eng::Image> progressBar, screenFade;
    float fadeSpeed = 0.5f;
    bool fadeOnStart = true, fadeOnExit = true;
    std::string menuScene = "Main Menu";
    eng::Ref<eng::Slider> loadingBar;
    eng::Ref<eng::GameObject> NosButton, wavebutton;  // shown by the derby's power-ups

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // HUD
    void SetCountDownText(const std::string& value) override;
    void RaceInfo(const std::string& info, float time, eng::Color colour) override;
    void ShowRaceInfo(const std::string& info, float time, eng::Color colour);
    void ShowDriftRaceInfo(const std::string& info, eng::Color colour);
    void RefreshInRaceStandings() override;
    void DisableRacePanelChildren() override;
    void SetFinishedText(const std::string& word) override;
    // Screens
    void UpdateUIPanels() override;
    void SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                       const std::string& trackUnlock) override;
    void SetFailRace(const std::string& title, const std::string& reason) override;
    void StartCountDown(float time);
    void PauseResume();
    void Restart();
    void Exit();
    void NextStadium();
    void GiveUp();
    void Menu();
    void PauseDerby();
    void ResumeDerby();
    void ReStartDerby();
    void ScreenFadeOut(float speed) override;
    void ScreenFadeIn(float speed, bool loadScene, const std::string& scene);
    void LoadScene(const std::string& scene);

private:
    // HUD texts (RaceUI.cpp, RaceUIHud.cpp, RaceUIInfo.cpp)
    void ClearTexts();
    void LayoutForRaceType();
    bool FindPlayer();
    void UpdateRaceTypeTexts();
    void UpdateStateTexts();
    void UpdateVehicleReadouts();
    eng::Routine RaceInfoSequence(std::string info, float time, eng::Color colour);
    eng::Routine DriftInfoSequence(std::string info, eng::Color colour);
    eng::Routine CountdownPop();
    RaceUITextCache shown_;
    // Screens and scene changes (RaceUIScreens.cpp, RaceUIButtons.cpp)
    void UpdateResults();
    void UpdateDriftResults();
    void UpdateReplay();
    void PrepareToLeave();  // time scale 1 and the stored listener volume, before any way out
    bool BeginLeaving();    // false when a leave is already under way
    void LoadWithLoadingScreen(const std::string& scene);
    eng::Routine FadeOutSequence(float speed);
    eng::Routine FadeInSequence(float speed, std::string scene);
    eng::Routine LoadSequence(std::string scene);
    eng::Routine ResetSequence();
    eng::Routine LoadSceneSequence(std::string scene);
    bool leaving_ = false;
};

}  // namespace game
