#pragma once
#include <string>
#include <vector>

namespace eng {

enum class ShadowQuality { Disable, HardOnly, All };

// Named quality levels (Low, Medium, High) and the values they set: shadows, shadow-map size and
// distance, per-pixel light count, anti-aliasing. The values may be changed after a level is chosen.
class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel() { return level_; }
    // Out-of-range levels are clamped. applyExpensiveChanges also resets anti-aliasing (which needs a
    // new window to take effect).
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

    static inline int pixelLightCount = 2;
    static inline ShadowQuality shadows = ShadowQuality::All;
    static inline int shadowResolution = 2048;
    static inline float shadowDistance = 80.0f;
    static inline int antiAliasing = 4;
    // A window without multisampling (software GL, a display that refuses it) smooths the edges
    // of levels that ask for anti-aliasing with one cheap pass over the finished scene instead.
    static inline bool edgeSmoothing = true;
    static inline int vSyncCount = 1;
    // Frames per second the window loop aims for when vsync is off (-1: as fast as it can).
    static inline int targetFrameRate = -1;

private:
    static inline int level_ = 2;
};

}  // namespace eng
