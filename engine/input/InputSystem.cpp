/*
 * Turns queued device input into a fixed picture of one frame and answers queries from it. The
 * functions ending in Live, together with pad connection, change only pending state. BeginFrame
 * copies that state, clears the one-shot parts, then builds touches, axes and acceleration in
 * turn, and finally updates the registered action maps. Named queries go through groups_, which
 * maps a name to row indices in axes_, while rowValues_ and rowRaw_ run parallel to axes_. A query
 * therefore reflects the last BeginFrame, not writes made since, except for padAxis and axis
 * overrides, which are read directly.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionMap.h"

namespace eng {

namespace {

// Lands exactly on the target once it is within reach, so a step never overshoots: 0.2 towards 0
// with a step of 0.3 gives 0, not -0.1.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Magnitudes below dead read 0; the rest is rescaled so full deflection still reads 1.
float ApplyDeadZone(float v, float dead) {
    // With dead 0.2, an input of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5. Rescaling
    // avoids a jump at the edge of the zone.
    float m = std::fabs(v);
    // A dead zone of 1 or more returns here, before it could make the divisor below zero or
    // negative.
    if (m < dead || dead >= 1.0f) return 0.0f;
    float scaled = std::min((m - dead) / (1.0f - dead), 1.0f);
    return v < 0.0f ? -scaled : scaled;
}

}  // namespace

InputSystem* InputSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->GetSystem<InputSystem>() : nullptr;
}

InputSystem* InputSystem::find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->FindSystem<InputSystem>() : nullptr;
}

// Replaces the whole table and restarts each row at 0. The value arrays must keep the same length
// as axes_, since all three share one index.
void InputSystem::SetAxes(std::vector<InputAxis> axes) {
    axes_ = std::move(axes);
    rowValues_.assign(axes_.size(), 0.0f);
    rowRaw_.assign(axes_.size(), 0.0f);
    // The groups hold indices into the old table, so they are rebuilt from nothing. Rows with the
    // same name land in one group, in table order, which lets keys and a stick feed one axis.
    groups_.clear();
    for (size_t i = 0; i < axes_.size(); ++i) {
        auto it = groups_.find(axes_[i].name);
        if (it == groups_.end()) it = groups_.emplace(axes_[i].name, AxisGroup{}).first;
        it->second.rows.push_back(static_cast<int>(i));
    }
}

// Records an edge only when the state changes, so repeated downs for a held key add no new press.
// Edges are kept apart from the held bit: a tap that starts and ends between two frames leaves
// held false but still shows up as both pressed and released.
void InputSystem::SetKeyLive(KeyCode key, bool down) {
    if (!valid(key)) return;
    size_t i = index(key);
    if (down && !liveHeld_[i]) liveDown_.set(i);
    if (!down && liveHeld_[i]) liveUp_.set(i);
    liveHeld_[i] = down;
}

void InputSystem::SetMousePositionLive(Vector2 pixels) {
    // Movements add up until BeginFrame takes them: going from x 100 to 130 and then to 120 leaves
    // a delta of 20. The delta must be taken before liveMouse_ is overwritten.
    liveMouseDelta_ += pixels - liveMouse_;
    liveMouse_ = pixels;
}

// Adds motion without moving the pointer, so mouseDelta can be non-zero while mousePosition stays
// put.
void InputSystem::AddMouseDeltaLive(Vector2 pixels) {
    liveMouseDelta_ += pixels;
}
void InputSystem::AddScrollLive(Vector2 steps) {
    liveScroll_ += steps;
}
void InputSystem::AddTextLive(std::string_view utf8) {
    liveText_.append(utf8);
}

void InputSystem::SetScreenSize(int width, int height) {
    // Each dimension is checked on its own; a zero or negative one keeps its previous value.
    if (width > 0) screenWidth_ = width;
    if (height > 0) screenHeight_ = height;
}

// Starts tracking a finger, which stays in fingers_ until BuildTouches has reported its end. An
// ended finger does not block a new one with the same id, but it still counts towards kMaxFingers
// and keeps its fingerId.
void InputSystem::FingerDownLive(int64_t id, Vector2 pixels) {
    for (Finger& f : fingers_)
        if (f.sdlId == id && !f.ended) return;  // already down
    if (static_cast<int>(fingers_.size()) >= kMaxFingers) return;
    // Picks the smallest number not in use: with 0 and 2 taken, the new finger gets 1.
    int fingerId = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.fingerId == fingerId; }))
        ++fingerId;
    touchScreen_ = true;
    Finger f;
    f.sdlId = id;
    f.fingerId = fingerId;
    f.position = f.framePosition = pixels;
    f.began = true;
    fingers_.push_back(f);
}

// Only the latest position is kept, so several moves between frames become one delta. Unknown or
// already ended ids are ignored.
void InputSystem::FingerMoveLive(int64_t id, Vector2 pixels) {
    for (Finger& f : fingers_) {
        if (f.sdlId == id && !f.ended) {
            f.position = pixels;
            return;
        }
    }
}

void InputSystem::FingerUpLive(int64_t id, bool canceled) {
    for (Finger& f : fingers_) {
        if (f.sdlId == id && !f.ended) {
            // The finger is only marked here. BuildTouches removes it after handing out its last
            // phase, otherwise the end would never be seen.
            f.ended = true;
            f.canceled = canceled;
            return;
        }
    }
}

// Takes the lowest free slot, so a pad that leaves frees its number for the next one to connect.
int InputSystem::ConnectPad(std::string name, bool isVirtual, int sdlInstance) {
    for (int slot = 0; slot < kJoystickCount; ++slot) {
        Pad& p = pads_[slot];
        if (p.connected) continue;
        p = Pad{};
        p.connected = true;
        p.isVirtual = isVirtual;
        p.sdlInstance = sdlInstance;
        p.name = std::move(name);
        Log::Info("Controller connected: " + p.name);
        return slot;
    }
    // The name is moved from only when a slot is found, so it is still intact for this message.
    Log::Warning("Controller ignored (all " + std::to_string(kJoystickCount) + " slots taken): " + name);
    return -1;
}

void InputSystem::DisconnectPad(int slot) {
    if (slot < 0 || slot >= kJoystickCount || !pads_[slot].connected) return;
    // Lets go of held buttons first, so they produce release edges and do not stay held after the
    // pad is gone. Slots count from 0 and joystick numbers from 1, hence the + 1.
    for (int b = 0; b < kJoystickButtonCount; ++b) SetKeyLive(JoystickButton(slot + 1, b), false);
    Log::Info("Controller disconnected: " + pads_[slot].name);
    pads_[slot] = Pad{};
}

void InputSystem::SetPadButtonLive(int slot, int button, bool down) {
    if (slot < 0 || slot >= kJoystickCount || !pads_[slot].connected) return;
    SetKeyLive(JoystickButton(slot + 1, button), down);
}

void InputSystem::SetPadAxisLive(int slot, GamepadAxis axis, float value) {
    // The axis check keeps the cast below inside the axes array.
    if (slot < 0 || slot >= kJoystickCount || !pads_[slot].connected || axis >= GamepadAxis::Count) return;
    pads_[slot].axes[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::SetPadAccelerationLive(int slot, bool present, Vector3 g) {
    if (slot < 0 || slot >= kJoystickCount || !pads_[slot].connected) return;
    pads_[slot].hasAccel = present;
    pads_[slot].accel = g;
}

void InputSystem::SetDeviceAccelerationLive(bool present, Vector3 g) {
    deviceAccelPresent_ = present;
    deviceAccel_ = g;
}

void InputSystem::SetAccelerationOverride(bool enabled, Vector3 g) {
    accelOverride_ = enabled;
    accelOverrideValue_ = g;
}

int InputSystem::connectedPadCount() const {
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.connected; }));
}

// Reads the pads' current values, not a frame copy. A joystick number outside 1..kJoystickCount,
// including 0, searches all connected pads.
float InputSystem::padAxis(int joystick, GamepadAxis axis) const {
    if (axis >= GamepadAxis::Count) return 0.0f;
    size_t a = static_cast<size_t>(axis);
    if (joystick >= 1 && joystick <= kJoystickCount) {
        const Pad& p = pads_[joystick - 1];
        return p.connected ? p.axes[a] : 0.0f;
    }
    float best = 0.0f;
    // Compares by magnitude but returns the signed value: -0.8 on one pad beats 0.5 on another. On
    // a tie the lower slot wins.
    for (const Pad& p : pads_)
        if (p.connected && std::fabs(p.axes[a]) > std::fabs(best)) best = p.axes[a];
    return best;
}

// The copies come first because touches, axes and tilt keys all read held_, pressed_ or released_.
// Clearing the live edges right after the copy makes each edge last one frame; liveHeld_ is not
// cleared, since a held key stays down across frames.
void InputSystem::BeginFrame() {
    held_ = liveHeld_;
    pressed_ = liveDown_;
    released_ = liveUp_;
    liveDown_.reset();
    liveUp_.reset();
    // "Any pad" key codes mirror every connected pad's buttons.
    for (int b = 0; b < kJoystickButtonCount; ++b) {
        // Joystick 0 stands for any pad, so button 2 on joystick 3 also sets button 2 on joystick
        // 0.
        size_t any = index(JoystickButton(0, b));
        for (int j = 1; j <= kJoystickCount; ++j) {
            size_t k = index(JoystickButton(j, b));
            if (held_[k]) held_.set(any);
            if (pressed_[k]) pressed_.set(any);
            if (released_[k]) released_.set(any);
        }
    }

    mousePosition_ = liveMouse_;
    mouseDelta_ = liveMouseDelta_;
    scrollDelta_ = liveScroll_;
    liveMouseDelta_ = Vector2{};
    liveScroll_ = Vector2{};
    // The swap hands over this frame's text and gives liveText_ the old buffer, which must be
    // emptied or last frame's text would come back.
    text_.swap(liveText_);
    liveText_.clear();

    const float dt = Time::unscaledDeltaTime();
    BuildTouches();
    UpdateAxes(dt);
    UpdateAcceleration(dt);

    // Maps may disable themselves or others from their callbacks: walk by index over a stable list.
    for (size_t i = 0; i < maps_.size(); ++i)
        if (maps_[i]) maps_[i]->Update();
    // Entries cleared by UnregisterMap are dropped only after the walk, so indices do not shift
    // during it.
    maps_.erase(std::remove(maps_.begin(), maps_.end(), nullptr), maps_.end());
}

// Reports one phase per finger per frame and advances its state. Began is tested before ended, so
// a quick tap gives Began now and Ended on the next call.
void InputSystem::BuildTouches() {
    touches_.clear();
    touchesFromMouse_ = false;
    // Taken before finished fingers are erased, so the mouse does not stand in on the frame that
    // reports the last finger's end.
    const bool realFingers = !fingers_.empty();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        if (f.began) {
            t.phase = TouchPhase::Began;
            f.began = false;  // an end in the same frame is reported next frame
        } else if (f.ended) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.deltaPosition = f.position - f.framePosition;
            f.sdlId = -1;  // finished: removed below
        } else {
            t.deltaPosition = f.position - f.framePosition;
            t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        // Becomes the base for the next frame's delta. Movement before the Began report is
        // therefore absorbed and never shows as a delta.
        f.framePosition = f.position;
        touches_.push_back(t);
    }
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.sdlId == -1; }),
        fingers_.end());

    // Desktop: the left mouse button stands in for touch 0.
    const size_t m0 = index(KeyCode::Mouse0);
    // mouseTouchEnding_ keeps the branch open for one more frame after a quick click, when none of
    // the button bits may be set any longer.
    if (!realFingers && mouseAsTouch_ && (held_[m0] || pressed_[m0] || released_[m0] || mouseTouchEnding_)) {
        Touch t;
        t.fingerId = 0;
        t.position = mousePosition_;
        if (pressed_[m0]) {
            t.phase = TouchPhase::Began;
            mouseTouchEnding_ = !held_[m0];  // a click within one frame ends next frame
        } else if (released_[m0] || mouseTouchEnding_) {
            t.phase = TouchPhase::Ended;
            t.deltaPosition = mousePosition_ - mouseTouchLast_;
            mouseTouchEnding_ = false;
        } else {
            t.deltaPosition = mousePosition_ - mouseTouchLast_;
            t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touches_.push_back(t);
        touchesFromMouse_ = true;
    } else {
        mouseTouchEnding_ = false;
    }
    // Updated even without a touch, so a later delta covers one frame of movement only.
    mouseTouchLast_ = mousePosition_;
}

// Picks one source in order of priority: override, device sensor, first connected pad with a
// sensor, then the desktop tilt plus keys.
void InputSystem::UpdateAcceleration(float dt) {
    float target = 0.0f;
    if (tiltLeftKey_ != KeyCode::None && key(tiltLeftKey_)) target -= 1.0f;
    if (tiltRightKey_ != KeyCode::None && key(tiltRightKey_)) target += 1.0f;
    // Eases at 3 units per second, so a full tilt from 0 takes a third of a second. This runs
    // before the early returns, so the key tilt keeps following its keys while another source is
    // in use.
    keyTiltX_ = MoveTowards(keyTiltX_, target, 3.0f * dt);

    if (accelOverride_) {
        acceleration_ = accelOverrideValue_;
        return;
    }
    if (deviceAccelPresent_) {
        acceleration_ = deviceAccel_;
        return;
    }
    for (const Pad& p : pads_) {
        if (p.connected && p.hasAccel) {
            acceleration_ = p.accel;
            return;
        }
    }
    acceleration_ = desktopTilt_ + Vector3{keyTiltX_, 0.0f, 0.0f};
}

// Computes rows that need no smoothing. Key rows return 0 here because UpdateAxes handles them
// itself.
float InputSystem::rowValue(const InputAxis& a, int row) const {
    (void)row;
    switch (a.source) {
        case AxisSource::MouseMovement: {
            float d = a.mouseAxis == MouseAxis::X   ? mouseDelta_.x
                      : a.mouseAxis == MouseAxis::Y ? mouseDelta_.y
                                                    : scrollDelta_.y;
            // No frame time is applied, because the delta is already the movement of one frame.
            return d * a.sensitivity * (a.invert ? -1.0f : 1.0f);
        }
        case AxisSource::Joystick: {
            float v = ApplyDeadZone(padAxis(a.joystick, a.padAxis), a.dead);
            return v * a.sensitivity * (a.invert ? -1.0f : 1.0f);
        }
        case AxisSource::Triggers: {
            // Right pulls positive and left negative: 0.75 and 0.25 give 0.5 before the dead zone,
            // and equal pulls cancel out. With joystick 0 the two values may come from different
            // pads.
            float v = padAxis(a.joystick, GamepadAxis::RightTrigger) -
                      padAxis(a.joystick, GamepadAxis::LeftTrigger);
            return ApplyDeadZone(v, a.dead) * a.sensitivity * (a.invert ? -1.0f : 1.0f);
        }
        case AxisSource::Keys:
            break;
    }
    return 0.0f;
}

// Looks only at the positive buttons, whatever the row's source; the caller passes held, pressed
// or released bits to choose the question.
bool InputSystem::rowButton(const InputAxis& a, const Keys& keys) const {
    return (valid(a.positiveButton) && keys[index(a.positiveButton)]) ||
           (valid(a.altPositiveButton) && keys[index(a.altPositiveButton)]);
}

void InputSystem::UpdateAxes(float dt) {
    for (size_t i = 0; i < axes_.size(); ++i) {
        const InputAxis& a = axes_[i];
        if (a.source != AxisSource::Keys) {
            // These rows store the same value as smoothed and raw, with sensitivity, dead zone and
            // inversion already applied where they are used.
            rowRaw_[i] = rowValues_[i] = rowValue(a, static_cast<int>(i));
            continue;
        }
        auto down = [&](KeyCode k) { return valid(k) && held_[index(k)]; };
        float target = 0.0f;
        // Opposite keys held together cancel to 0, and the value then falls back by gravity as if
        // nothing were held.
        if (down(a.positiveButton) || down(a.altPositiveButton)) target += 1.0f;
        if (down(a.negativeButton) || down(a.altNegativeButton)) target -= 1.0f;
        float& v = rowValues_[i];
        if (target != 0.0f) {
            // With snap, reversing starts from 0: at 0.6, sensitivity 3 and a frame of 0.1 s,
            // pressing the opposite key gives -0.3 instead of 0.3.
            if (a.snap && v != 0.0f && (v > 0.0f) != (target > 0.0f)) v = 0.0f;
            v = MoveTowards(v, target, a.sensitivity * dt);
        } else {
            v = MoveTowards(v, 0.0f, a.gravity * dt);
        }
        rowRaw_[i] = target;
    }
}

const InputSystem::AxisGroup* InputSystem::group(std::string_view name) {
    auto it = groups_.find(name);
    if (it != groups_.end()) return &it->second;
    // Remembers each reported name, so code that polls an unknown axis every frame does not flood
    // the log.
    if (warned_.find(name) == warned_.end()) {
        warned_.emplace(name);
        Log::Warning("Input axis \"" + std::string(name) + "\" is not set up; it reads 0");
    }
    return nullptr;
}

// An override wins before the group lookup, so it works even for a name with no rows. Otherwise
// the row with the largest magnitude decides; rows are not added up.
float InputSystem::axis(std::string_view name) {
    auto ov = overrides_.find(name);
    if (ov != overrides_.end()) return ov->second;
    const AxisGroup* g = group(name);
    if (!g) return 0.0f;
    float best = 0.0f;
    for (int r : g->rows) {
        const InputAxis& a = axes_[r];
        float v = rowValues_[r];
        if (a.source == AxisSource::Keys) {
            // The dead zone and inversion of key rows apply only to this local copy. The stored
            // value keeps growing through the dead zone, where zeroing it could hold a slow ramp
            // at 0 forever.
            if (std::fabs(v) < a.dead) v = 0.0f;
            if (a.invert) v = -v;
        }
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

float InputSystem::axisRaw(std::string_view name) {
    auto ov = overrides_.find(name);
    // Reduces an override to its sign, so 0.4 reads as 1.
    if (ov != overrides_.end()) return ov->second > 0.0f ? 1.0f : (ov->second < 0.0f ? -1.0f : 0.0f);
    const AxisGroup* g = group(name);
    if (!g) return 0.0f;
    float best = 0.0f;
    for (int r : g->rows) {
        const InputAxis& a = axes_[r];
        float v = rowRaw_[r];
        if (a.source == AxisSource::Keys && a.invert) v = -v;
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// Buttons ignore axis overrides and are true if one row of the group matches.
bool InputSystem::button(std::string_view name) {
    const AxisGroup* g = group(name);
    if (!g) return false;
    return std::any_of(g->rows.begin(), g->rows.end(), [&](int r) { return rowButton(axes_[r], held_); });
}

bool InputSystem::buttonDown(std::string_view name) {
    const AxisGroup* g = group(name);
    if (!g) return false;
    return std::any_of(g->rows.begin(), g->rows.end(), [&](int r) { return rowButton(axes_[r], pressed_); });
}

bool InputSystem::buttonUp(std::string_view name) {
    const AxisGroup* g = group(name);
    if (!g) return false;
    return std::any_of(g->rows.begin(), g->rows.end(), [&](int r) { return rowButton(axes_[r], released_); });
}

void InputSystem::SetAxisOverride(std::string_view name, float value) {
    auto it = overrides_.find(name);
    if (it == overrides_.end())
        overrides_.emplace(std::string(name), value);
    else
        it->second = value;
}

void InputSystem::ClearAxisOverride(std::string_view name) {
    auto it = overrides_.find(name);
    if (it != overrides_.end()) overrides_.erase(it);
}

// Registering twice has no effect. The list holds plain pointers, so a map must be unregistered
// before it is destroyed.
void InputSystem::RegisterMap(InputActionMap* map) {
    if (std::find(maps_.begin(), maps_.end(), map) == maps_.end()) maps_.push_back(map);
}

void InputSystem::UnregisterMap(InputActionMap* map) {
    for (auto& m : maps_)
        if (m == map) m = nullptr;
}

}  // namespace eng
