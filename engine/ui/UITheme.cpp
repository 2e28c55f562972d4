/*
 * Keeps one theme, built on first access, which Use overwrites by copying another in.
 */
#include "engine/ui/UITheme.h"

namespace eng {
namespace {

UITheme& Installed() {
    static UITheme theme;
    return theme;
}

}  // namespace

const UITheme& UITheme::current() {
    return Installed();
}
void UITheme::Use(const UITheme& theme) {
    Installed() = theme;
}

}  // namespace eng
