/*
 * Turns a command line into a run of the game and an exit status. Run parses the arguments,
 * answers the information switches at once, lets the handlers of added flags accept or refuse,
 * checks the scene name and then starts a headless or a windowed run. Prepare readies the store,
 * the random seed, the start steps and the first scene, in that order. Added flags, reports and
 * start steps sit in process-wide lists, so they must be registered before Run reads them. Quit
 * only leaves a request, which the frame loop picks up between frames.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/StateDigest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/app/WindowLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"

#ifndef DUSTBOWL_VERSION
// Used only when the build does not define a version itself.
#define DUSTBOWL_VERSION "0.0.0"
#endif

namespace eng {
namespace {

// Ten minutes of play at the screenshot's 60 frames a second.
constexpr int kMaxFrames = 36000;

// The whole text must be a finite number: "5s" stops short of the end and is refused, as are "inf"
// and "nan". The output may already have changed when this returns false, so callers must give up
// on it. from_chars ignores the locale, so the decimal sign is always a point.
bool ParseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A minus sign does not parse for an unsigned type, and 4294967296 is reported as out of range
// rather than wrapping to 0.
bool ParseUInt32(std::string_view text, uint32_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first lower-case x. "1280x720" gives 1280 and 720, while "1280x720x2" leaves
// "720x2" for the height, which ParseInt refuses.
bool ParseSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w >= 16 && h >= 16 &&
           w <= 16384 && h <= 16384;
}

// The switches and report sections the game added, in the order they were added.
struct AddedFlag {
    std::string name, valueName, help;  // valueName empty: a switch
    Application::FlagHandler handler;
};
struct AddedReport {
    std::string key;
    Application::ReportSection section;
};
// The list is created on first call, so registering from another file's static initialiser works
// whatever the initialisation order.
std::vector<AddedFlag>& AddedFlags() {
    static std::vector<AddedFlag> flags;
    return flags;
}
std::vector<AddedReport>& AddedReports() {
    static std::vector<AddedReport> reports;
    return reports;
}
std::vector<Application::StartStep>& StartSteps() {
    static std::vector<Application::StartStep> steps;
    return steps;
}
// The pointer is into the list, so it is good only until a flag is added or the list is cleared.
const AddedFlag* FindAdded(std::string_view name) {
    for (const AddedFlag& f : AddedFlags())
        if (f.name == name) return &f;
    return nullptr;
}

// Names that AddValueFlag turns away. Parse tests its built-in flags before the added ones, so an
// added flag with one of these names would not be reached.
constexpr const char* kOwnFlags[] = {"--headless", "--json",       "--list-scenes", "--help", "-h",
                                     "--version",  "--scene",      "--seconds",     "--seed", "--fps",
                                     "--data-dir", "--screenshot", "--frames",      "--size"};

}  // namespace

// A switch is a value flag with an empty value name, so both kinds pass the same checks and share
// one list.
void Application::AddFlag(std::string name, std::string help, FlagHandler handler) {
    AddValueFlag(std::move(name), std::string(), std::move(help), std::move(handler));
}

void Application::AddValueFlag(std::string name, std::string valueName, std::string help,
                               FlagHandler handler) {
    bool own = false;
    for (const char* f : kOwnFlags) own = own || name == f;
    // The name needs two dashes and at least one more character: "--x" is accepted, "--" and "-x"
    // are not. A refusal is logged and nothing is added.
    if (own || name.size() < 3 || name.rfind("--", 0) != 0) {
        Log::Error("dustbowl: '" + name + "' cannot be added as a flag");
        return;
    }
    // Adding a known name again replaces it in place, so names stay unique and keep their position
    // in the help text.
    for (AddedFlag& f : AddedFlags())
        if (f.name == name) {
            f.valueName = std::move(valueName);
            f.help = std::move(help);
            f.handler = std::move(handler);
            return;
        }
    AddedFlags().push_back({std::move(name), std::move(valueName), std::move(help), std::move(handler)});
}

void Application::AddStartStep(StartStep step) {
    // Empty steps are dropped here because Prepare calls each one without a check, and calling an
    // empty std::function throws.
    if (step) StartSteps().push_back(std::move(step));
}

// Registering a key twice keeps its place and swaps the section, so a key appears once in the
// list.
void Application::AddReport(std::string key, ReportSection section) {
    for (AddedReport& r : AddedReports())
        if (r.key == key) {
            r.section = std::move(section);
            return;
        }
    AddedReports().push_back({std::move(key), std::move(section)});
}

void Application::ClearAdded() {
    AddedFlags().clear();
    AddedReports().clear();
    StartSteps().clear();
}

std::string Application::Usage() {
    std::string added;
    for (const AddedFlag& f : AddedFlags()) {
        std::string line = "  " + f.name;
        if (!f.valueName.empty()) line += " " + f.valueName;
        // Pads the help text to column 22. "  --foo BAR" is 11 characters and gets 11 spaces; a
        // line already 22 or longer gets a single space so the texts do not run together.
        line += line.size() < 22 ? std::string(22 - line.size(), ' ') : std::string(" ");
        added += line + f.help + "\n";
    }
    // Every number's range is here so a user can see it before the parser refuses it.
    return "usage: dustbowl [options]\n"
           "  --headless          run without a window, sound card or GPU\n"
           "  --scene NAME        start in this scene (see --list-scenes)\n"
           "  --seconds N         stop after N simulated seconds (0..1000000; headless default 10)\n"
           "  --seed N            seed for the game's random numbers (0..4294967295, default 1)\n"
           "  --fps N             headless frames per simulated second (1..1000, default 60)\n"
           "  --data-dir DIR      keep the saved profile and settings in DIR\n"
           "  --json              print a machine-readable report at exit\n"
           "  --screenshot FILE   write a PNG of frame --frames N and exit\n"
           "  --frames N          the frame to capture with --screenshot (1..36000, default 1)\n"
           "  --size WxH          window or screenshot size, each side 16..16384 (default 1280x720)\n"
           "  --show-fps          show the frame rate and frame time (F3 shows or hides it)\n"
           "  --list-scenes       print the scene names and exit\n"
           "  --help              print this help and exit\n"
           "  --version           print the version and exit\n" +
           added;
}

// Stops at the first bad argument and returns its message in error; otherwise error stays empty.
// It only fills in options and starts nothing, and when an option is repeated the last value wins.
ParsedCommandLine Application::Parse(int argc, const char* const* argv) {
    ParsedCommandLine result;
    AppOptions& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like and moves the loop index past it, so the
        // value is not parsed again as a flag. At the end of the line it returns false and leaves
        // the index alone.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--show-fps") {
            o.showFps = true;
        } else if (arg == "--list-scenes") {
            o.listScenes = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = std::string(v);
        } else if (arg == "--seconds") {
            // Parsed into a local so that the option stays unset unless a valid number was given;
            // a headless run then falls back to 10 seconds.
            double s = 0;
            if (!value(v) || !ParseDouble(v, s) || s < 0 || s > 1e6)
                return fail("--seconds needs a number of seconds from 0 to 1000000");
            o.seconds = s;
        } else if (arg == "--seed") {
            if (!value(v) || !ParseUInt32(v, o.seed))
                return fail("--seed needs a whole number from 0 to 4294967295");
            // Lets a seed that was typed be told apart from the same number standing as the
            // default.
            o.seedGiven = true;
        } else if (arg == "--fps") {
            if (!value(v) || !ParseDouble(v, o.fps) || o.fps < 1 || o.fps > 1000)
                return fail("--fps needs a number from 1 to 1000");
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
            o.dataDir = std::filesystem::path(std::string(v));
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = std::string(v);
        } else if (arg == "--frames") {
            // Each frame is really drawn: an unbounded count would keep the machine busy for days.
            if (!value(v) || !ParseInt(v, o.frames) || o.frames < 1 || o.frames > kMaxFrames)
                return fail("--frames needs a whole number from 1 to " + std::to_string(kMaxFrames));
        } else if (arg == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height))
                return fail("--size needs WIDTHxHEIGHT, each from 16 to 16384, e.g. 1280x720");
        } else if (const AddedFlag* added = FindAdded(arg)) {
            // Each name is recorded once, so Run calls its handler once however often the flag is
            // typed. A repeated value overwrites the earlier one.
            if (std::find(o.addedFlags.begin(), o.addedFlags.end(), arg) == o.addedFlags.end())
                o.addedFlags.emplace_back(arg);
            // A missing value (the line ends, or the next flag follows) is the handler's to refuse,
            // in its own words.
            if (!added->valueName.empty() && i + 1 < argc &&
                std::string_view(argv[i + 1]).rfind("--", 0) != 0)
                o.addedValues.insert_or_assign(std::string(arg), std::string(argv[++i]));
        } else {
            return fail("unknown argument '" + std::string(arg) + "'");
        }
    }
    // Checked after the loop so that --frames and --screenshot may come in either order. A
    // negative count means none was given, and a screenshot then takes frame 1.
    if (o.frames > 0 && o.screenshot.empty()) return fail("--frames only goes with --screenshot");
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 1;
    return result;
}

// Does not stop the frame in progress. Prepare clears the request when a run begins, so one made
// earlier is lost, while one made by a start step still counts.
void Application::Quit(int status) {
    quitRequested_ = true;
    quitStatus_ = status;
}

// Returns 2 for a command line it cannot accept and 0 for the information switches; otherwise the
// run's own status. When several information switches are given, help goes before version, and
// version before the scene list.
int Application::Run(int argc, const char* const* argv) {
    const ParsedCommandLine parsed = Parse(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "dustbowl: %s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    AppOptions o = parsed.options;
    if (o.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("dustbowl %s\n", DUSTBOWL_VERSION);
        return 0;
    }
    if (o.listScenes) {
        for (const std::string& name : SceneManager::RegisteredNames()) {
            std::string line = name;
            // A negative index means the scene has no place in the build order, and it is then
            // listed by name alone.
            if (int index = SceneManager::BuildIndexOf(name); index >= 0)
                line += "  (build index " + std::to_string(index) + ")";
            for (const std::string& alias : SceneManager::AliasesOf(name))
                line += "  alias \"" + alias + "\"";
            std::printf("%s\n", line.c_str());
        }
        return 0;
    }
    // Handlers run in the order the flags first appeared. An empty string means accepted; the
    // first message returned ends the program with status 2 before any engine exists.
    for (const std::string& name : o.addedFlags) {
        const AddedFlag* flag = FindAdded(name);
        const std::string error = flag && flag->handler ? flag->handler(o) : std::string();
        if (!error.empty()) {
            std::fprintf(stderr, "dustbowl: %s\n%s", error.c_str(), Usage().c_str());
            return 2;
        }
    }
    // Stored only after every handler has accepted.
    options_ = o;
    // An unknown name is refused here, before the preference store is opened or an engine is
    // built.
    if (!o.scene.empty() && SceneManager::Resolve(o.scene).empty()) {
        std::fprintf(stderr, "dustbowl: unknown scene '%s' (run with --list-scenes to see them)\n",
                     o.scene.c_str());
        return 2;
    }
    return o.headless ? RunHeadless(o) : RunWindowed(o);
}

// Returns 0 when the first scene is loaded, otherwise the exit status to end with. The store is
// opened and the random numbers are seeded before the start steps and the scene load, so both can
// rely on them.
int Application::Prepare(const AppOptions& o, Engine& engine) {
    quitRequested_ = false;
    quitStatus_ = 0;
    PreferenceStore::Open(PreferenceStore::ResolveDataDir(o.dataDir));
    Random::InitState(o.seed);
    // The first step to return a nonzero status ends the start-up, and no scene is loaded.
    for (const StartStep& step : StartSteps())
        if (const int status = step(); status != 0) return status;
    // Systems come into being on first use, and nothing in a frame asks for the event system: without
    // it the mouse and touches never reach the interface. It reads the input system, made first.
    engine.GetSystem<InputSystem>();
    engine.GetSystem<EventSystem>();
    std::string scene = o.scene;
    // Without a requested scene the one at build index 0 is used, and failing that the first
    // registered name; having neither is an error.
    if (scene.empty()) scene = SceneManager::NameAtBuildIndex(0);
    if (scene.empty()) {
        const std::vector<std::string> names = SceneManager::RegisteredNames();
        if (names.empty()) {
            std::fprintf(stderr, "dustbowl: no scenes are registered\n");
            return 2;
        }
        scene = names.front();
    }
    if (!engine.LoadSceneNow(scene)) {
        std::fprintf(stderr, "dustbowl: unknown scene '%s' (run with --list-scenes to see them)\n",
                     scene.c_str());
        return 2;
    }
    return 0;
}

// Builds the JSON text printed at exit. "scene" is where the run started and "activeScene" where
// it ended, so they differ after a scene change.
std::string Application::Report(const AppOptions& o, Engine& engine, const std::string& sceneName,
                                double simulated, double wall, int status) {
    const EngineStats stats = engine.stats();
    nlohmann::json report = {
        {"scene", sceneName},
        {"activeScene", engine.activeScene().name()},
        {"seed", o.seed},
        {"simulatedSeconds", simulated},
        {"frames", stats.frames},
        {"fixedSteps", stats.fixedSteps},
        {"sceneLoads", stats.sceneLoads},
    };
    // Covers the persistent scene as well, so objects that outlive scene changes count towards the
    // digest.
    StateDigest digest;
    digest.Add(engine.activeScene());
    digest.Add(engine.persistentScene());
    report["stateDigest"] = digest.hex();
    report["wallSeconds"] = wall;
    for (const AddedReport& r : AddedReports()) {
        const std::string text = r.section ? r.section() : std::string();
        if (text.empty()) continue;
        // With exceptions turned off, bad text comes back as a discarded value, so one faulty
        // section costs only itself and not the whole report.
        nlohmann::json section = nlohmann::json::parse(text, nullptr, false);
        if (section.is_discarded()) {
            Log::Error("The report section '" + r.key + "' is not JSON; it is left out");
            continue;
        }
        // A section whose key matches an entry written above replaces it; "log" and "exitStatus"
        // are written afterwards and so keep their own values.
        report[r.key] = std::move(section);
    }
    // Counted after the sections have run, so errors logged while building them are included.
    report["log"] = {{"info", Log::count(LogLevel::Info)},
                     {"warning", Log::count(LogLevel::Warning)},
                     {"error", Log::count(LogLevel::Error)}};
    report["exitStatus"] = status;
    return report.dump(2);
}

// Runs a fixed number of equal frames as fast as they compute, without waiting for real time. The
// device and pixel switches are static, so they are set before the engine exists and put back
// afterwards for whatever runs next in the process.
int Application::RunHeadless(const AppOptions& o) {
    Log::ResetCounts();
    // Taken before the engine is built, so the reported wall time includes start-up and scene
    // loading.
    const auto wallStart = std::chrono::steady_clock::now();
    int status = 0;
    double simulated = 0.0;
    std::string sceneName;
    // No sound card either: sounds are tracked silently, and nothing waits on a device.
    AudioSystem::SetUseDevice(false);
    Texture2D::keepPixels = Mesh::keepArrays = false;  // and no pictures
    {
        // The inner block destroys a finished run's engine before the switches are restored and
        // the store is closed, so its teardown still finds both as they were during the run.
        Engine engine;
        engine.GetSystem<RenderSystem>().SetScreenSize(o.width, o.height);  // headless layout follows --size
        engine.GetSystem<RenderSystem>().gatherWithoutPixels = false;       // nobody sees the frames
        engine.GetSystem<InputSystem>().SetMousePresent(false);             // and there is no pointer
        if (int prepared = Prepare(o, engine); prepared != 0) {
            AudioSystem::SetUseDevice(true);
            Texture2D::keepPixels = Mesh::keepArrays = true;
            return prepared;
        }
        // Read before the first frame, since play may move to another scene.
        sceneName = engine.activeScene().name();
        const double seconds = o.seconds.value_or(10.0);
        const double frame = 1.0 / o.fps;
        // Rounded rather than cut off: 0.29 s at 100 frames a second multiplies to just under 29
        // in floating point, and truncation would lose a frame. Zero seconds loads the scene and
        // runs no frames.
        const auto frames = static_cast<uint64_t>(std::llround(seconds * o.fps));
        uint64_t ran = 0;
        // The request is tested before each frame, so a quit during start-up runs none.
        for (; ran < frames && !quitRequested_; ++ran) engine.Frame(frame);
        // Worked out from the frames that really ran, so an early quit is reported truthfully: 90
        // frames at 60 a second is 1.5 s. Dividing once also avoids the rounding error of adding
        // up frame times.
        simulated = static_cast<double>(ran) / o.fps;
        status = quitStatus_;
        // The report reads scenes and statistics from the engine, so it must be made inside this
        // block.
        if (o.json) {
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            std::printf("%s\n", Report(o, engine, sceneName, simulated, wall, status).c_str());
        }
    }
    AudioSystem::SetUseDevice(true);
    Texture2D::keepPixels = Mesh::keepArrays = true;
    PreferenceStore::Close();
    return status;
}

}  // namespace eng
