#pragma once
#include <memory>
#include <vector>

#include "engine/input/InputActionAsset.h"
#include "game/vehicles/CarActions.h"

namespace game {

// The truck controller's input actions, built from the game's "Car Controls" description: one map
// "Car" with a W/S/A/D "Direction" and the buttons "Reset" (R), "Brake" (Space), "NOS" (Shift) and
// "HandBrake" (Ctrl). The map starts disabled; the owner enables it while it drives.
class CarControls {
public:
    CarControls();
    ~CarControls();
    CarControls(const CarControls&) = delete;
    CarControls& operator=(const CarControls&) = delete;

    eng::InputActionAsset& asset() { return *asset_; }
    CarActions Car() { return CarActions(*this); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }

private:
    friend class CarActions;
    struct Receiver {
        CarActions::ICarActions* receiver;
        std::vector<std::pair<eng::InputAction*, int>> callbacks;
    };
    static std::unique_ptr<eng::InputActionAsset> BuildAsset();

    std::unique_ptr<eng::InputActionAsset> asset_;
    eng::InputActionMap* car_ = nullptr;
    eng::InputAction* direction_ = nullptr;
    eng::InputAction* reset_ = nullptr;
    eng::InputAction* brake_ = nullptr;
    eng::InputAction* nos_ = nullptr;
    eng::InputAction* handBrake_ = nullptr;
    std::vector<Receiver> receivers_;
};

}  // namespace game
