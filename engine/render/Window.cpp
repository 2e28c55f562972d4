/*
 * Creates an SDL window with an OpenGL context and keeps the two together until destruction. Open
 * tries context types and sample counts until one is accepted, checks the GL version, then sets
 * vsync and passes display details to Screen. Afterwards, events and full-screen switches refresh
 * the cached drawable size that the getters return. Failures on the way return null, and Impl's
 * destructor frees whatever was made by then.
 */
#include "engine/render/Window.h"

#include <epoxy/gl.h>
// epoxy must come before any SDL GL header.
#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace eng {

// Created only after the video subsystem has started, so its destructor's quit call matches one
// successful init.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    int samples = 0;
    bool vsync = false;
    int drawableW = 0, drawableH = 0;

    ~Impl() {
        // The context goes before its window, and the video subsystem last, as both depend on it.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Asks for pixels rather than window points; the two differ on high-DPI displays.
    void UpdateSize() { SDL_GL_GetDrawableSize(window, &drawableW, &drawableH); }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
    // Stores the reason if the caller wants one and gives back the null window.
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no video device: ") + SDL_GetError());
    auto impl = std::make_unique<Impl>();

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Overwritten by each refused attempt, so the caller sees the reason for the last one.
    std::string lastError = "unknown";
    // Desktop GL 3.3 core first, then OpenGL ES 3.0; each with multisampling halved until accepted.
    for (bool gles : {o.preferGles, !o.preferGles}) {
        // Integer halving ends at zero: 4, 2, 1, 0, or 6, 3, 1, 0. A negative request starts at 0.
        for (int samples = std::max(o.msaaSamples, 0);; samples /= 2) {
            // Clears what the previous attempt set. SDL reads these attributes when it creates the
            // window and context, so they must be in place before both.
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
            // The window is remade for each attempt because its pixel format, including
            // multisampling, is fixed at creation.
            SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             std::max(o.width, 1), std::max(o.height, 1), flags);
            SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
            if (w && ctx) {
                impl->window = w;
                impl->context = ctx;
                impl->gles = gles;
                impl->samples = samples;
                break;
            }
            // Read before the cleanup calls, which could replace SDL's error text.
            lastError = SDL_GetError();
            if (ctx) SDL_GL_DeleteContext(ctx);
            if (w) SDL_DestroyWindow(w);
            // Nothing left to lower for this kind of context, so go on to the other kind.
            if (samples == 0) break;
            Log::Info("The display refused " + std::to_string(samples) + "x multisampling; trying " +
                      std::to_string(samples / 2) + "x");
        }
        if (impl->window) break;
    }
    if (!impl->window) return fail(lastError);

    SDL_GL_MakeCurrent(impl->window, impl->context);
    // epoxy gives the version as ten times major plus minor, so 3.3 is 33. It asks the current
    // context, hence MakeCurrent first.
    const bool versionOk = impl->gles ? epoxy_gl_version() >= 30 : epoxy_gl_version() >= 33;
    if (!versionOk) return fail("OpenGL " + std::string(impl->gles ? "ES 3.0" : "3.3") + " is not available");
    // True only if vsync was both wanted and accepted by the driver.
    impl->vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    if (o.vsync && !impl->vsync) Log::Info("Vertical sync is not available; frames are paced by the game loop");
    impl->UpdateSize();

    float ddpi = 0.0f;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(impl->window);
    // A failed query leaves zero for the density, and likewise for the refresh rate below.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) ddpi = 0.0f;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) != 0) mode.refresh_rate = 0;
    Screen::SetDisplayInfo(ddpi, mode.refresh_rate);
    Screen::SetFullScreenState(o.fullscreen);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

int Window::drawableWidth() const { return impl_->drawableW; }
int Window::drawableHeight() const { return impl_->drawableH; }
bool Window::isGles() const { return impl_->gles; }
int Window::msaaSamples() const { return impl_->samples; }
bool Window::vsync() const { return impl_->vsync; }
std::string Window::videoDriver() const {
    // SDL returns null when no video driver is initialised, and a std::string must not be built
    // from null.
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}
std::string Window::glRenderer() const {
    // Needs a current context; glGetString gives null on error.
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? r : "";
}

bool Window::isSoftwareRenderer() const {
    const std::string r = glRenderer();
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

// SDL's desktop full-screen flag contains this bit, so the test covers both full-screen modes.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Cannot switch full screen: ") + SDL_GetError());
    // Reads the state back from the window instead of trusting the request, so a refused switch is
    // reported as it really is.
    Screen::SetFullScreenState(fullscreen());
    impl_->UpdateSize();
}

bool Window::SetVSync(bool on) {
    // The swap interval belongs to the current context, so this window's context must be current.
    const bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    impl_->vsync = on && ok;
    return ok;
}

bool Window::HandleEvent(const SDL_Event& e) {
    // Key repeats are ignored, or holding F11 would keep flipping the mode.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) ToggleFullscreen();
    }
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        // The old size is kept for comparison, as SDL can send both event types for one resize;
        // the second then finds no change and returns false.
        const int w = impl_->drawableW, h = impl_->drawableH;
        impl_->UpdateSize();
        return w != impl_->drawableW || h != impl_->drawableH;
    }
    return false;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }

}  // namespace eng
