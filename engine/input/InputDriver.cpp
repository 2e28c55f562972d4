/*
 * Forwards scripted input to the live setters of the current InputSystem, several of which the SDL
 * event handler calls too, so tests and real devices share one path. The driver keeps no input
 * state itself: a pressed key stays pressed in the system until it is released, even if the driver
 * is gone.
 */
#include "engine/input/InputDriver.h"

#include <cassert>

#include "engine/input/InputSystem.h"

namespace eng {

// The system is looked up once, here. The pointer is not owned, so the driver must not outlive
// that system or be expected to follow a later one.
InputDriver::InputDriver() : system_(InputSystem::current()) {
    assert(system_ && "InputDriver needs a current engine");
}

InputSystem& InputDriver::system() {
    return *system_;
}

void InputDriver::PressKey(KeyCode key) {
    system_->SetKeyLive(key, true);
}
void InputDriver::ReleaseKey(KeyCode key) {
    system_->SetKeyLive(key, false);
}
void InputDriver::SetKey(KeyCode key, bool down) {
    system_->SetKeyLive(key, down);
}

void InputDriver::MoveMouse(Vector2 pixels) {
    system_->SetMousePositionLive(pixels);
}
void InputDriver::MoveMouseBy(Vector2 delta) {
    // Starts from the live position, so moves made one after another add up.
    system_->SetMousePositionLive(system_->mousePositionLive() + delta);
}
void InputDriver::PressMouseButton(int button) {
    system_->SetKeyLive(MouseButtonKey(button), true);
}
void InputDriver::ReleaseMouseButton(int button) {
    system_->SetKeyLive(MouseButtonKey(button), false);
}
void InputDriver::Scroll(Vector2 steps) {
    system_->AddScrollLive(steps);
}

void InputDriver::TouchDown(int id, Vector2 pixels) {
    system_->FingerDownLive(id, pixels);
}
void InputDriver::TouchMove(int id, Vector2 pixels) {
    system_->FingerMoveLive(id, pixels);
}
void InputDriver::TouchUp(int id) {
    system_->FingerUpLive(id);
}

void InputDriver::SetTouchScreenPresent(bool present) {
    system_->SetTouchScreenPresent(present);
}

void InputDriver::SetTilt(Vector3 g) {
    system_->SetAccelerationOverride(true, g);
}
void InputDriver::ClearTilt() {
    // The false flag switches the override off; the zero vector only fills the parameter.
    system_->SetAccelerationOverride(false, Vector3{});
}

int InputDriver::PlugController(std::string name) {
    // The true marks the pad as virtual, which makes the SDL controller button and axis handlers
    // skip its slot.
    return system_->ConnectPad(std::move(name), true);
}
void InputDriver::UnplugController(int slot) {
    system_->DisconnectPad(slot);
}
void InputDriver::PressPadButton(int slot, int button) {
    system_->SetPadButtonLive(slot, button, true);
}
void InputDriver::ReleasePadButton(int slot, int button) {
    system_->SetPadButtonLive(slot, button, false);
}
void InputDriver::SetPadAxis(int slot, GamepadAxis axis, float value) {
    system_->SetPadAxisLive(slot, axis, value);
}

void InputDriver::SetAxis(std::string_view name, float value) {
    system_->SetAxisOverride(name, value);
}
void InputDriver::ClearAxis(std::string_view name) {
    system_->ClearAxisOverride(name);
}

void InputDriver::TypeText(std::string_view utf8) {
    system_->AddTextLive(utf8);
}
void InputDriver::SetScreenSize(int width, int height) {
    system_->SetScreenSize(width, height);
}

}  // namespace eng
