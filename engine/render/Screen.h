#pragma once
#include <functional>

namespace eng {

// The drawing surface: size in pixels, density and the full-screen switch. Headless runs report
// the size the renderer was given (1280 x 720 unless told otherwise).
class Screen {
public:
    static int width();
    static int height();
    // Dots per inch (96 when the display does not say).
    static float dpi() { return dpi_; }
    static int currentRefreshRate() { return refreshRate_; }
    static bool fullScreen() { return fullScreen_; }
    // Asks the window to switch; headless it only records the wish.
    static void SetFullScreen(bool on);

    // Window side: what the display reports, and who performs full-screen switches.
    static void SetDisplayInfo(float dpi, int refreshRate);
    static void SetFullScreenState(bool on) { fullScreen_ = on; }
    static void SetFullScreenHandler(std::function<void(bool)> handler) { handler_ = std::move(handler); }

private:
    static inline float dpi_ = 96.0f;
    static inline int refreshRate_ = 60;
    static inline bool fullScreen_ = false;
    static inline std::function<void(bool)> handler_;
};

}  // namespace eng
