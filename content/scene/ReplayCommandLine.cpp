/*
 * Turns the two replay flags into scene options, a loaded replay and a save path. Register hooks a
 * handler to each flag and adds CheckWatched as a start step. OnReplay reads the header and sets
 * the scene and seed, or stores a failure line; CheckWatched then reports that failure or loads
 * the whole file. The results stay in function statics that Watched and SaveTarget expose to the
 * scene code.
 */
#include "content/scene/ReplayCommandLine.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "content/scene/RaceCommandLine.h"
#include "engine/app/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace content {

namespace {

constexpr std::string_view kReplay = "--replay", kSaveReplay = "--save-replay", kAutopilot = "--autopilot";

struct Watching {
    std::filesystem::path file;
    std::string failure;  // the line to stop with, once the store is open
    std::unique_ptr<game::ReplayData> data;
};

// A function static is made on first use, so it doesn't depend on the order in which globals are
// initialised.
Watching& watching() {
    static Watching w;
    return w;
}

std::filesystem::path& saveTarget() {
    static std::filesystem::path p;
    return p;
}

// A missing flag and an empty value both give null. The pointer leads into the options' own map,
// so it holds only while that entry does.
const std::string* ValueOf(const eng::AppOptions& o, std::string_view flag) {
    const auto it = o.addedValues.find(flag);
    return it == o.addedValues.end() || it->second.empty() ? nullptr : &it->second;
}

bool Given(const eng::AppOptions& o, std::string_view flag) {
    for (const std::string& f : o.addedFlags)
        if (f == flag) return true;
    return false;
}

std::string Quoted(const std::filesystem::path& file) {
    return "'" + file.string() + "'";
}

std::string ReadFailure(const std::filesystem::path& file, const std::string& why) {
    // The bare "cannot read" becomes a sentence of its own; other reasons follow the quoted file
    // name and a colon.
    if (why == "cannot read") return "cannot read replay " + Quoted(file);
    return Quoted(file) + ": " + why;
}

// Only the header is read here: it names the track to build. A file that cannot be watched is
// not a wrong command line, so no usage follows; the start step says why.
std::string OnReplay(eng::AppOptions& o) {
    Watching& w = watching();
    // Starts afresh, so a second --replay can't inherit the failure or data of the first.
    w = {};
    const std::string* value = ValueOf(o, kReplay);
    if (!value) return "--replay needs a replay file";
    if (Given(o, kSaveReplay) || Given(o, kAutopilot))
        return "--replay goes without --save-replay and --autopilot";
    w.file = *value;
    game::ReplayHeader header;
    std::string why;
    if (!game::ReplayFile::ReadHeader(w.file, game::ReplayFile::Kind::Replay, header, why)) {
        w.failure = ReadFailure(w.file, why);
        // An empty return means the command line is accepted; the stored failure stops the run
        // later, in CheckWatched.
        return {};
    }
    const std::string scene = eng::SceneManager::Resolve(header.track);
    if (scene.empty() || !RaceCommandLine::IsRaceTrack(scene)) {
        w.failure = Quoted(w.file) + " needs the track '" + header.track + "'";
        return {};
    }
    // The options change only once the header and its track have passed, so a refused replay
    // leaves the scene and seed alone.
    o.scene = scene;
    o.seed = header.seed;
    o.seedGiven = true;
    game::ReplayFile::pending = w.file;
    return {};
}

std::string OnSaveReplay(eng::AppOptions& o) {
    const std::string* value = ValueOf(o, kSaveReplay);
    if (!value) return "--save-replay needs a file name";
    if (!RaceCommandLine::IsRaceTrack(o.scene))
        return "--save-replay needs --scene \"Track # 1\" ... \"Track # 10\"";
    saveTarget() = *value;
    return {};
}

// The whole file is read before a window opens, so a damaged body ends the run as early as a
// damaged header.
int CheckWatched() {
    Watching& w = watching();
    if (w.file.empty()) return 0;
    auto stop = [](const std::string& line) {
        std::fprintf(stderr, "dustbowl: %s\n", line.c_str());
        return 2;
    };
    if (!w.failure.empty()) return stop(w.failure);
    auto data = std::make_unique<game::ReplayData>();
    std::string why;
    if (!game::ReplayFile::Load(w.file, game::ReplayFile::Kind::Replay, *data, why))
        return stop(ReadFailure(w.file, why));
    int players = 0;
    for (const game::ReplayHeader::Entry& e : data->header.racers) {
        // Checked up front because the viewer later loads each racer's vehicle by this name.
        if (!eng::Resources::HasTemplate(e.templateName))
            return stop(Quoted(w.file) + " needs the vehicle '" + e.templateName + "'");
        players += e.player ? 1 : 0;
    }
    if (players != 1) return stop(Quoted(w.file) + ": damaged (bad header)");
    // Stored last, so a non-null Watched() means that every vehicle template exists and exactly
    // one racer is the player.
    w.data = std::move(data);
    return 0;
}

}  // namespace

const game::ReplayData* ReplayCommandLine::Watched() {
    return watching().data.get();
}

const std::filesystem::path& ReplayCommandLine::SaveTarget() {
    return saveTarget();
}

void ReplayCommandLine::Register() {
    eng::Application::AddValueFlag(
        std::string(kReplay), "FILE",
        "watch a saved replay: Space pause, Left/Right step or seek, Up/Down speed, "
        "R reverse, Esc quit",
        OnReplay);
    eng::Application::AddValueFlag(std::string(kSaveReplay), "FILE",
                                   "save the race's replay to FILE when the player's race is over",
                                   OnSaveReplay);
    eng::Application::AddStartStep(CheckWatched);
}

}  // namespace content
