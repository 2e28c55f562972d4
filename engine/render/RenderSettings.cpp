/*
 * Puts the ambient, fog and sky values back to their defaults. The numbers repeat the header's
 * initialisers, so change both together or a reset scene will differ from a freshly started one.
 */
#include "engine/render/RenderSettings.h"

namespace eng {

void RenderSettings::Reset() {
    ambientSkyColor = Color(0.46f, 0.52f, 0.62f, 1.0f);
    ambientEquatorColor = Color(0.44f, 0.39f, 0.34f, 1.0f);
    ambientGroundColor = Color(0.30f, 0.23f, 0.17f, 1.0f);
    ambientIntensity = 1.0f;
    fog = true;
    fogMode = FogMode::Linear;
    fogColor = Color(0.87f, 0.80f, 0.70f, 1.0f);
    fogDensity = 0.01f;
    fogStartDistance = 60.0f;
    fogEndDistance = 400.0f;
    skyTopColor = Color(0.26f, 0.50f, 0.86f, 1.0f);
    skyHorizonColor = Color(0.93f, 0.84f, 0.70f, 1.0f);
    skyGroundColor = Color(0.62f, 0.50f, 0.38f, 1.0f);
}

}  // namespace eng
