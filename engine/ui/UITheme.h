#pragma once
#include "engine/math/Color.h"

namespace eng {

// The colours the widget factory gives the widgets it makes. The engine's own set is plain greys
// with a blue primary; a game installs its palette once at start-up with Use, and widgets made
// after that take it.
struct UITheme {
    Color panel = Color(0.10f, 0.10f, 0.11f, 0.85f);
    Color panelLight = Color(0.20f, 0.20f, 0.21f, 0.95f);
    Color control = Color(0.28f, 0.28f, 0.29f, 1.0f);
    Color track = Color(0.16f, 0.16f, 0.17f, 1.0f);
    Color primary = Color(0.26f, 0.46f, 0.78f, 1.0f);
    Color accent = Color(0.62f, 0.64f, 0.68f, 1.0f);
    Color text = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color mutedText = Color(0.70f, 0.70f, 0.72f, 1.0f);
    Color shadow = Color(0.0f, 0.0f, 0.0f, 0.45f);
    float corner = 1.0f;  // sliced sprite border multiplier for controls

    static const UITheme& current();
    static void Use(const UITheme& theme);
};

}  // namespace eng
