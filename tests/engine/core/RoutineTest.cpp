/*
 * Checks how routines and timed invokes start, wait, nest and end. The routines of Waiter leave
 * named marks with the time, and the fixture's MakeWaiter loads a scene with one Waiter and runs a
 * frame, so a test begins at 0.02 s of game time. Frames last 0.02 s, and a wait ends on one of
 * them. Deactivating the owner ends its routines and invokes, while disabling it leaves both
 * running.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class Waiter : public Behaviour {
public:
    std::vector<std::pair<std::string, double>> marks;
    void Mark(const char* what) { marks.push_back({what, Time::timeAsDouble()}); }

    Routine Scaled(float s) {
        co_await WaitForSeconds{s};
        Mark("scaled");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        // Read from the unscaled clock, because game time stands still at a time scale of 0.
        marks.push_back({"realtime", Time::realtimeAsDouble()});
    }
    Routine Steps(int n) {
        for (int i = 0; i < n; ++i) co_await NextFixedStep{};
        Mark("steps");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            Mark("tick");
        }
    }
    Routine Child() {
        Mark("child.begin");
        co_await WaitForSeconds{0.1f};
        Mark("child.end");
    }
    Routine Parent() {
        Mark("parent.begin");
        co_await Child();
        Mark("parent.after");
    }
    // Counts frames into a counter that outlives the behaviour; released is set when its frame is freed.
    Routine Counting(int& ticks, bool& released) {
        // Lives in the coroutine's frame, so its destructor runs when that frame is destroyed,
        // even though the loop below never ends by itself.
        struct Release {
            bool& released;
            ~Release() { released = true; }
        } release{released};
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
    bool flag = false;
    Routine Until() {
        // The lambda captures this and not the value, so each poll reads the current flag.
        co_await WaitUntil{[this] { return flag; }};
        Mark("until");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public test::EngineTest {
protected:
    Waiter* MakeWaiter() {
        LoadScene([&](Scene&) { waiter = GameObject::Create("W")->AddComponent<Waiter>(); });
        RunFrames(1);
        return waiter;
    }
    int Count(const char* what) const {
        int n = 0;
        for (auto& m : waiter->marks) n += m.first == what;
        return n;
    }
    Waiter* waiter = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWait) {
    // Since C++17 the part before the argument list is evaluated first, so MakeWaiter has set
    // waiter by the time waiter->Parent() uses it. Other tests here rely on the same order.
    MakeWaiter()->StartRoutine(waiter->Parent());
    ASSERT_EQ(waiter->marks.size(), 2u);
    EXPECT_EQ(waiter->marks[0].first, "parent.begin");
    EXPECT_EQ(waiter->marks[1].first, "child.begin");
}

TEST_F(RoutineTest, NestedRoutineFinishesBeforeItsParentGoesOn) {
    MakeWaiter()->StartRoutine(waiter->Parent());
    RunSeconds(0.2);
    ASSERT_EQ(waiter->marks.size(), 4u);
    EXPECT_EQ(waiter->marks[2].first, "child.end");
    EXPECT_EQ(waiter->marks[3].first, "parent.after");
    EXPECT_NEAR(waiter->marks[3].second, 0.12, 1e-6);  // started at 0.02, waited 0.1
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameAtOrPastItsTime) {
    MakeWaiter()->StartRoutine(waiter->Scaled(0.5f));
    RunSeconds(1.0);
    ASSERT_EQ(Count("scaled"), 1);
    // Started at 0.02, the wait of 0.5 is due at 0.52, which is also the time of a frame.
    EXPECT_NEAR(waiter->marks[0].second, 0.52, 1e-6);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsStepsAndInvokesButNotRealtimeWaits) {
    MakeWaiter();
    int invoked = 0;
    waiter->StartRoutine(waiter->Scaled(0.1f));
    waiter->StartRoutine(waiter->Realtime(0.1f));
    waiter->StartRoutine(waiter->Steps(1));
    waiter->Invoke([&] { ++invoked; }, 0.05f);
    const uint64_t steps = engine.stats().fixedSteps;
    // The clock stops before any of the waits has ended, so the scaled ones still have time to run
    // when the scale returns to 1.
    Time::SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_EQ(engine.stats().fixedSteps, steps);
    EXPECT_EQ(Count("realtime"), 1);
    EXPECT_EQ(Count("scaled"), 0);
    EXPECT_EQ(Count("steps"), 0);
    EXPECT_EQ(invoked, 0);
    Time::SetTimeScale(1.0f);
    // Long enough for the 0.1 s wait, the 0.05 s invoke and at least one fixed step.
    RunSeconds(0.2);
    EXPECT_EQ(Count("scaled"), 1);
    EXPECT_EQ(Count("steps"), 1);
    EXPECT_EQ(invoked, 1);
}

TEST_F(RoutineTest, DisablingKeepsRoutinesAndDeactivatingEndsThem) {
    MakeWaiter()->StartRoutine(waiter->Forever());
    RunFrames(2);
    EXPECT_EQ(Count("tick"), 2);
    waiter->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(Count("tick"), 4);
    waiter->gameObject().SetActive(false);
    // Switching the object back on doesn't revive the routine, so the count stays at 2 + 2 = 4.
    waiter->gameObject().SetActive(true);
    RunFrames(2);
    EXPECT_EQ(Count("tick"), 4);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
    MakeWaiter();
    RoutineHandle a = waiter->StartRoutine(waiter->Forever());
    waiter->StartRoutine(waiter->Scaled(0.1f));
    waiter->StopRoutine(a);
    RunSeconds(0.2);
    // The routine reached its first wait inside StartRoutine and was stopped there, before its
    // first mark.
    EXPECT_EQ(Count("tick"), 0);
    EXPECT_EQ(Count("scaled"), 1);
}

TEST_F(RoutineTest, StopAllRoutinesStopsNestedOnesToo) {
    MakeWaiter()->StartRoutine(waiter->Parent());
    // At this point the parent is waiting for the child, and the child for its 0.1 s. Neither may
    // resume in the 0.3 s that follow.
    waiter->StopAllRoutines();
    RunSeconds(0.3);
    EXPECT_EQ(Count("child.end"), 0);
    EXPECT_EQ(Count("parent.after"), 0);
}

TEST_F(RoutineTest, WaitUntilPollsEveryFrame) {
    MakeWaiter()->StartRoutine(waiter->Until());
    RunFrames(3);
    EXPECT_EQ(Count("until"), 0);
    // Set between frames; the poll in the next frame sees it.
    waiter->flag = true;
    RunFrames(1);
    EXPECT_EQ(Count("until"), 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    int ticks = 0;
    bool released = false;
    MakeWaiter()->StartRoutine(waiter->Counting(ticks, released));
    RunFrames(2);
    ASSERT_EQ(ticks, 2);
    Object::Destroy(&waiter->gameObject());
    EXPECT_TRUE(released);  // the routine's frame goes at the mark, not at the free
    RunFrames(3);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
    LogCapture log;
    MakeWaiter()->StartRoutine(waiter->Throws());
    // The routine throws when it resumes from its wait. The exception ends up in the log and
    // doesn't leave RunFrames.
    RunFrames(2);
    EXPECT_TRUE(log.contains("boom"));
}

TEST_F(RoutineTest, InvokeRepeatingFiresOnItsSchedule) {
    MakeWaiter();  // time is now 0.02
    std::vector<double> fired;
    const double start = Time::timeAsDouble();
    // The first call comes after 0.1 s and the rest 0.5 s apart: 0.1, 0.6 and 1.1. The next, at
    // 1.6, lies beyond the 1.2 s run.
    waiter->InvokeRepeating([&] { fired.push_back(Time::timeAsDouble() - start); }, 0.1f, 0.5f);
    RunSeconds(1.2);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_NEAR(fired[0], 0.1, 1e-6);
    EXPECT_NEAR(fired[1], 0.6, 1e-6);
    EXPECT_NEAR(fired[2], 1.1, 1e-6);
}

TEST_F(RoutineTest, CancelInvokeByMethodLeavesOthers) {
    struct Caller : Behaviour {
        int a = 0, b = 0;
        void A() { ++a; }
        void B() { ++b; }
    };
    Caller* c = nullptr;
    LoadScene([&](Scene&) { c = GameObject::Create("C")->AddComponent<Caller>(); });
    // A delay of 0 still waits for the next frame, and the period equals a frame, so each method
    // is called once a frame. A stops at 3, and B reaches 3 + 3 = 6.
    c->InvokeRepeating(&Caller::A, 0.0f, 0.02f);
    c->InvokeRepeating(&Caller::B, 0.0f, 0.02f);
    RunFrames(3);
    EXPECT_TRUE(c->IsInvoking(&Caller::A));
    c->CancelInvoke(&Caller::A);
    EXPECT_FALSE(c->IsInvoking(&Caller::A));
    RunFrames(3);
    EXPECT_EQ(c->a, 3);
    EXPECT_EQ(c->b, 6);
}

TEST_F(RoutineTest, InvokesEndWhenTheObjectIsDeactivatedButNotWhenDisabled) {
    MakeWaiter();
    int n = 0;
    waiter->InvokeRepeating([&] { ++n; }, 0.0f, 0.02f);
    waiter->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(n, 2);
    // Unlike disabling, this drops the schedule, and activating the object again doesn't bring it
    // back, so n stays at 2.
    waiter->gameObject().SetActive(false);
    waiter->gameObject().SetActive(true);
    RunFrames(2);
    EXPECT_EQ(n, 2);
}

}  // namespace

