#pragma once
#include "engine/math/Color.h"

namespace eng {

// The interface's palette: near-black panels at 85 %, orange for the one primary action, teal
// for secondary accents, white text.
struct UITheme {
    static constexpr Color panel = Color(0.06f, 0.06f, 0.07f, 0.85f);
    static constexpr Color panelLight = Color(0.16f, 0.16f, 0.18f, 0.95f);
    static constexpr Color control = Color(0.22f, 0.22f, 0.25f, 1.0f);
    static constexpr Color track = Color(0.12f, 0.12f, 0.14f, 1.0f);
    static constexpr Color primary = Color(1.0f, 0.50f, 0.08f, 1.0f);
    static constexpr Color accent = Color(0.0f, 0.68f, 0.64f, 1.0f);
    static constexpr Color text = Color(1.0f, 1.0f, 1.0f, 1.0f);
    static constexpr Color mutedText = Color(0.72f, 0.72f, 0.76f, 1.0f);
    static constexpr Color shadow = Color(0.0f, 0.0f, 0.0f, 0.45f);
    static constexpr float corner = 1.0f;  // sliced sprite border multiplier for controls
};

}  // namespace eng
