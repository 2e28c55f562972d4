#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::string scene;              // empty: the first scene of the build list
    std::optional<double> seconds;  // simulated seconds to run
    uint32_t seed = 1;
    bool seedGiven = false;
    std::optional<std::filesystem::path> dataDir;
    bool json = false;
    bool listScenes = false;
    bool help = false;
    bool version = false;
    double fps = 60.0;       // headless frames per simulated second
    std::string screenshot;  // write a PNG of frame `frames` and exit
    int frames = -1;
    int width = 1280;
    int height = 720;
    bool showFps = false;                 // start with the frame-time readout shown (F3 toggles it)
    std::vector<std::string> addedFlags;  // the game's own flags on the line, in order
    // Values of the game's flags that take one, by flag name (the last given wins). A flag that
    // takes a value but ends the line is in addedFlags without an entry here.
    std::map<std::string, std::string, std::less<>> addedValues;
};

struct ParsedCommandLine {
    AppOptions options;
    std::string error;  // empty when the line was valid
};

// The `dustbowl` program: parses the command line, opens the store and runs the game in a window
// or headless.
class Application {
public:
    // Runs when the game's flag is on the line, once the whole line is parsed and before anything
    // opens; it may adjust the options. A non-empty result refuses the line (printed, exit 2).
    using FlagHandler = std::function<std::string(AppOptions&)>;
    // A section of the --json report as JSON text, asked for as the run ends; empty leaves it out.
    using ReportSection = std::function<std::string()>;

    // Lets the game add a switch without a value ("--drive-test") with one line of help for --help.
    // Adding a name again replaces its help and handler; the engine's own names cannot be taken.
    static void AddFlag(std::string name, std::string help, FlagHandler handler);
    // The same for a flag followed by a value ("--laps 3"): the next argument is the value, put in
    // AppOptions::addedValues for the handler to check. valueName is shown in the help ("N").
    static void AddValueFlag(std::string name, std::string valueName, std::string help, FlagHandler handler);
    // Runs once the store is open and before the first scene is built, in the order added. A
    // non-zero result stops the run with that exit status; the step prints why.
    using StartStep = std::function<int()>;
    static void AddStartStep(StartStep step);
    // Puts a section under `key` in the --json report.
    static void AddReport(std::string key, ReportSection section);
    // Forgets every added flag, start step and report section.
    static void ClearAdded();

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
    // The --json report of a run that has just ended, with the added sections.
    static std::string Report(const AppOptions& options, class Engine& engine, const std::string& sceneName,
                              double simulatedSeconds, double wallSeconds, int status);

private:
    static inline bool quitRequested_ = false;
    static inline int quitStatus_ = 0;
    static inline AppOptions options_{};
};

}  // namespace eng
