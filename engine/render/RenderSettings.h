#pragma once
#include "engine/math/Color.h"

namespace eng {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The active scene's ambient light, fog and sky. A scene builder sets them; they return to the
// defaults (the warm desert look) when a scene unloads.
class RenderSettings {
public:
    static inline Color ambientSkyColor = Color(0.46f, 0.52f, 0.62f, 1.0f);
    static inline Color ambientEquatorColor = Color(0.44f, 0.39f, 0.34f, 1.0f);
    static inline Color ambientGroundColor = Color(0.30f, 0.23f, 0.17f, 1.0f);
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = true;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor = Color(0.87f, 0.80f, 0.70f, 1.0f);
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 60.0f;
    static inline float fogEndDistance = 400.0f;
    static inline Color skyTopColor = Color(0.26f, 0.50f, 0.86f, 1.0f);
    static inline Color skyHorizonColor = Color(0.93f, 0.84f, 0.70f, 1.0f);
    static inline Color skyGroundColor = Color(0.62f, 0.50f, 0.38f, 1.0f);

    static void Reset();
};

}  // namespace eng
