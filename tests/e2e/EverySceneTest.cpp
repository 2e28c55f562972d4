#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/DustbowlProcess.h"
#include "tests/support/TempDir.h"

namespace {

using test::RunDustbowl;
using test::RunResult;

// The scene names of `--list-scenes`: each line is a name, then maybe its build index and aliases.
std::vector<std::string> ListedScenes() {
    const RunResult r = RunDustbowl("--list-scenes");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> names;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) names.push_back(line.substr(0, line.find("  ")));
    return names;
}

// The report without what the wall clock decides (fields named wall...).
nlohmann::json WithoutWallClock(nlohmann::json j) {
    if (!j.is_object()) return j;
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, value] : j.items())
        if (key.rfind("wall", 0) != 0) out[key] = WithoutWallClock(value);
    return out;
}

// Every listed scene runs headless for a few simulated seconds with no warning and no error, and a
// second run on the same seed reports exactly the same. Runs go side by side to keep this short.
TEST(EveryScene, RunsCleanHeadlessAndRepeatsOnTheSameSeed) {
    const std::vector<std::string> scenes = ListedScenes();
    ASSERT_GT(scenes.size(), 1u);

    struct Run {
        std::string scene;
        RunResult result;
    };
    std::vector<Run> runs;
    for (const std::string& s : scenes)
        for (int twice = 0; twice < 2; ++twice) runs.push_back({s, {}});
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < runs.size();) {
            test::TempDir data;  // a fresh profile each time, so both runs start alike
            runs[i].result = RunDustbowl("--headless --scene " + test::Quoted(runs[i].scene) +
                                         " --seconds 2 --seed 11 --json --data-dir " + test::Quoted(data.path().string()));
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();

    for (size_t i = 0; i < runs.size(); i += 2) {
        const std::string& scene = runs[i].scene;
        nlohmann::json reports[2];
        for (int k = 0; k < 2; ++k) {
            const RunResult& r = runs[i + k].result;
            ASSERT_EQ(r.status, 0) << scene << ": " << r.out;
            reports[k] = nlohmann::json::parse(r.out, nullptr, false);
            ASSERT_FALSE(reports[k].is_discarded()) << scene << ": " << r.out;
        }
        const nlohmann::json& report = reports[0];
        EXPECT_EQ(report["scene"], scene);
        EXPECT_EQ(report["simulatedSeconds"], 2.0) << scene;
        EXPECT_EQ(report["log"]["warning"], 0) << scene;
        EXPECT_EQ(report["log"]["error"], 0) << scene;
        EXPECT_EQ(WithoutWallClock(reports[0]), WithoutWallClock(reports[1]))
            << scene << ":\n" << reports[0].dump(1) << "\n" << reports[1].dump(1);
    }
}

}  // namespace
