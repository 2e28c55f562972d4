#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

union SDL_Event;

namespace eng {

class InputActionMap;

// The frame's input. Between frames, SDL events and the test driver write the "live" state (keys
// held, edges seen, pointer, fingers, pads, tilt); BeginFrame turns it into this frame's held /
// pressed / released states and advances the axes by the unscaled frame time, so axes keep working
// while the game is paused with time scale 0.
class InputSystem : public EngineSystem {
public:
    static constexpr int kMaxFingers = 10;

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current engine's input system, created on first use; null with no engine.
    static InputSystem* current();
    static InputSystem* find();  // without creating it

    int order() const override { return -1000; }
    void BeginFrame() override;

    // --- live-state writers (SDL events, InputDriver) --------------------------------------------
    void HandleSdlEvent(const SDL_Event& event);
    void InitSdlControllers();
    void SetKeyLive(KeyCode key, bool down);
    void SetMousePositionLive(Vector2 pixels);  // origin bottom-left; adds to this frame's delta
    void AddMouseDeltaLive(Vector2 pixels);
    Vector2 mousePositionLive() const { return liveMouse_; }
    void AddScrollLive(Vector2 steps);
    void SetMousePresent(bool present) { mousePresent_ = present; }
    // Fingers by an opaque id (SDL's finger id); positions in pixels, origin bottom-left.
    void FingerDownLive(int64_t id, Vector2 pixels);
    void FingerMoveLive(int64_t id, Vector2 pixels);
    void FingerUpLive(int64_t id, bool canceled = false);
    // Pads occupy slots 0..3 (joystick 1..4); returns the slot or -1 when all are taken.
    int ConnectPad(std::string name, bool isVirtual, int sdlInstance = -1);
    void DisconnectPad(int slot);
    void SetPadButtonLive(int slot, int button, bool down);
    void SetPadAxisLive(int slot, GamepadAxis axis, float value);  // sticks -1..1 (y up), triggers 0..1
    void SetPadAccelerationLive(int slot, bool present, Vector3 g);
    void SetDeviceAccelerationLive(bool present, Vector3 g);
    void SetAccelerationOverride(bool enabled, Vector3 g);
    void AddTextLive(std::string_view utf8);
    // A named axis that reads this value until cleared (tests and tools).
    void SetAxisOverride(std::string_view name, float value);
    void ClearAxisOverride(std::string_view name);
    void SetScreenSize(int width, int height);

    // Desktop tilt: a fixed value (a setting) plus keys that tilt x towards -1 / +1 while held.
    void SetDesktopTilt(Vector3 g) { desktopTilt_ = g; }
    void SetTiltKeys(KeyCode left, KeyCode right) { tiltLeftKey_ = left, tiltRightKey_ = right; }
    void SetMouseAsTouch(bool enabled) { mouseAsTouch_ = enabled; }
    // Whether the device has a touch screen: the platform reports one, or a real finger touched.
    void SetTouchScreenPresent(bool present) { touchScreen_ = present; }

    // --- axis table --------------------------------------------------------------------------------
    void SetAxes(std::vector<InputAxis> axes);
    const std::vector<InputAxis>& axes() const { return axes_; }

    // --- this frame --------------------------------------------------------------------------------
    bool key(KeyCode k) const { return valid(k) && held_[index(k)]; }
    bool keyDown(KeyCode k) const { return valid(k) && pressed_[index(k)]; }
    bool keyUp(KeyCode k) const { return valid(k) && released_[index(k)]; }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return pressed_.any(); }
    float axis(std::string_view name);
    float axisRaw(std::string_view name);
    bool button(std::string_view name);
    bool buttonDown(std::string_view name);
    bool buttonUp(std::string_view name);
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 scrollDelta() const { return scrollDelta_; }
    bool mousePresent() const { return mousePresent_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool touchesFromMouse() const { return touchesFromMouse_; }
    bool touchScreenPresent() const { return touchScreen_; }
    Vector3 acceleration() const { return acceleration_; }
    std::string_view inputString() const { return text_; }
    int connectedPadCount() const;
    float padAxis(int joystick, GamepadAxis axis) const;  // joystick 0 = largest of all pads
    Vector2 screenSize() const { return {float(screenWidth_), float(screenHeight_)}; }

    // Action maps register here so they can read the frame after it is built.
    void RegisterMap(InputActionMap* map);
    void UnregisterMap(InputActionMap* map);

private:
    struct Pad {
        bool connected = false;
        bool isVirtual = false;
        int sdlInstance = -1;
        std::string name;
        std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
        bool hasAccel = false;
        Vector3 accel;
    };
    struct Finger {
        int64_t sdlId = 0;
        int fingerId = 0;
        Vector2 position, framePosition;
        bool began = false, moved = false, ended = false, canceled = false;
    };
    struct AxisGroup {
        std::vector<int> rows;
    };
    struct SdlState;
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    using Keys = std::bitset<kKeys>;

    static bool valid(KeyCode k) { return k != KeyCode::None && static_cast<size_t>(k) < kKeys; }
    static size_t index(KeyCode k) { return static_cast<size_t>(k); }
    const AxisGroup* group(std::string_view name);
    float rowValue(const InputAxis& a, int row) const;
    bool rowButton(const InputAxis& a, const Keys& keys) const;
    void UpdateAxes(float dt);
    void BuildTouches();
    void UpdateAcceleration(float dt);
    Vector2 ToPixels(float x, float y, uint32_t windowId) const;

    // live
    Keys liveHeld_, liveDown_, liveUp_;
    Vector2 liveMouse_, liveMouseDelta_, liveScroll_;
    std::vector<Finger> fingers_;
    std::array<Pad, kJoystickCount> pads_{};
    bool deviceAccelPresent_ = false;
    Vector3 deviceAccel_;
    bool accelOverride_ = false;
    Vector3 accelOverrideValue_;
    Vector3 desktopTilt_;
    KeyCode tiltLeftKey_ = KeyCode::None, tiltRightKey_ = KeyCode::None;
    float keyTiltX_ = 0.0f;
    std::string liveText_;
    bool mouseAsTouch_ = true;
    bool touchScreen_ = false;
    bool mousePresent_ = true;
    int screenWidth_ = 1280, screenHeight_ = 720;

    // frame
    Keys held_, pressed_, released_;
    Vector2 mousePosition_, mouseDelta_, scrollDelta_;
    std::vector<Touch> touches_;
    bool touchesFromMouse_ = false;
    Vector2 mouseTouchLast_;
    bool mouseTouchEnding_ = false;
    Vector3 acceleration_;
    std::string text_;

    // axes
    std::vector<InputAxis> axes_;
    std::vector<float> rowValues_;  // smoothed value per row
    std::vector<float> rowRaw_;     // unsmoothed value per row
    std::map<std::string, AxisGroup, std::less<>> groups_;
    std::set<std::string, std::less<>> warned_;
    std::map<std::string, float, std::less<>> overrides_;

    std::vector<InputActionMap*> maps_;
    std::unique_ptr<SdlState> sdl_;
};

}  // namespace eng
