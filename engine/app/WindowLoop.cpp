#include "engine/app/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

// Screenshots step a fixed 1/60 s per frame so frame N shows the same moment on every machine.
constexpr double kCaptureStep = 1.0 / 60.0;
// A longer hitch (a dragged window, a debugger) is not simulated as one huge step.
constexpr double kMaxFrame = 0.25;

int RunLoop(const AppOptions& o, Window& window, Engine& engine, double& simulated) {
    RenderSystem& rs = engine.GetSystem<RenderSystem>();
    rs.frameTimeOverlay().visible = o.showFps;
    const bool capture = !o.screenshot.empty();
    int vsyncAsked = QualitySettings::vSyncCount;
    simulated = 0.0;
    int frame = 0;
    auto last = Clock::now();
    auto nextFrameDue = last;
    for (;;) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat)
                rs.frameTimeOverlay().Toggle();
            window.HandleEvent(e);
            Input::ProcessSdlEvent(e);
        }
        if (quit) return Application::quitStatus();
        rs.SetScreenSize(window.drawableWidth(), window.drawableHeight());
        if (!capture && QualitySettings::vSyncCount != vsyncAsked) {
            vsyncAsked = QualitySettings::vSyncCount;
            window.SetVSync(vsyncAsked > 0);
        }

        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (capture) dt = kCaptureStep;
        dt = std::clamp(dt, 0.0, kMaxFrame);
        engine.Frame(dt);
        simulated += dt;
        ++frame;

        if (capture && frame >= o.frames) {
            Bitmap picture;
            if (!rs.ReadPixels(picture) || !picture.WritePng(o.screenshot)) {
                std::fprintf(stderr, "dustbowl: could not write the screenshot %s\n", o.screenshot.c_str());
                return 1;
            }
            return 0;
        }
        if (rs.renderedThisFrame()) window.SwapBuffers();
        if (Application::quitRequested()) return Application::quitStatus();
        if (o.seconds && simulated >= *o.seconds) return Application::quitStatus();

        // Without vsync, hold the target frame rate (if one is set) by sleeping out the rest.
        if (!capture && !window.vsync() && QualitySettings::targetFrameRate > 0) {
            nextFrameDue += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / QualitySettings::targetFrameRate));
            const auto t = Clock::now();
            if (nextFrameDue > t)
                std::this_thread::sleep_until(nextFrameDue);
            else
                nextFrameDue = t;
        }
    }
}

}  // namespace

int RunWindowed(const AppOptions& o) {
    const bool capture = !o.screenshot.empty();
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    // A screenshot is exactly the size asked for, and not held back by the display's refresh.
    wo.resizable = !capture;
    wo.highDpi = !capture;
    wo.vsync = !capture && QualitySettings::vSyncCount > 0;
    wo.msaaSamples = QualitySettings::antiAliasing;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(wo, &error);
    if (window && window->msaaSamples() > 0 && window->isSoftwareRenderer()) {
        // On a CPU rasteriser multisampling costs more frame time than everything else together.
        Log::Info("Multisampling is off on the software renderer (" + window->glRenderer() + ")");
        window.reset();
        wo.msaaSamples = 0;
        window = Window::Open(wo, &error);
    }
    if (!window) {
        std::fprintf(stderr,
                     "dustbowl: cannot open the game window (%s).\n"
                     "Run with --headless to play without a display.\n",
                     error.c_str());
        return 1;
    }
    if (!driverChosen && window->videoDriver() == "offscreen")
        Log::Warning(
            "No display found: drawing off screen. Set SDL_VIDEODRIVER=offscreen to say so, "
            "or run with --headless.");

    int status = 0;
    {
        Engine engine;
        engine.GetSystem<RenderSystem>().UseWindow(*window);
        Screen::SetFullScreenHandler([w = window.get()](bool on) { w->SetFullscreen(on); });
        Input::InitControllers();
        status = Application::Prepare(o, engine);
        if (status == 0) {
            const std::string scene = engine.activeScene().name();
            const auto start = Clock::now();
            double simulated = 0.0;
            status = RunLoop(o, *window, engine, simulated);
            // Played in the window, the report's frames over its wall seconds is the frame rate.
            if (o.json) {
                const double wall = std::chrono::duration<double>(Clock::now() - start).count();
                std::printf("%s\n", Application::Report(o, engine, scene, simulated, wall, status).c_str());
            }
        }
    }
    // The engine (and its GL objects) goes before the window and its context.
    Screen::SetFullScreenHandler(nullptr);
    window.reset();
    PreferenceStore::Close();
    return status;
}

}  // namespace eng
