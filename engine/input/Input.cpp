/*
 * Static front that passes each read on to the InputSystem of the current engine and keeps no
 * state of its own. Events enter through ProcessSdlEvent and go to the system's HandleSdlEvent;
 * the getters then read what the system holds. Each getter fetches the system anew and falls back
 * to false, zero or an empty value without one, so callers need no engine check. Mouse buttons
 * have no path of their own: they become key codes and are read as keys.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {
// The first use creates the system, so input works from the next frame on; no engine reads neutral.
InputSystem* Sys() {
    return InputSystem::current();
}
}  // namespace

void Input::ProcessSdlEvent(const SDL_Event& event) {
    InputSystem* s = Sys();
    if (!s) return;
    // A window loop is running: make sure pads and sensors report (idempotent).
    if (SDL_WasInit(SDL_INIT_VIDEO)) s->InitSdlControllers();
    s->HandleSdlEvent(event);
}

// Unlike ProcessSdlEvent, this does not test whether SDL video is up, so the caller picks the
// moment.
void Input::InitControllers() {
    if (InputSystem* s = Sys()) s->InitSdlControllers();
}

bool Input::GetKey(KeyCode key) {
    return Sys() && Sys()->key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Sys() && Sys()->keyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Sys() && Sys()->keyUp(key);
}
bool Input::anyKey() {
    return Sys() && Sys()->anyKey();
}
bool Input::anyKeyDown() {
    return Sys() && Sys()->anyKeyDown();
}

float Input::GetAxis(std::string_view name) {
    return Sys() ? Sys()->axis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    return Sys() ? Sys()->axisRaw(name) : 0.0f;
}
bool Input::GetButton(std::string_view name) {
    return Sys() && Sys()->button(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return Sys() && Sys()->buttonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return Sys() && Sys()->buttonUp(name);
}

Vector3 Input::mousePosition() {
    if (!Sys()) return {};
    Vector2 p = Sys()->mousePosition();
    return {p.x, p.y, 0.0f};
}
Vector2 Input::mouseDelta() {
    return Sys() ? Sys()->mouseDelta() : Vector2{};
}
Vector2 Input::mouseScrollDelta() {
    return Sys() ? Sys()->scrollDelta() : Vector2{};
}
bool Input::mousePresent() {
    return Sys() && Sys()->mousePresent();
}
// MouseButtonKey maps the button number to a KeyCode, so the no-engine fallback comes from GetKey.
bool Input::GetMouseButton(int button) {
    return GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return GetKeyUp(MouseButtonKey(button));
}

int Input::touchCount() {
    return Sys() ? static_cast<int>(Sys()->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = Sys();
    // With two touches only 0 and 1 pass. The negative test must precede the cast to size_t below,
    // which would turn -1 into a huge index.
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) {
        Log::WarningOnce("Input.GetTouch", "Input::GetTouch: index out of range");
        return Touch{};
    }
    return s->touches()[static_cast<size_t>(index)];
}

bool Input::touchesFromMouse() {
    return Sys() && Sys()->touchesFromMouse();
}
bool Input::touchScreenPresent() {
    return Sys() && Sys()->touchScreenPresent();
}
void Input::SetMouseAsTouch(bool enabled) {
    if (InputSystem* s = Sys()) s->SetMouseAsTouch(enabled);
}
Vector3 Input::acceleration() {
    return Sys() ? Sys()->acceleration() : Vector3{};
}
// The view does not own its characters; copy the text to keep it past this frame.
std::string_view Input::inputString() {
    return Sys() ? Sys()->inputString() : std::string_view{};
}
int Input::connectedControllerCount() {
    return Sys() ? Sys()->connectedPadCount() : 0;
}

}  // namespace eng
