#pragma once
#include "content/kit/SurfaceLayer.h"
#include "content/kit/TrackTheme.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace content {

// The colours of one kind of land: ground layers, rocks and plants, the sky and the light.
struct Palette {
    eng::Color layers[kSurfaceLayerCount];  // by SurfaceLayer
    eng::Color rock, mesa, mesaBand, scrub, cactus, wood;
    eng::Color skyZenith, skyHorizon, haze;
    eng::Color fog;
    float fogStart = 250.0f, fogEnd = 900.0f;
    eng::Color sun, ambient;
    eng::Vector3 sunDirection;   // the way the light travels (down and across)

    static Palette For(TrackTheme theme);
    eng::Color layer(SurfaceLayer l) const { return layers[static_cast<int>(l)]; }
};

}  // namespace content
