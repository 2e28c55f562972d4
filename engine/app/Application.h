#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::string scene;                  // empty: the first scene of the build list
    std::optional<double> seconds;      // simulated seconds to run
    uint32_t seed = 1;
    bool seedGiven = false;
    std::optional<std::filesystem::path> dataDir;
    bool json = false;
    bool listScenes = false;
    bool help = false;
    bool version = false;
    double fps = 60.0;                  // headless frames per simulated second
    std::string screenshot;             // write a PNG of frame `frames` and exit
    int frames = -1;
    int width = 1280;
    int height = 720;
    bool showFps = false;  // start with the frame-time readout shown (F3 toggles it)
};

struct ParsedCommandLine {
    AppOptions options;
    std::string error;  // empty when the line was valid
};

// The `dustbowl` program: parses the command line, opens the store and runs the game in a window
// or headless.
class Application {
public:
    static ParsedCommandLine Parse(int argc, const char* const* argv);
    static std::string Usage();
    // The whole program; returns the exit status (2 for a bad command line or an unknown scene).
    static int Run(int argc, const char* const* argv);
    static int RunHeadless(const AppOptions& options);

    // Asks the running loop to stop after this frame.
    static void Quit(int status = 0);
    static bool quitRequested() { return quitRequested_; }
    static int quitStatus() { return quitStatus_; }
    static const AppOptions& options() { return options_; }

    // Opens the store, seeds the generator and builds the first scene; 0 on success, else the exit
    // status, with one clear message already printed.
    static int Prepare(const AppOptions& options, class Engine& engine);

private:
    static inline bool quitRequested_ = false;
    static inline int quitStatus_ = 0;
    static inline AppOptions options_{};
};

}  // namespace eng
