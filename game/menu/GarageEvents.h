#pragma once

namespace game {

// What the garage's animation events call; the garage registers itself as the instance.
class GarageEvents {
public:
    static inline GarageEvents* instance = nullptr;
    virtual ~GarageEvents() = default;
    virtual void PlayEnable() {}
    virtual void SelectedCar() {}
};

}  // namespace game
