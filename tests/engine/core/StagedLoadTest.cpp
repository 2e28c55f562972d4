/*
 * Drives scene loads that are split into steps and checks in which frame each step and the build
 * run, what progress is reported meanwhile, and when the new scene becomes active. A test
 * registers a scene, often with steps, enters the start scene, asks for an asynchronous load and
 * runs frames. Steps and builds append label@frame entries to one journal, which Relative turns
 * into frames counted from the request. Declared costs decide how steps are packed into frames,
 * while costs measured in one load weigh fractionDone in the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// Every scene here has a name no other test loads: measured costs are kept per process.
class StagedLoadTest : public test::EngineTest {
protected:
    StagedLoadTest() {
        SceneManager::Register("Staged Start", [](Scene&) { GameObject::Create("StartThing"); });
    }
    ~StagedLoadTest() override {
        // The step factories stay with SceneManager under the scene's name and capture this
        // fixture, so they are removed before it goes; a later load would otherwise call into a
        // dead object.
        for (const std::string& name : stepped) SceneManager::SetLoadSteps(name, nullptr);
    }

    // A scene whose build and steps write to the journal with the frame they ran in.
    void RegisterStaged(const std::string& name, std::vector<float> costs, int buildSleepMs = 0) {
        // The frame counter is read when the build runs, not when it is registered, so the entry
        // tells the frame of the build. The optional sleep gives the build a cost that can be
        // measured.
        SceneManager::Register(name, [this, buildSleepMs](Scene&) {
            if (buildSleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(buildSleepMs));
            journal.push_back("build@" + std::to_string(engine.stats().frames));
            GameObject::Create("StagedThing");
        });
        SetSteps(name, std::move(costs));
    }
    void SetSteps(const std::string& name, std::vector<float> costs, std::vector<int> sleepMs = {}) {
        // Kept for the destructor. A scene whose steps are set twice is listed twice and simply
        // cleared twice.
        stepped.push_back(name);
        // Costs and sleeps are captured by value, because the factory is called for a load, after
        // SetSteps has returned and its parameters are gone.
        SceneManager::SetLoadSteps(name, [this, costs, sleepMs] {
            std::vector<LoadStep> steps;
            for (size_t i = 0; i < costs.size(); ++i) {
                // Labels follow the position: index 0 gives a, index 2 gives c. They stay letters
                // for up to 26 steps.
                const std::string label(1, static_cast<char>('a' + i));
                // A sleep list shorter than the cost list leaves the remaining steps without a
                // delay.
                const int sleep = i < sleepMs.size() ? sleepMs[i] : 0;
                steps.push_back({label, costs[i], [this, label, sleep] {
                                     if (sleep > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
                                     journal.push_back(label + "@" + std::to_string(engine.stats().frames));
                                 }});
            }
            return steps;
        });
    }
    // The journal with frame numbers counted from the frame before the request.
    std::vector<std::string> Relative(uint64_t startFrame) const {
        std::vector<std::string> out;
        for (const std::string& e : journal) {
            const size_t at = e.find('@');
            // With startFrame 10, an entry a@11 becomes a@1. The subtraction is unsigned, so an
            // entry older than startFrame would wrap to a huge number; the journal must be cleared
            // before the start frame is taken.
            out.push_back(e.substr(0, at + 1) + std::to_string(std::stoull(e.substr(at + 1)) - startFrame));
        }
        return out;
    }

    std::vector<std::string> journal;
    std::vector<std::string> stepped;
};

TEST_F(StagedLoadTest, StepsRunInOrderBeforeTheBuildPackedIntoFramesByDeclaredCost) {
    RegisterStaged("Staged Packed", {5, 6, 30, 4});
    // The steps costing 5 and 6 share the first frame, 11 in all. The 30 does not fit beside them
    // and takes a frame of its own, the 4 is not added after it, and the build waits for the frame
    // after the last step.
    const std::vector<std::string> expected{"a@1", "b@1", "c@2", "d@3", "build@4"};
    // A second load packs the same way although measured costs exist by then.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
        journal.clear();
        const uint64_t start = engine.stats().frames;
        auto op = SceneManager::LoadSceneAsync("Staged Packed");
        ASSERT_TRUE(op);
        // progress counts steps, not their costs: two of four done give 0.9 * 2/4 = 0.45, three
        // give 0.675 and all four give 0.9.
        const std::vector<float> progress{0.45f, 0.675f, 0.9f};
        for (float p : progress) {
            RunFrames(1);
            EXPECT_FLOAT_EQ(op->progress(), p) << "run " << run;
            EXPECT_FALSE(op->isDone());
        }
        RunFrames(1);
        EXPECT_TRUE(op->isDone());
        EXPECT_FLOAT_EQ(op->progress(), 1.0f);
        EXPECT_EQ(Relative(start), expected) << "run " << run;
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Staged Packed");
    }
}

TEST_F(StagedLoadTest, ProgressWaitsAtNinetyPercentUntilActivationAndIsWholeOnlyWhenDone) {
    RegisterStaged("Staged Held", {10, 10});
    ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
    auto op = SceneManager::LoadSceneAsync("Staged Held");
    op->allowSceneActivation = false;
    float last = 0.0f;
    // Two steps of 10 take a frame each, so the load is ready long before the sixth frame and
    // spends the rest waiting.
    for (int i = 0; i < 6; ++i) {
        RunFrames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        // fractionDone includes the build, so it stays below 1 for as long as the build is held
        // back.
        EXPECT_LT(op->fractionDone(), 1.0f);
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Staged Start");
    op->allowSceneActivation = true;
    RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->fractionDone(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Staged Held");
}

TEST_F(StagedLoadTest, FractionDoneIsWorkDoneOverStepsAndBuildByDeclaredCost) {
    // Before any load of it a build weighs 50.
    RegisterStaged("Staged Fraction", {25, 25});
    ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
    auto op = SceneManager::LoadSceneAsync("Staged Fraction");
    // The whole weighs 25 + 25 + 50 = 100, so each step adds 0.25 and the build adds the remaining
    // half.
    EXPECT_FLOAT_EQ(op->fractionDone(), 0.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(op->fractionDone(), 0.25f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(op->fractionDone(), 0.5f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(op->fractionDone(), 1.0f);
    EXPECT_TRUE(op->isDone());
}

TEST_F(StagedLoadTest, TheNextLoadOfASceneWeighsItsBarByTheCostsMeasuredLastTime) {
    // The empty step list set here is replaced by the next line. The sleeps of 2, 4 and 3 ms keep
    // each measured cost above zero.
    RegisterStaged("Staged Measured", {}, 3);
    SetSteps("Staged Measured", {10, 10}, {2, 4});
    EXPECT_TRUE(SceneManager::MeasuredCosts("Staged Measured").empty());
    ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
    auto first = SceneManager::LoadSceneAsync("Staged Measured");
    // One frame for each step and one for the build.
    RunFrames(3);
    ASSERT_TRUE(first->isDone());
    const std::vector<float> m = SceneManager::MeasuredCosts("Staged Measured");
    ASSERT_EQ(m.size(), 3u);  // two steps, then the build
    for (float ms : m) EXPECT_GT(ms, 0.0f);

    ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
    auto second = SceneManager::LoadSceneAsync("Staged Measured");
    RunFrames(1);
    // Had the costs come out as exactly 2, 4 and 3 ms, the first step would give 2/9, about 0.22.
    // Declared costs would give 10/70, about 0.14, so the check tells the two apart.
    EXPECT_NEAR(second->fractionDone(), m[0] / (m[0] + m[1] + m[2]), 1e-5);
    RunFrames(1);
    EXPECT_NEAR(second->fractionDone(), (m[0] + m[1]) / (m[0] + m[1] + m[2]), 1e-5);
}

TEST_F(StagedLoadTest, StepsSetUnderAnAliasRunForTheScene) {
    SceneManager::Register("Staged Aliased", [](Scene&) {});
    SceneManager::AddAlias("Staged Nick", "Staged Aliased");
    // The steps are set under the second name but the load uses the first, so both have to lead to
    // the same scene.
    SetSteps("Staged Nick", {1});
    ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
    auto op = SceneManager::LoadSceneAsync("Staged Aliased");
    RunFrames(2);
    EXPECT_TRUE(op->isDone());
    // The step ran in the first of the two frames. The build, which writes nothing here, took the
    // second, so the entry carries the number before the latest.
    EXPECT_EQ(journal, (std::vector<std::string>{"a@" + std::to_string(engine.stats().frames - 1)}));
}

TEST_F(StagedLoadTest, WithoutStepsTheLoadIsReadyAfterOneFrame) {
    SceneManager::Register("Staged Bare", [](Scene&) {});
    ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
    auto op = SceneManager::LoadSceneAsync("Staged Bare");
    RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Staged Bare");
}

TEST_F(StagedLoadTest, AnUnknownSceneIsLoggedAndGivesNoOperation) {
    ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Staged Nowhere"), nullptr);
    RunFrames(2);
    EXPECT_TRUE(log.contains("'Staged Nowhere'"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Staged Start");
}

TEST_F(StagedLoadTest, APlainLoadInTheSameFrameWinsWhicheverWasAskedFirst) {
    SceneManager::Register("Staged Ready", [](Scene&) {});
    SceneManager::Register("Staged Plain", [](Scene&) {});
    for (bool asyncFirst : {true, false}) {
        ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
        std::shared_ptr<AsyncOperation> op;
        if (asyncFirst) {
            // Ready and waiting; activation comes in the frame a plain load is asked for.
            op = SceneManager::LoadSceneAsync("Staged Ready");
            // Three frames with activation held make the load ready. Raising the flag right before
            // the plain request lets both compete for the same frame.
            op->allowSceneActivation = false;
            RunFrames(3);
            op->allowSceneActivation = true;
        }
        SceneManager::LoadScene("Staged Plain");
        if (!asyncFirst) op = SceneManager::LoadSceneAsync("Staged Ready");
        RunFrames(1);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Staged Plain") << asyncFirst;
        EXPECT_FALSE(op->isDone()) << asyncFirst;  // its scene was not the one built
        // The losing operation is put off, not dropped: in these frames it completes and replaces
        // Staged Plain.
        RunFrames(3);
        EXPECT_TRUE(op->isDone()) << asyncFirst;
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Staged Ready") << asyncFirst;
    }
}

TEST_F(StagedLoadTest, ACancelledLoadRunsNoMoreStepsAndNeverBuilds) {
    RegisterStaged("Staged Cancelled", {10, 10, 10});
    ASSERT_TRUE(engine.LoadSceneNow("Staged Start"));
    auto op = SceneManager::LoadSceneAsync("Staged Cancelled");
    RunFrames(1);
    op->Cancel();
    RunFrames(5);
    // One step of 10 ran before the cancel, and five more frames add neither the other two steps
    // nor the build.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Staged Start");
}

}  // namespace
