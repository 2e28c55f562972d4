#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

using namespace eng;
using test::journal;

namespace {

class DestroyTest : public test::EngineTest {
protected:
    DestroyTest() { journal().clear(); }
};

TEST_F(DestroyTest, MarksAtOnceAndFreesAtTheEndOfTheFrame) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool sawAfterDestroy = false;
        std::string nameAfterDestroy;
        void Update() override {
            GameObject* v = victim.get();
            if (!v) return;
            Object::Destroy(v);
            sawAfterDestroy = static_cast<bool>(victim) || GameObject::Find("Victim") != nullptr;
            nameAfterDestroy = v->name();  // the memory lives until the end of the frame
        }
    };
    Killer* killer = nullptr;
    test::Recorder* rec = nullptr;
    LoadScene([&](Scene&) {
        killer = GameObject::Create("Killer")->AddComponent<Killer>();
        auto* victim = GameObject::Create("Victim");
        rec = test::AddRecorder(victim, "v");
        killer->victim = victim;
    });
    RunFrames(1);
    EXPECT_FALSE(killer->sawAfterDestroy);
    EXPECT_EQ(killer->nameAfterDestroy, "Victim");
    // Killer's Update runs before the victim's, so the victim never gets its Update.
    const std::vector<std::string> want = {"v.Awake", "v.OnEnable", "v.Start", "v.FixedUpdate", "v.OnDisable",
                                           "v.OnDestroy"};
    EXPECT_EQ(journal(), want);
    EXPECT_EQ(engine.activeScene().rootCount(), 1);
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
    EXPECT_FALSE(child);
    RunFrames(1);
    const std::vector<std::string> want = {"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"};
    EXPECT_EQ(journal(), want);
}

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
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->transform().Find("Hidden"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<test::Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<test::Recorder>(true), nullptr);
}

}  // namespace
