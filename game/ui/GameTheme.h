#pragma once
#include "engine/math/Color.h"
#include "engine/ui/UITheme.h"

namespace game {

// The game's interface palette: near-black panels at 85 %, orange for the one primary action, teal
// for secondary accents, white text.
struct GameTheme {
    static constexpr eng::Color panel = eng::Color(0.06f, 0.06f, 0.07f, 0.85f);
    static constexpr eng::Color panelLight = eng::Color(0.16f, 0.16f, 0.18f, 0.95f);
    static constexpr eng::Color control = eng::Color(0.22f, 0.22f, 0.25f, 1.0f);
    static constexpr eng::Color track = eng::Color(0.12f, 0.12f, 0.14f, 1.0f);
    static constexpr eng::Color primary = eng::Color(1.0f, 0.50f, 0.08f, 1.0f);
    static constexpr eng::Color accent = eng::Color(0.0f, 0.68f, 0.64f, 1.0f);
    static constexpr eng::Color text = eng::Color(1.0f, 1.0f, 1.0f, 1.0f);
    static constexpr eng::Color mutedText = eng::Color(0.72f, 0.72f, 0.76f, 1.0f);
    static constexpr eng::Color shadow = eng::Color(0.0f, 0.0f, 0.0f, 0.45f);

    // The palette as the widget factory's theme, for eng::UITheme::Use at start-up.
    static constexpr eng::UITheme widgetTheme() {
        return {.panel = panel,
                .panelLight = panelLight,
                .control = control,
                .track = track,
                .primary = primary,
                .accent = accent,
                .text = text,
                .mutedText = mutedText,
                .shadow = shadow};
    }
};

}  // namespace game
