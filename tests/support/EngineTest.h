#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace test {

// A fresh headless engine per test with a fixed seed; frames of one fixed step (0.02 s) each.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() { eng::Random::InitState(1234); }
    ~EngineTest() override { eng::Resources::ClearBuilt(); }

    // Builds a scene with the given builder (hooks held until it returns, as for a real scene load).
    eng::Scene& LoadScene(const std::function<void(eng::Scene&)>& builder, std::string name = "Test") {
        return engine.LoadSceneNow(std::move(name), builder);
    }
    void RunFrames(int n, double frameSeconds = 0.02) { engine.RunFrames(n, frameSeconds); }
    void RunSeconds(double seconds, double frameSeconds = 0.02) { engine.RunSeconds(seconds, frameSeconds); }

    eng::Engine engine;
};

}  // namespace test
