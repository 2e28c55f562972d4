#pragma once
#include <memory>
#include <string>

union SDL_Event;

namespace eng {

struct WindowOptions {
    std::string title = "Dustbowl";
    int width = 1280;  // in screen points; the drawable may be larger on high-DPI displays
    int height = 720;
    bool hidden = false;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    int msaaSamples = 4;  // a refused count is retried with fewer
    bool fullscreen = false;
    bool preferGles = false;  // ask for OpenGL ES 3.0 before desktop GL (phone-class devices, tests)
};

// The game window with its OpenGL context (3.3 core, or OpenGL ES 3.0 where that is all there is).
// Works with SDL's offscreen driver, so tests and screenshots need no display.
class Window {
public:
    // Null when no window or context can be made; error then says why.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int drawableWidth() const;
    int drawableHeight() const;
    bool isGles() const;
    int msaaSamples() const;
    bool vsync() const;
    // SDL's video driver ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;
    std::string glRenderer() const;
    // True for GL drawn by the CPU (Mesa's llvmpipe or softpipe, SwiftShader), where every extra
    // sample is paid in frame time.
    bool isSoftwareRenderer() const;

    bool fullscreen() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    // Vsync on or off; false when the driver refuses (not fatal).
    bool SetVSync(bool on);

    // The window's own handling of an event: F11 and Alt+Enter switch full screen, size changes
    // update the drawable size. True when the drawable size changed.
    bool HandleEvent(const SDL_Event& event);
    void SwapBuffers();
    // Makes this window's GL context the current one (when a program has several windows).
    void MakeCurrent();

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
