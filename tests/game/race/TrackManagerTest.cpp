/*
 * Builds small courses of gates in code and checks how the manager moves along them: which gate is
 * lit, which detector is on, when the lap clock runs and when the best lap is replaced. Several
 * tests call PassedThroughThisPoint directly, which needs no physics and fixes the moment of each
 * pass; two send a moving body through the trigger instead. Frame counts stand for times at 0.02 s
 * a frame, so 150 frames are 3 s. The last test applies the lighting and detector checks to the
 * arena the game itself builds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/arenas/ArenaPlans.h"
#include "content/kit/ContentMaterials.h"
#include "content/scene/ArenaScene.h"
#include "content/sounds/SoundBank.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Format.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/race/GateDetector.h"
#include "game/race/TrackManager.h"
#include "game/race/gameTimer.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector3;
using game::TrackManager;

// The defaults give a complete course, and a test names just what it changes. Designated
// initialisers must follow the order of declaration, so moving a field here can stop calls such as
// Build({.gates = 1, .withManager = false}) from compiling.
struct CourseOptions {
    int gates = 3;
    bool withManager = true;  // the "TrackManager" object carries its manager
    bool withSound = true;
    bool withTexts = true;
};

// A course of gates along +z, 20 m apart, each with the parts a real gate has.
class TrackManagerTest : public test::EngineTest {
protected:
    // The callback is static and outlives the test, while the lap test's lambda holds a reference
    // to a local counter. Left set, it would be called with that counter gone.
    ~TrackManagerTest() override { TrackManager::onTrackManagerFinished = nullptr; }

    // Call it once per test: gates is appended to and never cleared. The manager is added before
    // its gates are created, and they must still all end up in its waypointArray.
    void Build(const CourseOptions& o) {
        LoadScene([&](eng::Scene&) {
            GameObject* holder = GameObject::Create("TrackManager");
            // Without a manager, course stays null, so such a test must not use it.
            if (o.withManager) course = holder->AddComponent<TrackManager>();
            for (int i = 0; i < o.gates; ++i) {
                GameObject* gate = GameObject::Create("Gate " + std::to_string(i), &holder->transform());
                // Gate i stands at z = 20 * (i + 1): 20, 40 and 60 for the default three.
                gate->transform().SetPosition({0.0f, 0.0f, 20.0f * static_cast<float>(i + 1)});
                GameObject* pipes = GameObject::Create("NeonPipes", &gate->transform());
                pipes->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(
                    std::make_shared<eng::Material>("Standard", "Neon"));
                GameObject* detector = GameObject::Create("Detector", &gate->transform());
                // Raised by half its height, the 5 m box spans y = 0 to 5, and its 1.5 m depth
                // puts the first gate's trigger at z = 19.25 to 20.75. MakeDriver's body travels
                // at y = 2, well inside.
                detector->transform().SetLocalPosition({0.0f, 2.5f, 0.0f});
                auto* box = detector->AddComponent<eng::BoxCollider>();
                box->SetSize({7.0f, 5.0f, 1.5f});
                box->SetIsTrigger(true);
                detector->AddComponent<game::GateDetector>();
                GameObject* lights = GameObject::Create("lights", &gate->transform());
                for (int k = 0; k < 2; ++k)
                    GameObject::Create("light", &lights->transform())->AddComponent<eng::Light>();
                if (o.withSound) {
                    auto* s =
                        GameObject::Create("sound", &gate->transform())->AddComponent<eng::AudioSource>();
                    // Nothing but a pass may start the sound, or isPlaying() would prove nothing.
                    s->SetPlayOnAwake(false);
                    // Ten seconds of mono samples at 44100 Hz. The chime must outlast the drive:
                    // the player's nose meets the first trigger after about 1.3 s and the sound is
                    // checked at 3 s.
                    s->SetClip(
                        eng::AudioClip::Create("Chime", std::vector<float>(44100 * 10, 0.1f), 1, 44100));
                }
                gates.push_back(gate);
            }
            // The texts hang on the manager, so they are left out when there is none, whatever
            // withTexts says.
            if (o.withTexts && course) {
                GameObject* canvas = eng::UIFactory::CreateCanvas("GateTimes", 11);
                course->lapTime_UI =
                    eng::UIFactory::CreateText("Lap", &canvas->transform(), "", 20, Color::white());
                course->bestLapTime_UI =
                    eng::UIFactory::CreateText("Best", &canvas->transform(), "", 20, Color::white());
            }
        });
        // One frame lets the course set itself up, so tests find the first gate already lit.
        RunFrames(1);
    }

    // The result of Find is used unchecked: ask only for parts the gate still has.
    static GameObject& Part(GameObject& gate, const char* name) {
        return gate.transform().Find(name)->gameObject();
    }
    static Color NeonColour(GameObject& gate, const char* property) {
        return Part(gate, "NeonPipes").GetComponent<eng::MeshRenderer>()->material()->GetColor(property);
    }
    static bool DetectorOn(GameObject& gate) { return Part(gate, "Detector").activeSelf(); }
    // Every colour the gate shows: both material properties and each light.
    static bool Shows(GameObject& gate, Color c) {
        if (NeonColour(gate, "_Color") != c || NeonColour(gate, "_EmissionColor") != c) return false;
        // A gate with no lights under "lights" passes on its material alone.
        for (eng::Light* l : Part(gate, "lights").GetComponentsInChildren<eng::Light>(true))
            if (l->color != c) return false;
        return true;
    }

    // A body tagged "Player" whose collider sits on a child, as on a truck, driven along +z.
    GameObject* MakeDriver(const std::string& tag, float speed) {
        GameObject* root = GameObject::Create("Driver");
        root->SetTag(tag);
        root->transform().SetPosition({0.0f, 2.0f, 5.0f});
        auto* body = root->AddComponent<eng::Rigidbody>();
        // The scene has no ground, so without gravity the body keeps its height and speed, and its
        // z follows from the time alone.
        body->SetUseGravity(false);
        GameObject* chassis = GameObject::Create("Chassis", &root->transform());
        chassis->AddComponent<eng::BoxCollider>()->SetSize({1.5f, 1.0f, 3.0f});
        body->SetVelocity({0.0f, 0.0f, speed});
        return root;
    }

    TrackManager* course = nullptr;
    std::vector<GameObject*> gates;
};

// Three gates are the fewest that show all three states at once: active, next and inactive. Each
// pass moves the roles on by one, so after gate 0 it is inactive, gate 1 active and gate 2 next.
TEST_F(TrackManagerTest, FirstGateLitNextAnnouncedOnlyActiveDetectorOn) {
    Build({});
    EXPECT_EQ(course->waypointArray.size(), 3u);
    EXPECT_TRUE(Shows(*gates[0], course->activeWaypointColor));
    EXPECT_TRUE(Shows(*gates[1], course->nextWaypointColor));
    EXPECT_TRUE(Shows(*gates[2], course->inactiveWaypointColor));
    EXPECT_TRUE(DetectorOn(*gates[0]));
    EXPECT_FALSE(DetectorOn(*gates[1]));
    EXPECT_FALSE(DetectorOn(*gates[2]));

    course->PassedThroughThisPoint(*gates[0]);
    EXPECT_EQ(course->waypointCounter, 1);
    EXPECT_TRUE(Shows(*gates[0], course->inactiveWaypointColor));
    EXPECT_TRUE(Shows(*gates[1], course->activeWaypointColor));
    EXPECT_TRUE(Shows(*gates[2], course->nextWaypointColor));
    EXPECT_FALSE(DetectorOn(*gates[0]));
    EXPECT_TRUE(DetectorOn(*gates[1]));
    EXPECT_FALSE(DetectorOn(*gates[2]));

    course->PassedThroughThisPoint(*gates[1]);
    // The last gate announces the first one again.
    EXPECT_TRUE(Shows(*gates[2], course->activeWaypointColor));
    EXPECT_TRUE(Shows(*gates[0], course->nextWaypointColor));
    EXPECT_TRUE(DetectorOn(*gates[2]));
    EXPECT_FALSE(DetectorOn(*gates[0]));
}

TEST_F(TrackManagerTest, LapRunsFromFirstGateToLastAndBestIsShown) {
    Build({});
    int finished = 0;
    TrackManager::onTrackManagerFinished = [&] { ++finished; };
    // The first gate starts the clock. The 100 and 50 frames that follow make 150 * 0.02 = 3 s,
    // checked below to within about one frame.
    course->PassedThroughThisPoint(*gates[0]);
    RunFrames(100);
    course->PassedThroughThisPoint(*gates[1]);
    RunFrames(50);
    EXPECT_EQ(course->lapTime_UI->text(), eng::Format::Fixed(course->lapTime, 2) + " sec");
    course->PassedThroughThisPoint(*gates[2]);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(course->bestLapTime, 3.0f, 0.021f);
    // Passing the last gate wraps the counter, so the next lap begins at gate 0 without a rebuild.
    EXPECT_EQ(course->waypointCounter, 0);
    // The clock stops at the last gate.
    const float lap = course->lapTime;
    RunFrames(20);
    EXPECT_EQ(course->lapTime, lap);

    // A slower lap keeps the best; a faster one replaces it, two decimals and " sec".
    course->PassedThroughThisPoint(*gates[0]);
    // 300 frames are 6 s, slower than the 3 s already held.
    RunFrames(300);
    course->PassedThroughThisPoint(*gates[1]);
    course->PassedThroughThisPoint(*gates[2]);
    EXPECT_EQ(finished, 2);
    EXPECT_NEAR(course->bestLapTime, 3.0f, 0.021f);
    course->PassedThroughThisPoint(*gates[0]);
    course->PassedThroughThisPoint(*gates[1]);
    // Both values are set by hand, with no frame run before the last pass, so the clock cannot
    // move off 42.5. The best goes back to 999, its value before any timed lap; against the real 3
    // s, a lap of 42.5 would lose.
    course->lapTime = 42.5f;
    course->bestLapTime = 999.0f;
    course->PassedThroughThisPoint(*gates[2]);
    EXPECT_EQ(course->bestLapTime, 42.5f);
    EXPECT_EQ(course->bestLapTime_UI->text(), "42.50 sec");
    EXPECT_EQ(finished, 3);
}

// With one gate, each pass is through the first and the last gate at once, so the counter goes
// straight back to 0. The clock stays at 0, and that must not be taken for a lap: 0 is less than
// 999 and would become a best nobody could beat.
TEST_F(TrackManagerTest, OneGateWrapsAtOnceAndItsTimerNeverRuns) {
    Build({.gates = 1});
    EXPECT_TRUE(Shows(*gates[0], course->activeWaypointColor));
    for (int pass = 0; pass < 3; ++pass) {
        // Its detector must stay on, or the one-gate course could never be passed again.
        EXPECT_TRUE(DetectorOn(*gates[0])) << pass;
        course->PassedThroughThisPoint(*gates[0]);
        EXPECT_EQ(course->waypointCounter, 0);
        // Gives a clock started by mistake ten frames in which to show itself.
        RunFrames(10);
    }
    EXPECT_EQ(course->lapTime, 0.0f);
    EXPECT_EQ(course->lapTime_UI->text(), "");
    // No lap was timed, so there is no best to show.
    EXPECT_EQ(course->bestLapTime, 999.0f);
    EXPECT_EQ(course->bestLapTime_UI->text(), "");
}

TEST_F(TrackManagerTest, EmptyCourseSwitchesItselfOff) {
    // The frame run inside Build is enough for the manager to deactivate its own object.
    Build({.gates = 0});
    EXPECT_FALSE(course->gameObject().activeSelf());
}

TEST_F(TrackManagerTest, OnlyThePlayerPassesAGateThroughItsTrigger) {
    Build({});
    GameObject* other = MakeDriver("Opponent", 10.0f);
    RunFrames(150);  // 15 m/s * 3 s: through the first gate at z = 20
    EXPECT_EQ(course->waypointCounter, 0);
    // Taken out before the player starts, so any later change of the counter is the player's
    // doing.
    other->SetActive(false);
    // From z = 5 at 10 m/s, 3 s bring it to z = 35: through the trigger at 20, with its nose at
    // 36.5 still short of the one at 40. The 60 frames after that add 12 m, to z = 47.
    MakeDriver("Player", 10.0f);
    RunFrames(150);
    EXPECT_EQ(course->waypointCounter, 1);
    EXPECT_TRUE(Part(*gates[0], "sound").GetComponent<eng::AudioSource>()->isPlaying());
    RunFrames(60);  // and the second one at z = 40, short of the third
    EXPECT_EQ(course->waypointCounter, 2);
}

TEST_F(TrackManagerTest, DetectorWithoutManagerOrSoundSaysSoAndIgnoresPasses) {
    // Capture has to begin before Build, because the detector's complaints are logged while the
    // course is set up.
    eng::LogCapture log;
    Build({.gates = 1, .withManager = false, .withSound = false});
    EXPECT_TRUE(log.contains("Did not found TrackManager by name, try checking your track manager name. ->"));
    EXPECT_TRUE(log.contains("Did not found sound gameobject. -> "));
    MakeDriver("Player", 10.0f);
    RunFrames(150);  // the detector is on (no manager switched it off): the pass must not crash
    EXPECT_EQ(
        gates[0]->transform().Find("Detector")->gameObject().GetComponent<game::GateDetector>()->manager,
        nullptr);
}

// Gate 1 loses its parts after the course is set up. The two passes then make it active and
// inactive again, so both changes meet the missing pipes and lights, and the course must still
// move on to gate 2.
TEST_F(TrackManagerTest, GateWithoutItsPartsIsSkipped) {
    Build({});
    // Detached rather than destroyed: the pipes still exist, but a search under the gate no longer
    // finds them.
    Part(*gates[1], "NeonPipes").transform().SetParent(nullptr);
    eng::GameObject::Destroy(&Part(*gates[1], "lights"));
    // Lets the destruction of the lights take effect before the first pass.
    RunFrames(1);
    course->PassedThroughThisPoint(*gates[0]);
    course->PassedThroughThisPoint(*gates[1]);
    EXPECT_EQ(course->waypointCounter, 2);
    EXPECT_TRUE(Shows(*gates[2], course->activeWaypointColor));
}

// The free drive's course as the game builds it: lit from its first gate, with its texts and clock.
TEST_F(TrackManagerTest, FreeDriveCourseIsWiredAndLit) {
    content::ContentMaterials::Register();
    content::SoundBank::Register();
    eng::LogCapture log;
    LoadScene([](eng::Scene&) { content::ArenaScene::Build(content::ArenaPlans::Named("Free Mode")); },
              "Free Mode");
    RunFrames(1);
    // Both of the detector's complaints, no manager and no sound, start with these words, so one
    // check covers every gate.
    EXPECT_FALSE(log.contains("Did not found"));
    GameObject* holder = GameObject::Find("TrackManager");
    ASSERT_NE(holder, nullptr);
    course = holder->GetComponent<TrackManager>();
    ASSERT_NE(course, nullptr);
    ASSERT_EQ(static_cast<int>(course->waypointArray.size()),
              content::ArenaPlans::Named("Free Mode").gateCourse);
    GameObject& first = *course->waypointArray[0];
    EXPECT_TRUE(Shows(first, course->activeWaypointColor));
    EXPECT_TRUE(Shows(*course->waypointArray[1], course->nextWaypointColor));
    // Exactly one detector may be on, or a driver could pass the gates out of order.
    for (size_t i = 0; i < course->waypointArray.size(); ++i)
        EXPECT_EQ(DetectorOn(*course->waypointArray[i]), i == 0) << i;
    for (auto& gate : course->waypointArray)
        EXPECT_NE(Part(*gate, "Detector").GetComponent<game::GateDetector>()->manager, nullptr);
    EXPECT_TRUE(course->lapTime_UI);
    EXPECT_TRUE(course->bestLapTime_UI);
    ASSERT_NE(game::gameTimer::instance, nullptr);
    ASSERT_TRUE(game::gameTimer::instance->counterText);
    EXPECT_EQ(game::gameTimer::instance->counterText->text(), "02:29");  // one frame into 02:30
    LoadScene([](eng::Scene&) {});
}

}  // namespace
