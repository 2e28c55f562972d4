#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/MenuRecords.h"

namespace game {

// The main menu: trucks on the turntable, the track list, paint and rims, settings, and the race
// start it hands to the loading screen.
class MenuManager : public eng::Behaviour {
public:
    enum class State {
        Main = 0,
        VehicleSelect,
        TrackSelect,
        Customize,
        Settings,
        Loading,
        Start,
        RaceModeSelect,
        TrackSelect_Free,
        RaceTypeSelect_Free,
        RaceConfiguration,
        TournamentSelect,
        PlayerName,
        RaceMode,
        Customization,
        RoyalPass
    };
    static inline MenuManager* instance = nullptr;  // published in Start, cleared in OnDestroy
    // Outlive the menu scene (the race reads them); each menu build sets them anew.
    static inline std::vector<MenuTrack> menuTracks;
    static inline int trackIndex = 0;
    static const MenuTrack* SelectedTrack();  // null when trackIndex is outside the list

    std::vector<MenuVehicle> menuVehicles;
    std::vector<VisualUpgrade> bodyColors, rims;
    State state = State::Main, previousState = State::Main;
    int vehicleIndex = 0, prevVehicleIndex = 0, raceTypeIndex = 1, aiDiffIndex = 1;
    int maxOpponents = 5, raceTypes = 7;
    bool autoRotateVehicles = true, rotateVehicleByDrag = true;
    float rotateSpeed = 5, rotateDir = 1;
    bool _autoRotate = true, raycastTarget = false;
    int incartCr = 0, bodyColPrice = 0, rimPrice = 0, upgradePrice = 0;
    int selectedColorID = -1, selectedRimID = -1, selectedUpgradeID = -1;
    std::shared_ptr<eng::Texture> lastColTex, lastRimTex;
    bool applyExpensiveGraphicChanges = true;
    std::string menuMusic = "MenuMusic";  // the AudioManager's music record

    // Interface (all optional). Panels:
    eng::Ref<eng::GameObject> mainPanel, vehicleSelectPanel, trackSelectPanel, customizePanel, settingsPanel,
        promptPanel, loadingPanel, customizationPanel, royalPassPanel, colorsPanel, coinsDisplay,
        vehicleStats, lockIcon, cartIcon;
    eng::Ref<eng::Text> currencyText, trophiesText, levelText, titleText, vehicleNameText, trackNameText,
        raceTypeText, lapsText, opponentsText, difficultyText, bestTimeText, trackLengthText, rewardText,
        itemPriceText, itemAdsText, promptTitle, promptText;
    eng::Ref<eng::Image> speedBar, accelerationBar, handlingBar, brakingBar, levelBar, trackImage;
    eng::Ref<eng::Button> selectVehicleButton, buyVehicleButton, tryFreeButton, customizeButton, raceButton,
        buyTrackButton, applyButton, buyButton, acceptButton, cancelButton, nextArrow, previousArrow;
    eng::Ref<eng::InputField> playerNameField;
    eng::Ref<eng::Slider> masterVolumeSlider, musicSlider, vfxSlider, loadingBar;
    eng::Ref<eng::Dropdown> graphicsDropdown;
    eng::Ref<eng::Toggle> touchToggle, tiltToggle, autoAccelerationToggle;
    eng::Ref<eng::Behaviour> smoothcamera, smoothOrbit;  // menu / garage cameras, enabled/disabled
    eng::Ref<eng::Camera> mainCamera;                    // for the turntable ray
    // Each screen's default focus, indexed by State (scene data; the vehicle and track screens
    // choose between their select and buy buttons themselves).
    std::array<eng::Ref<eng::Selectable>, 16> defaultSelections;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Buttons (bound in the scene)
    void VehicleSelect();
    void TrackSelect();
    void Customize();
    void Settings();
    void Customization();
    void RoyalPass();
    void NextArrow();
    void PreviousArrow();
    void Buy();
    void AcceptPrompt();
    void ClosePromptPanel();
    void ApplyCustomizationChanges();
    void ChooseVehicle();
    void Play();
    void FreeMode();
    void DerbyPlay();
    void SelectColor(int c);
    void SelectRim(int r);
    void AdjustRaceType(int val);
    void AdjustLaps(int val);
    void AdjustAiCount(int val);
    void AdjustAiDifficulty(int val);
    void ToggleTouchControl();
    void ToggleTiltControl();
    void Back();
    // Used by other parts
    void UpdateUI();
    void ButtonSFX();
    void CreatePromptPanel(const std::string& title, const std::string& prompt);
    void AcceptAdPrompt();
    void CheckForUnlockedVehiclesAndTracks();
    void LoadCustomizations();
    void CheckForUnlockedCustomizations();
    void SetGraphicsQuality(int level);
    void ApplyColorCustomization(int bodyCol, int tovehicleIndex);
    void ApplyRimCustomization(int rimIndex, int tovehicleIndex);
    void RevertCustomizationChanges();
    // The race button of the shown entry (Play, or FreeMode on the free drive), and the default
    // focus of each screen, so keys and pads always have a selection.
    void StartShownTrack();
    eng::GameObject* DefaultSelection() const;

private:
    void RotateVehicle();
    void MoveStatBars();
    void ShowVehicle(int index, const eng::Quaternion& rot);
    void WriteRaceKeys(bool withLevelInt);
    eng::Routine LoadSequence(std::string scene);
    void Preview(std::vector<VisualUpgrade>& list, int id, bool rim);  // SelectColor/SelectRim share it
    void Apply(std::vector<VisualUpgrade>& list, int index, int vehicle, bool rim);
    bool BackPressed() const;  // Escape, or pad B ("JoystickButton1")
    bool leaving_ = false;     // a load sequence is under way: Play/FreeMode ignore presses
    void SelectDefault();      // hands DefaultSelection to the event system
    void ShowPrevRotation();   // shows vehicleIndex turned as prevVehicleIndex was
    eng::Routine DerbyLoad();
    const MenuVehicle* shownVehicle() const;
    MenuTrack* shownTrack();
    void AdjustersFromShownTrack();  // the adjusters step from what the entry shows
    void BindPrompt(bool affordable);
    long long shownCurrency_ = -(1LL << 40);  // the coins label is written only when the balance changes
};

}  // namespace game
