#pragma once

namespace content {

// "Main Menu" (also "Menu"): the showroom with the trucks on the turntable, the MenuManager with
// its lists, and the menu screens.
struct MenuScene {
    static constexpr const char* kSceneName = "Main Menu";
    static void Register();
};

}  // namespace content
