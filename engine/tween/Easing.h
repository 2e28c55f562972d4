#pragma once

namespace eng {

// Ease curves; "Out" curves start fast and settle. The default for tweens is OutQuad.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Maps linear progress t (0..1) to eased progress: 0 at 0 and 1 at 1; back and elastic overshoot.
class Easing {
public:
    static float Evaluate(Ease ease, float t);
};

}  // namespace eng
