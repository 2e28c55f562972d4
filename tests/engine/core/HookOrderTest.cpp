/*
 * Checks the order in which hooks, engine systems and routines run during scene load and within a
 * frame. Recorders, a probe system and small behaviours append to one shared journal as they are
 * called, and the tests compare it with a literal sequence; two tests look at step counts and
 * delta times instead. Where only later frames matter, a test runs a frame and clears the journal
 * first, so that entries from waking and starting don't mix with those being checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

using namespace eng;
using test::journal;

namespace {

// Stands in for physics, tweens and rendering so their place in the frame can be seen.
class PhaseProbe : public EngineSystem {
public:
    void BeginFrame() override { journal().push_back("input"); }
    void FixedStep(float) override { journal().push_back("physics"); }
    // Falls between the due invokes and LateUpdate, as the expected frame further down shows.
    void BeforeLateUpdate(float, float) override { journal().push_back("tweens"); }
    void Render() override { journal().push_back("render"); }
};

// Starts its waits in its first Update, so that all of them come due in the second frame.
class Sequencer : public Behaviour {
public:
    bool started = false;
    void Update() override {
        // Keeps later Updates from starting another set of waits.
        if (started) return;
        started = true;
        StartRoutine(OnFrames());
        StartRoutine(OnSteps());
        StartRoutine(AtEnd());
        // A frame lasts 0.02 s, so this comes due one frame later, together with the routines.
        Invoke([] { journal().push_back("invoke"); }, 0.02f);
    }
    Routine OnFrames() {
        co_await NextFrame{};
        journal().push_back("routine.frame");
    }
    Routine OnSteps() {
        // A frame's fixed steps come before its Updates. A wait begun in Update has therefore
        // missed this frame's step and ends in the next frame's.
        co_await NextFixedStep{};
        journal().push_back("routine.fixed");
    }
    Routine AtEnd() {
        // Without this wait the routine would end in the same frame that started it, and the test
        // clears the journal after that frame.
        co_await NextFrame{};
        co_await EndOfFrame{};
        journal().push_back("routine.end");
    }
};

class HookOrderTest : public test::EngineTest {
protected:
    HookOrderTest() { journal().clear(); }
};

TEST_F(HookOrderTest, SceneLoadWakesEveryObjectInCreationOrderBeforeAnyStart) {
    LoadScene([](Scene&) {
        auto* a = GameObject::Create("A");
        test::AddRecorder(a, "a1");
        auto* b = GameObject::Create("B");
        test::AddRecorder(b, "b1");
        test::AddRecorder(a, "a2");  // created after b1, so woken after it
    });
    // Each component gets Awake and OnEnable as a pair before the next one wakes. All of it
    // happens inside LoadScene, as no frame has run yet.
    const std::vector<std::string> woken = {"a1.Awake", "a1.OnEnable", "b1.Awake", "b1.OnEnable",
                                            "a2.Awake", "a2.OnEnable"};
    EXPECT_EQ(journal(), woken);
    journal().clear();
    RunFrames(1);
    // The Starts come ahead of even the first fixed step. After that each phase goes through all
    // three recorders before the next phase begins.
    const std::vector<std::string> firstFrame = {
        "a1.Start",       "b1.Start",       "a2.Start",  "a1.FixedUpdate", "b1.FixedUpdate",
        "a2.FixedUpdate", "a1.Update",      "b1.Update", "a2.Update",      "a1.LateUpdate",
        "b1.LateUpdate",  "a2.LateUpdate",
    };
    EXPECT_EQ(journal(), firstFrame);
}

TEST_F(HookOrderTest, FrameRunsItsPhasesInOrder) {
    // Asking for the system is enough to bring the probe into the engine, so the result isn't
    // kept.
    engine.GetSystem<PhaseProbe>();
    LoadScene([](Scene&) {
        auto* go = GameObject::Create("A");
        test::AddRecorder(go, "r");
        go->AddComponent<Sequencer>();
    });
    // The first frame uses up the Start and begins the Sequencer's waits, which leaves one steady
    // frame to compare.
    RunFrames(1);
    journal().clear();
    RunFrames(1);
    // Within a fixed step, waiting routines resume after FixedUpdate and before physics. Within
    // the frame they resume after Update and ahead of invokes, and those waiting for the end of
    // the frame come after rendering.
    const std::vector<std::string> frame = {
        "input",         "r.FixedUpdate", "routine.fixed", "physics",      "r.Update",    "routine.frame",
        "invoke",        "tweens",        "r.LateUpdate",  "render",       "routine.end",
    };
    EXPECT_EQ(journal(), frame);
}

TEST_F(HookOrderTest, FixedStepsFollowScaledTime) {
    struct Case {
        double frameSeconds;
        int frames;
        float timeScale;
        uint64_t wantSteps;
    };
    // The step is 0.02 s, so four frames of 0.05 s make 0.2 s, or 10 steps. At half speed ten
    // frames of 0.02 s make 0.1 s, or 5. A third of a second holds 16 whole steps.
    const Case cases[] = {
        {0.02, 10, 1.0f, 10},   // one step a frame
        {0.01, 10, 1.0f, 5},    // a step every other frame
        {0.05, 4, 1.0f, 10},    // two or three a frame
        {0.02, 10, 0.5f, 5},    // slow motion
        {0.02, 10, 0.0f, 0},    // paused: no steps at all
        {1.0, 1, 1.0f, 16},     // a long frame is capped at a third of a second
    };
    for (const Case& c : cases) {
        Engine& e = engine;
        // The engine's counter runs on from row to row, so each row measures its own difference.
        // Part of a step can carry over between rows, and the check therefore allows a difference
        // of one.
        const uint64_t before = e.stats().fixedSteps;
        Time::SetTimeScale(c.timeScale);
        RunFrames(c.frames, c.frameSeconds);
        Time::SetTimeScale(1.0f);
        // Leftover time from the previous row is flushed by a frame with no steps due.
        EXPECT_NEAR(static_cast<double>(e.stats().fixedSteps - before), static_cast<double>(c.wantSteps), 1.0)
            << c.frameSeconds << " s frames at scale " << c.timeScale;
    }
}

TEST_F(HookOrderTest, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
    struct Probe : Behaviour {
        float inFixed = -1, inUpdate = -1;
        void FixedUpdate() override { inFixed = Time::deltaTime(); }
        void Update() override { inUpdate = Time::deltaTime(); }
    };
    Probe* p = nullptr;
    LoadScene([&](Scene&) { p = GameObject::Create("P")->AddComponent<Probe>(); });
    // The frame length differs from the step on purpose: one frame must show 0.02 in FixedUpdate
    // and 0.05 in Update.
    RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(p->inFixed, 0.02f);
    EXPECT_FLOAT_EQ(p->inUpdate, 0.05f);
}

// Late, Early and Plain journal the same hooks and differ in executionOrder. Lower values go
// first, and Plain, which declares none, lands between -100 and 100.
struct Late : Behaviour {
    static constexpr int executionOrder = 100;
    void Start() override { journal().push_back("late.Start"); }
    void Update() override { journal().push_back("late.Update"); }
};
struct Early : Behaviour {
    static constexpr int executionOrder = -100;
    void Start() override { journal().push_back("early.Start"); }
    void Update() override { journal().push_back("early.Update"); }
};
struct Plain : Behaviour {
    void Start() override { journal().push_back("plain.Start"); }
    void Update() override { journal().push_back("plain.Update"); }
};

TEST_F(HookOrderTest, ExecutionOrderSortsStartsAndUpdatesAcrossCreationOrder) {
    LoadScene([](Scene&) {
        auto* go = GameObject::Create("A");
        // Added in the reverse of the expected order, so creation order alone would fail the test.
        go->AddComponent<Late>();
        go->AddComponent<Plain>();
        go->AddComponent<Early>();
    });
    RunFrames(1);
    const std::vector<std::string> want = {"early.Start",  "plain.Start",  "late.Start",
                                           "early.Update", "plain.Update", "late.Update"};
    EXPECT_EQ(journal(), want);
}

TEST_F(HookOrderTest, ComponentAddedDuringPlayWakesAtOnceAndStartsBeforeItsFirstHook) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // By now this frame's fixed step is over and its Updates are under way, so the
            // recorder gets neither. Its Start comes just before its first hook, LateUpdate.
            test::AddRecorder(&gameObject(), "late");
            journal().push_back("added");
        }
    };
    LoadScene([](Scene&) { GameObject::Create("A")->AddComponent<Spawner>(); });
    RunFrames(1);
    // Awake ran inside AddComponent, before the label was set.
    const std::vector<std::string> want = {"R.Awake", "R.OnEnable", "added", "late.Start", "late.LateUpdate"};
    EXPECT_EQ(journal(), want);
}

TEST_F(HookOrderTest, InactiveObjectWakesWhenFirstActivatedAndDisabledBehaviourWaitsForItsStart) {
    GameObject* hidden = nullptr;
    test::Recorder* off = nullptr;
    LoadScene([&](Scene&) {
        hidden = GameObject::Create("Hidden");
        test::AddRecorder(hidden, "h");
        hidden->SetActive(false);
        off = test::AddRecorder(GameObject::Create("Off"), "off");
        off->SetEnabled(false);
    });
    // Off's object is active, so its disabled behaviour gets Awake but no OnEnable. Hidden was
    // switched off while the scene was being built, so h has received nothing.
    EXPECT_EQ(journal(), (std::vector<std::string>{"off.Awake"}));
    RunFrames(2);
    journal().clear();
    hidden->SetActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    journal().clear();
    off->SetEnabled(true);
    RunFrames(1);
    // OnEnable comes ahead of both pending Starts, and h, created first, starts before off.
    EXPECT_EQ(journal()[0], "off.OnEnable");
    EXPECT_EQ(journal()[1], "h.Start");
    EXPECT_EQ(journal()[2], "off.Start");
}

TEST_F(HookOrderTest, DisabledOrInactiveBehavioursGetNoFrameHooks) {
    test::Recorder* r = nullptr;
    GameObject* parent = nullptr;
    LoadScene([&](Scene&) {
        parent = GameObject::Create("Parent");
        r = test::AddRecorder(GameObject::Create("Child", &parent->transform()), "r");
    });
    RunFrames(1);
    journal().clear();
    r->SetEnabled(false);
    RunFrames(2);
    r->SetEnabled(true);
    // Only the parent is switched off. The child's OnDisable shows that the change passes down the
    // hierarchy.
    parent->SetActive(false);
    RunFrames(2);
    // Four frames ran in between and left no entry. These three come from disabling, enabling and
    // switching off the parent.
    const std::vector<std::string> want = {"r.OnDisable", "r.OnEnable", "r.OnDisable"};
    EXPECT_EQ(journal(), want);
}

TEST_F(HookOrderTest, BehavioursCreatedDuringPlayTakeTheirExecutionOrderPlace) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            GameObject* go = GameObject::Create("Spawned");
            // Late is added before Early, so the order of their Starts can't come from creation
            // order. In the second frame Early also updates ahead of the older Plain.
            go->AddComponent<Late>();
            go->AddComponent<Early>();
        }
    };
    LoadScene([](Scene&) {
        auto* go = GameObject::Create("A");
        go->AddComponent<Plain>();
        go->AddComponent<Spawner>();
    });
    RunFrames(2);
    // Spawned in the first Update, they start before its LateUpdates and update in order from then on.
    const std::vector<std::string> want = {"plain.Start",  "plain.Update", "early.Start", "late.Start",
                                           "early.Update", "plain.Update", "late.Update"};
    EXPECT_EQ(journal(), want);
}

// Destroys a component of its own object from one of its hooks.
struct Saboteur : Behaviour {
    Ref<Component> victim;
    // Chooses the hook that destroys the victim. With its flag unset, a hook writes to the journal
    // and does nothing else.
    bool onEnable = false, onDisable = false;
    void OnEnable() override {
        journal().push_back("saboteur.OnEnable");
        if (onEnable) Object::Destroy(victim.get());
    }
    void OnDisable() override {
        journal().push_back("saboteur.OnDisable");
        if (onDisable) Object::Destroy(victim.get());
    }
};

TEST_F(HookOrderTest, AComponentDestroyedByAnotherOnesHookLeavesTheRestWaking) {
    GameObject* go = nullptr;
    test::Recorder* last = nullptr;
    LoadScene([&](Scene&) {
        go = GameObject::Create("Truck");
        auto* saboteur = go->AddComponent<Saboteur>();
        saboteur->onEnable = true;
        saboteur->victim = test::AddRecorder(go, "victim");
        last = test::AddRecorder(go, "last");
        // Switched off during the build, so that nothing wakes at load. SetActive(true) then wakes
        // the components in one pass that starts with the saboteur.
        go->SetActive(false);
    });
    go->SetActive(true);
    RunFrames(1);
    // The victim was destroyed before its turn to wake, so it gets no hook at all, not even
    // OnDestroy.
    const std::vector<std::string> want = {"saboteur.OnEnable", "last.Awake",  "last.OnEnable",  "last.Start",
                                           "last.FixedUpdate",  "last.Update", "last.LateUpdate"};
    EXPECT_EQ(journal(), want);
    EXPECT_TRUE(last->isAwake());
}

TEST_F(HookOrderTest, AComponentDestroyedByAnotherOnesOnDisableLeavesTheRestDisabled) {
    struct Ticker : Behaviour {
        int ticks = 0;
        Routine Tick() {
            for (;;) {
                co_await NextFrame{};
                ++ticks;
            }
        }
    };
    GameObject* go = nullptr;
    Ticker* ticker = nullptr;
    LoadScene([&](Scene&) {
        go = GameObject::Create("Truck");
        auto* saboteur = go->AddComponent<Saboteur>();
        saboteur->onDisable = true;
        saboteur->victim = test::AddRecorder(go, "victim");
        test::AddRecorder(go, "last");
        ticker = go->AddComponent<Ticker>();
    });
    RunFrames(1);
    // The routine stops at its first wait, and the object is switched off before another frame can
    // run, so a single tick would mean that the routine survived.
    ticker->StartRoutine(ticker->Tick());
    journal().clear();
    go->SetActive(false);
    // The victim's two hooks run nested inside the saboteur's OnDisable. The pass then goes on to
    // last and doesn't send the victim a second OnDisable.
    const std::vector<std::string> want = {"saboteur.OnDisable", "victim.OnDisable", "victim.OnDestroy",
                                           "last.OnDisable"};
    EXPECT_EQ(journal(), want);
    RunFrames(2);
    EXPECT_EQ(ticker->ticks, 0);  // deactivation ended its routine
}

}  // namespace
