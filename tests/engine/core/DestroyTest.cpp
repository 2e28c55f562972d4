/*
 * Checks when a destroyed object disappears, when its last hooks run and when its memory goes. The
 * tests build a small scene with LoadScene, step it with RunFrames and compare the shared journal,
 * or counters raised by destructors, with the expected result. Destruction has two stages:
 * Object::Destroy marks the object at once, so Refs turn false and OnDisable and OnDestroy run
 * inside the call, while the memory stays until the end of the frame. Reads through raw pointers
 * after a destroy rely on that gap.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

using namespace eng;
using test::journal;

namespace {

class DestroyTest : public test::EngineTest {
protected:
    // The journal is a static that outlives each test, so entries left by an earlier test have to
    // go first.
    DestroyTest() { journal().clear(); }
};

// Counts its own destruction, so a test can see when the memory is really released.
struct Counted : Component {
    // Null means that this destruction isn't counted. Otherwise the int must still exist when the
    // component is freed, because the destructor writes to it.
    int* freed = nullptr;
    ~Counted() override {
        if (freed) ++*freed;
    }
};

TEST_F(DestroyTest, MarksAtOnceAndFreesAtTheEndOfTheFrame) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        int* freed = nullptr;
        bool sawAfterDestroy = false;
        std::string nameAfterDestroy;
        // -1 stands for a reading that was never taken, so the check for 0 fails if Update didn't
        // get that far.
        int freedAtMark = -1;
        void Update() override {
            GameObject* v = victim.get();
            if (!v) return;
            Object::Destroy(v);
            sawAfterDestroy = static_cast<bool>(victim) || GameObject::Find("Victim") != nullptr;
            nameAfterDestroy = v->name();  // the memory lives until the end of the frame
            freedAtMark = *freed;
        }
    };
    // LateUpdate runs after Killer's Update in the same frame, so a count of 0 here shows that the
    // memory outlives the remaining updates too.
    struct Watcher : Behaviour {
        int* freed = nullptr;
        int freedInLateUpdate = -1;
        void LateUpdate() override { freedInLateUpdate = *freed; }
    };
    int freed = 0;
    Killer* killer = nullptr;
    Watcher* watcher = nullptr;
    LoadScene([&](Scene&) {
        killer = GameObject::Create("Killer")->AddComponent<Killer>();
        killer->freed = &freed;
        auto* victim = GameObject::Create("Victim");
        test::AddRecorder(victim, "v");
        victim->AddComponent<Counted>()->freed = &freed;
        GameObject::Create("Wheel", &victim->transform())->AddComponent<Counted>()->freed = &freed;
        killer->victim = victim;
        watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
        watcher->freed = &freed;
    });
    RunFrames(1);
    EXPECT_FALSE(killer->sawAfterDestroy);
    EXPECT_EQ(killer->nameAfterDestroy, "Victim");
    EXPECT_EQ(killer->freedAtMark, 0);
    EXPECT_EQ(watcher->freedInLateUpdate, 0);
    EXPECT_EQ(freed, 2);  // the victim and its child, at the end of that frame
    // Killer's Update runs before the victim's, so the victim never gets its Update.
    const std::vector<std::string> want = {"v.Awake", "v.OnEnable", "v.Start", "v.FixedUpdate", "v.OnDisable",
                                           "v.OnDestroy"};
    EXPECT_EQ(journal(), want);
    // Killer and Watcher are left of the three roots. Wheel was a child of the victim and didn't
    // count as one.
    EXPECT_EQ(engine.activeScene().rootCount(), 2);
}

TEST_F(DestroyTest, DestroyHooksStillSeeTheParentWhileFindsNoLongerSeeTheObject) {
    // Takes the same snapshot in both hooks, so the view from OnDisable and the view from
    // OnDestroy face the same checks.
    struct Tail : Behaviour {
        struct Seen {
            std::string parent;
            Vector3 position;
            int parentChildren = -1;
            // Starts at the value the test rejects, as parentChildren and reachesBody do, so a
            // hook that never ran can't pass.
            bool found = true;
            bool reachesBody = false;
        };
        Seen onDisable, onDestroy;
        void Look(Seen& seen) {
            Transform* p = transform().parent();
            seen.parent = p ? p->gameObject().name() : "";
            seen.position = transform().position();
            seen.parentChildren = p ? p->childCount() : -1;
            // Tries the bare name and the path through the parent, since either could still lead
            // to the object.
            seen.found = GameObject::Find("Tail") != nullptr || GameObject::Find("Body/Tail") != nullptr;
            // Body carries the scene's one Counted, so a hit proves that the search upwards still
            // reaches the parent.
            seen.reachesBody = GetComponentInParent<Counted>() != nullptr;
        }
        void OnDisable() override { Look(onDisable); }
        void OnDestroy() override { Look(onDestroy); }
    };
    GameObject* body = nullptr;
    Tail* tail = nullptr;
    LoadScene([&](Scene&) {
        body = GameObject::Create("Body");
        body->transform().SetPosition({10.0f, 0.0f, 0.0f});
        body->AddComponent<Counted>();
        auto* t = GameObject::Create("Tail", &body->transform());
        t->transform().SetLocalPosition({0.0f, 0.0f, -2.0f});
        tail = t->AddComponent<Tail>();
    });
    RunFrames(1);
    Object::Destroy(&tail->gameObject());
    // Both hooks ran inside Destroy, so the snapshots are ready without another frame. The world
    // position is Body's x of 10 plus the tail's local z of -2, giving (10, 0, -2).
    for (const Tail::Seen* seen : {&tail->onDisable, &tail->onDestroy}) {
        EXPECT_EQ(seen->parent, "Body");
        EXPECT_EQ(seen->position, Vector3(10.0f, 0.0f, -2.0f));
        EXPECT_TRUE(seen->reachesBody);
        EXPECT_EQ(seen->parentChildren, 0);  // it left its parent's children at the mark
        EXPECT_FALSE(seen->found);
    }
    // After its hooks it lets go of the parent but keeps its world pose to the end of the frame.
    EXPECT_EQ(tail->transform().parent(), nullptr);
    EXPECT_EQ(tail->transform().position(), Vector3(10.0f, 0.0f, -2.0f));
    RunFrames(1);
    EXPECT_EQ(body->transform().childCount(), 0);
}

TEST_F(DestroyTest, ObjectsMadeUnderADestroyedParentStayInTheSceneAtItsRoot) {
    // Attaches two objects to its own transform while that object is being destroyed, one newly
    // created and one copied.
    struct Smoker : Behaviour {
        GameObject* smokeTemplate = nullptr;
        void OnDestroy() override {
            test::AddRecorder(GameObject::Create("Smoke", &transform()), "smoke");
            Instantiate(*smokeTemplate, &transform());
        }
    };
    GameObject* truck = nullptr;
    LoadScene([&](Scene&) {
        truck = GameObject::Create("Truck");
        auto* puff = GameObject::Create("Puff");
        test::AddRecorder(puff, "puff");
        puff->SetActive(false);  // a stand-in template, kept asleep
        truck->AddComponent<Smoker>()->smokeTemplate = puff;
    });
    RunFrames(1);
    // Capture begins just before the destroy, so the count of 2 covers one warning for Create and
    // one for Instantiate.
    LogCapture log;
    Object::Destroy(truck);
    EXPECT_EQ(log.countOf(LogLevel::Warning), 2);
    EXPECT_TRUE(log.contains("'Truck': it was destroyed"));
    journal().clear();
    RunFrames(2);  // the truck is freed; the smoke must not go with it
    GameObject* smoke = GameObject::Find("Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->transform().parent(), nullptr);
    // OnDestroy made the copy after the smoke, so it is the last root.
    GameObject* puff = engine.activeScene().GetRootGameObjects().back();
    EXPECT_EQ(puff->name(), "Puff(Clone)");
    // The copy took over the template's inactive flag and gets no hooks until it is switched on.
    puff->SetActive(true);
    RunFrames(1);
    // The smoke was active in all three frames since the destroy, 2 + 1, but the copy only in the
    // last one.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "smoke.Update"), 3);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "puff.Update"), 1);
}

TEST_F(DestroyTest, AComponentAddedByADestroyHookGoesWithItsObject) {
    struct LastWords : Behaviour {
        int* freed = nullptr;
        Ref<test::Recorder> added;
        void OnDestroy() override {
            gameObject().AddComponent<Counted>()->freed = freed;
            added = test::AddRecorder(&gameObject(), "late");
        }
    };
    int freed = 0;
    LastWords* words = nullptr;
    LoadScene([&](Scene&) {
        words = GameObject::Create("Speaker")->AddComponent<LastWords>();
        words->freed = &freed;
    });
    RunFrames(1);
    journal().clear();
    Object::Destroy(&words->gameObject());
    // The recorder joined an object that was already marked, so its Ref is false at once. It gets
    // no Awake either, which would have shown up in the journal as R.Awake.
    EXPECT_FALSE(words->added);
    RunFrames(2);
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(journal().empty());
}

TEST_F(DestroyTest, DestroyingTwiceDoesNothingAndChildrenGoWithTheParent) {
    GameObject* parent = nullptr;
    Ref<GameObject> child;
    LoadScene([&](Scene&) {
        parent = GameObject::Create("P");
        test::AddRecorder(parent, "p");
        auto* c = GameObject::Create("C", &parent->transform());
        test::AddRecorder(c, "c");
        child = c;
    });
    journal().clear();
    Object::Destroy(parent);
    Object::Destroy(parent);
    // Destroy was called on the parent alone. The child's Ref turns false because the mark covers
    // the subtree.
    EXPECT_FALSE(child);
    RunFrames(1);
    // Each hook appears once in spite of the two calls, and the parent gets both of its hooks
    // before the child gets its first.
    const std::vector<std::string> want = {"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"};
    EXPECT_EQ(journal(), want);
}

// The destroy happens in the middle of waking. Awake has run, so OnDestroy still follows, but the
// object is gone before its turn for OnEnable or Start comes.
TEST_F(DestroyTest, ObjectDestroyedInAwakeGetsNoStartAndNoOnEnable) {
    struct SelfDestruct : Behaviour {
        void Awake() override {
            journal().push_back("Awake");
            Object::Destroy(&gameObject());
        }
        void OnEnable() override { journal().push_back("OnEnable"); }
        void Start() override { journal().push_back("Start"); }
        void OnDestroy() override { journal().push_back("OnDestroy"); }
    };
    LoadScene([](Scene&) { GameObject::Create("S")->AddComponent<SelfDestruct>(); });
    RunFrames(2);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Awake", "OnDestroy"}));
}

TEST_F(DestroyTest, DelayedDestroyHappensAfterThatMuchGameTime) {
    Ref<GameObject> target;
    LoadScene([&](Scene&) { target = GameObject::Create("T"); });
    Object::Destroy(target.get(), 0.5f);
    // Frames last 0.02 s, so 24 of them reach 0.48 s, short of the 0.5 s delay. Two more reach
    // 0.52 s and pass it.
    RunSeconds(0.48);
    EXPECT_TRUE(target);
    RunSeconds(0.04);
    EXPECT_FALSE(target);
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObject) {
    test::Recorder* rec = nullptr;
    GameObject* go = nullptr;
    LoadScene([&](Scene&) {
        go = GameObject::Create("G");
        rec = test::AddRecorder(go, "r");
    });
    Ref<test::Recorder> ref = rec;
    Object::Destroy(rec);
    EXPECT_FALSE(ref);
    // The lookup skips the marked component even though no frame has run yet to free it.
    EXPECT_EQ(go->GetComponent<test::Recorder>(), nullptr);
    RunFrames(1);
    EXPECT_NE(GameObject::Find("G"), nullptr);
}

TEST_F(DestroyTest, FindsSeeActiveObjectsOnlyAndSubtreeSearchesCanSeeInactiveOnes) {
    LoadScene([](Scene&) {
        auto* root = GameObject::Create("Root");
        auto* hidden = GameObject::Create("Hidden", &root->transform());
        hidden->SetTag("Player");
        test::AddRecorder(hidden, "h");
        hidden->SetActive(false);
    });
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    // Finds skip inactive objects, so the hidden child has to be reached from its active root.
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->transform().Find("Hidden"), nullptr);
    // Without an argument the search passes over inactive objects; true includes them.
    EXPECT_EQ(root->GetComponentInChildren<test::Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<test::Recorder>(true), nullptr);
}

}  // namespace
