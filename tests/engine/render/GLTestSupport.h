/*
 * Gives rendering tests a real GL target whose pixels can be read back. The fixture borrows one
 * window shared by the whole test binary, points the engine's render system at it and resets the
 * global render settings around each test. A test then loads a scene, runs frames, captures a
 * bitmap and compares pixels with the helpers at the end. When no window can be opened the pointer
 * stays null, so tests assert on it first.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/math/Color32.h"
#include "engine/render/Bitmap.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/support/EngineTest.h"

namespace test {

// One hidden offscreen window per test binary, opened on first use (GL contexts are slow to make).
inline eng::Window* SharedGLWindow(int width, int height) {
    static std::unique_ptr<eng::Window> window;
    // Remembers a failed attempt too, so the failure is reported once and later calls just return
    // null. Only the first call's size counts.
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Must come before the window is opened; the 0 keeps a driver already chosen in the
        // environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eng::WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.resizable = false;
        o.highDpi = false;
        o.vsync = false;
        o.msaaSamples = 0;  // exact pixels for probes
        std::string error;
        window = eng::Window::Open(o, &error);
        if (!window) ADD_FAILURE() << "no GL window: " << error;
    }
    return window.get();
}

// A headless engine whose renderer draws with GL into the shared window.
class GLEngineTest : public EngineTest {
protected:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;

    GLEngineTest() {
        eng::RenderSettings::Reset();
        eng::QualitySettings::SetQualityLevel(2);
        window = SharedGLWindow(kWidth, kHeight);
        if (window) {
            // Another test may have opened a window of its own in between, so the shared context
            // is made current again.
            window->MakeCurrent();
            engine.GetSystem<eng::RenderSystem>().UseWindow(*window);
        }
    }
    ~GLEngineTest() override { eng::RenderSettings::Reset(); }

    eng::Bitmap Capture() {
        eng::Bitmap b;
        engine.GetSystem<eng::RenderSystem>().ReadPixels(b);
        return b;
    }

    eng::Window* window = nullptr;
};

// Alpha is not compared. The tolerance is inclusive: 134 is near 128, 135 is not.
inline bool Near(eng::Color32 a, eng::Color32 b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Str(eng::Color32 c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d,%d,%d,%d)", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace test
