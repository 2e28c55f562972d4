/*
 * Copies one row of a fixed table into the static quality values, which the renderer reads as it
 * prepares a frame.
 */
#include "engine/render/QualitySettings.h"

#include "engine/math/Mathf.h"

namespace eng {
namespace {
struct Level {
    int pixelLights;
    ShadowQuality shadows;
    int shadowResolution;
    float shadowDistance;
    int antiAliasing;
};
// Low suits the weakest phones: no shadow pass at all.
constexpr Level kLevels[] = {
    {0, ShadowQuality::Disable, 512, 40.0f, 0},
    {1, ShadowQuality::HardOnly, 1024, 60.0f, 2},
    {2, ShadowQuality::All, 2048, 80.0f, 4},
};
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    // Level 7 becomes 2 and -1 becomes 0, so the lookup stays inside the table; names() lists the
    // rows in the same order.
    level_ = Mathf::Clamp(level, 0, static_cast<int>(std::size(kLevels)) - 1);
    const Level& l = kLevels[level_];
    pixelLightCount = l.pixelLights;
    shadows = l.shadows;
    shadowResolution = l.shadowResolution;
    shadowDistance = l.shadowDistance;
    // Passing false leaves antiAliasing as it was, even if that value came from another level.
    if (applyExpensiveChanges) antiAliasing = l.antiAliasing;
}

}  // namespace eng
