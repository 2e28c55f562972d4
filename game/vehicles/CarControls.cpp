/*
 * Builds the truck's key bindings in code and lets receivers listen to them. CarControls owns the
 * asset, caches its map and actions, and keeps the list of receivers. CarActions holds only a
 * pointer back to it, so copies of the view share one state and must not outlive the controls.
 * Each subscription's id is stored with its action, because removal needs both.
 */
#include "game/vehicles/CarControls.h"

namespace game {

std::unique_ptr<eng::InputActionAsset> CarControls::BuildAsset() {
    auto asset = std::make_unique<eng::InputActionAsset>("Car Controls");
    eng::InputActionMap& car = asset->AddMap("Car");
    // A value action, so a key already held when the map is enabled counts at once.
    car.AddAction("Direction", eng::InputActionType::Value)
        .AddCompositeBinding("2DVector", eng::CompositeMode::Analog)
        .With("Up", "<Keyboard>/w")
        .With("Down", "<Keyboard>/s")
        .With("Left", "<Keyboard>/a")
        .With("Right", "<Keyboard>/d");
    car.AddAction("Reset", eng::InputActionType::Button).AddBinding("<Keyboard>/r");
    car.AddAction("Brake", eng::InputActionType::Button).AddBinding("<Keyboard>/space");
    car.AddAction("NOS", eng::InputActionType::Button).AddBinding("<Keyboard>/shift");
    car.AddAction("HandBrake", eng::InputActionType::Button).AddBinding("<Keyboard>/ctrl");
    return asset;
}

CarControls::CarControls() : asset_(BuildAsset()) {
    car_ = asset_->FindActionMap("Car");
    if (!car_) return;
    direction_ = car_->FindAction("Direction");
    reset_ = car_->FindAction("Reset");
    brake_ = car_->FindAction("Brake");
    nos_ = car_->FindAction("NOS");
    handBrake_ = car_->FindAction("HandBrake");
}

// This body runs before the members are destroyed, so the actions still exist while the callbacks
// are removed from them.
CarControls::~CarControls() {
    // The receivers may be going too (the owner dying): they hear nothing from here on.
    Car().SetCallbacks(nullptr);
    asset_->Disable();
}

eng::InputAction* CarActions::Direction() const {
    return wrapper_->direction_;
}
eng::InputAction* CarActions::Reset() const {
    return wrapper_->reset_;
}
eng::InputAction* CarActions::Brake() const {
    return wrapper_->brake_;
}
eng::InputAction* CarActions::NOS() const {
    return wrapper_->nos_;
}
eng::InputAction* CarActions::HandBrake() const {
    return wrapper_->handBrake_;
}
eng::InputActionMap* CarActions::Get() const {
    return wrapper_->car_;
}

void CarActions::Enable() {
    if (auto* map = Get()) map->Enable();
}
void CarActions::Disable() {
    if (auto* map = Get()) map->Disable();
}
bool CarActions::enabled() const {
    auto* map = Get();
    return map && map->enabled();
}

void CarActions::AddCallbacks(ICarActions& receiver) {
    auto& receivers = wrapper_->receivers_;
    for (const auto& r : receivers)
        if (r.receiver == &receiver) return;
    // The callbacks hold a plain pointer to the receiver, so it must be removed before it dies.
    CarControls::Receiver entry{&receiver, {}};
    using Context = eng::InputAction::CallbackContext;
    using Handler = void (ICarActions::*)(const Context&);
    auto subscribe = [&](eng::InputAction* action, Handler handler) {
        // A missing action is skipped, and the receiver still hears the others. With all five
        // present, the entry ends up with 15 ids, three per action.
        if (!action) return;
        ICarActions* target = &receiver;
        auto call = [target, handler](const Context& c) { (target->*handler)(c); };
        entry.callbacks.emplace_back(action, action->OnStarted(call));
        entry.callbacks.emplace_back(action, action->OnPerformed(call));
        entry.callbacks.emplace_back(action, action->OnCanceled(call));
    };
    subscribe(Direction(), &ICarActions::OnDirection);
    subscribe(Reset(), &ICarActions::OnReset);
    subscribe(Brake(), &ICarActions::OnBrake);
    subscribe(NOS(), &ICarActions::OnNOS);
    subscribe(HandBrake(), &ICarActions::OnHandBrake);
    receivers.push_back(std::move(entry));
}

void CarActions::RemoveCallbacks(ICarActions& receiver) {
    auto& receivers = wrapper_->receivers_;
    for (auto it = receivers.begin(); it != receivers.end(); ++it) {
        if (it->receiver != &receiver) continue;
        for (auto& [action, id] : it->callbacks) action->RemoveCallback(id);
        // Erasing invalidates the iterator, so the loop must end here. AddCallbacks keeps one
        // entry per receiver, so no second match is left behind.
        receivers.erase(it);
        return;
    }
}

// Each pass removes the front entry, so the loop ends with an empty list. A receiver that was
// already listening is dropped and subscribed afresh.
void CarActions::SetCallbacks(ICarActions* receiver) {
    while (!wrapper_->receivers_.empty()) RemoveCallbacks(*wrapper_->receivers_.front().receiver);
    if (receiver) AddCallbacks(*receiver);
}

}  // namespace game
