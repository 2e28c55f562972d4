/*
 * Adds three command-line switches and a report section to the application. A switch handler
 * checks the options, returns an error text or an empty string to go on, and takes effect by
 * registering another builder under the Proving Ground's scene name, so the choice is made now and
 * the scene is built later. Handlers look for each other's flags, because the builder registered
 * last is the one that counts. The drive test's state is shared between its handler, the scene
 * builder, the finish callback and the report.
 */
#include "content/scene/ProvingGroundFlags.h"

#include <memory>
#include <string>

#include "content/scene/ProvingGround.h"
#include "content/scene/ProvingGroundInfo.h"
#include "content/scene/RaceAutopilot.h"
#include "content/scene/RaceCommandLine.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/vehicles/DriveTest.h"

namespace content {

namespace {

// Empty when the line runs the Proving Ground (naming it if it named no scene), else why not.
std::string OnTheProvingGround(eng::AppOptions& o, const std::string& flag) {
    const std::string name = ProvingGroundPlan::Default().sceneName;
    if (o.scene.empty()) o.scene = name;
    // Compared after Resolve, so a spelling that Resolve maps to this scene passes as well as the
    // full name.
    if (eng::SceneManager::Resolve(o.scene) != name)
        return flag + " runs on the Proving Ground: use --scene \"" + name + "\" or no --scene";
    return {};
}

bool OnLine(const eng::AppOptions& o, const char* flag) {
    for (const std::string& f : o.addedFlags)
        if (f == flag) return true;
    return false;
}

// The Proving Ground's builder for this run, in place of the plain one.
void Rebuild(ProvingGround::Options options) {
    // Captured by value: the builder runs after this function has returned.
    eng::SceneManager::Register(ProvingGroundPlan::Default().sceneName, [options](eng::Scene&) {
        ProvingGround::Build(ProvingGroundPlan::Default(), options);
    });
}

// Long enough for any drive test to finish; the test ends the run itself.
constexpr double kDriveTestSeconds = 3600.0;

// The drive test of this run: live while its scene is, its figures kept once it is done.
struct DriveTestRun {
    eng::Ref<game::DriveTest> test;
    // Stays empty until the test finishes; the report section uses that to tell a finished run
    // from one still going.
    std::string report;
    bool hinge = false;  // the hinge-joint versions of the six trucks
};

// Replaces the scene's builder with one that leaves out the player and adds a DriveTest fed from
// the built scene's start points. The builder holds its own share of run.
void AddDriveTest(const std::shared_ptr<DriveTestRun>& run) {
    eng::SceneManager::Register(ProvingGroundPlan::Default().sceneName, [run](eng::Scene&) {
        ProvingGroundInfo* info = ProvingGround::Build(ProvingGroundPlan::Default(), {.player = false});
        if (!info) return;
        auto* test = eng::GameObject::Create("DriveTest")->AddComponent<game::DriveTest>();
        // Read when the scene is built, not when the flag is handled, so --hinge-truck counts on
        // either side of --drive-test. The paths run from HingeVehicles/Buggy0 to
        // HingeVehicles/Buggy5; without the flag the list stays as DriveTest made it.
        if (run->hinge)
            for (int i = 0; i < 6; ++i) test->trucks.push_back({"HingeVehicles/Buggy" + std::to_string(i), ""});
        test->straightStart = &info->stripStart->transform();
        test->straightLength = info->stripLength;
        test->circlePad = &info->circleStart->transform();
        test->onFinished = [run](const game::DriveTest& t) {
            // Kept as text before quitting, so the report doesn't depend on the test object still
            // being there.
            run->report = t.ReportJson();
            eng::Application::Quit(0);
        };
        run->test = test;
    });
}

}  // namespace

void ProvingGroundFlags::Register() {
    eng::Application::AddFlag(
        "--autopilot", "the computer drives: round the Proving Ground, or a whole race on a track",
        [](eng::AppOptions& o) {
            // Race tracks go first, since the Proving Ground check further down would turn them
            // away.
            if (RaceCommandLine::IsRaceTrack(o.scene)) return RaceAutopilot::Arm(o);
            const std::string ground = ProvingGroundPlan::Default().sceneName;
            const std::string resolved = eng::SceneManager::Resolve(o.scene);
            if (!o.scene.empty() && resolved.empty()) return std::string();  // unknown: the run says so
            if (!o.scene.empty() && resolved != ground)
                return "--autopilot drives on a race track (\"Track # 1\" ... \"Track # 10\") or \"" +
                       ground + "\", not on '" + o.scene + "'";
            std::string error = OnTheProvingGround(o, "--autopilot");
            // Passes on --hinge-truck, whose handler passes on --autopilot in turn, so with both
            // on the line the last to register still builds with both.
            if (error.empty()) Rebuild({.player = true, .autopilot = true, .hinge = OnLine(o, "--hinge-truck")});
            return error;
        });

    auto run = std::make_shared<DriveTestRun>();
    eng::Application::AddFlag(
        "--drive-test", "headless: test-drive every truck on the Proving Ground, figures in the report",
        [run](eng::AppOptions& o) {
            if (!o.headless) return std::string("--drive-test runs headless: add --headless");
            for (const std::string& f : o.addedFlags)
                if (f == "--autopilot")
                    return std::string("--drive-test drives the trucks itself: leave out --autopilot");
            std::string error = OnTheProvingGround(o, "--drive-test");
            if (!error.empty()) return error;
            // Only fills in a missing limit; a length given for the run stands and may cut the
            // test short.
            if (!o.seconds) o.seconds = kDriveTestSeconds;
            AddDriveTest(run);
            return std::string();
        });
    eng::Application::AddFlag(
        "--hinge-truck", "start in the Proving Ground's hinge bay in a hinge-joint truck (--autopilot: it tours the yard; --drive-test: test those)",
        [run](eng::AppOptions& o) {
            // Only the mark is set here: a Rebuild would replace the builder that --drive-test
            // registers, and the test would be gone.
            if (OnLine(o, "--drive-test")) {
                run->hinge = true;
                return std::string();
            }
            std::string error = OnTheProvingGround(o, "--hinge-truck");
            if (error.empty()) Rebuild({.player = true, .autopilot = OnLine(o, "--autopilot"), .hinge = true});
            return error;
        });
    // Unfinished (the run was cut short), the figures so far.
    eng::Application::AddReport("driveTest", [run] {
        // The kept text wins once there is one. With no drive test in the run both sources are
        // empty, and so is the section's text.
        if (!run->report.empty()) return run->report;
        const game::DriveTest* t = run->test.get();
        return t ? t->ReportJson() : std::string();
    });
}

}  // namespace content
