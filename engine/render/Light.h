#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace eng {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light source. The renderer lights the scene with its brightest enabled directional light (the
// sun) and gives it a shadow map on quality levels that allow shadows; other lights are kept as
// data (content switches them on and off) but do not add light.
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    float shadowBias = 0.002f;      // depth offset in shadow-map units
    float shadowNormalBias = 0.06f; // metres along the receiver's normal

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
