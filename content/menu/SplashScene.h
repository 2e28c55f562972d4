#pragma once

namespace content {

// "Splash": the title card, the services, the first-run privacy question and the hand-over to the
// menu.
struct SplashScene {
    static void Register();
};

}  // namespace content
