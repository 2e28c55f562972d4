/*
 * Checks the transform hierarchy: how position, rotation and scale combine through parents, what a
 * change of parent keeps, sibling order and lookup by path, inherited activity, and the order of
 * component searches. Each test starts from an empty scene, builds a small tree and reads values
 * back. No frames are run, so a change to a parent has to show in its children at once.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class TransformTest : public test::EngineTest {};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    LoadScene([](Scene&) {});
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", &a->transform());
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    a->transform().SetLocalScale({2, 2, 2});
    b->transform().SetLocalPosition({0, 0, 1});
    // +Z of A points along world +X after a 90 degree yaw, scaled by 2.
    EXPECT_TRUE(Vector3::Approximately(b->transform().position(), {12, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(b->transform().forward(), {1, 0, 0}, 1e-4f));
    // The inverse undoes the steps in turn: 12 - 10 leaves 2 along X, turned back onto Z and
    // halved to 1.
    EXPECT_TRUE(Vector3::Approximately(a->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}, 1e-4f));
    // Moving the parent moves the cached child.
    a->transform().SetPosition({0, 5, 0});
    // A keeps its rotation and scale, so the child's offset is still (2, 0, 0), now added to (0,
    // 5, 0).
    EXPECT_TRUE(Vector3::Approximately(b->transform().position(), {2, 5, 0}, 1e-4f));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    LoadScene([](Scene&) {});
    auto* p = GameObject::Create("P");
    p->transform().SetPosition({5, 0, 0});
    auto* c = GameObject::Create("C");
    c->transform().SetPosition({1, 1, 1});
    // By default the world pose is kept and the local position is worked out anew: 1 - 5 = -4
    // along X.
    c->transform().SetParent(&p->transform());
    EXPECT_TRUE(Vector3::Approximately(c->transform().position(), {1, 1, 1}, 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(c->transform().localPosition(), {-4, 1, 1}, 1e-5f));
    // Passing false keeps the local values instead. With no parent, (-4, 1, 1) now counts as the
    // world position, so the object jumps.
    c->transform().SetParent(nullptr, false);
    EXPECT_TRUE(Vector3::Approximately(c->transform().position(), {-4, 1, 1}, 1e-5f));
    EXPECT_EQ(engine.activeScene().rootCount(), 2);
}

TEST_F(TransformTest, ChildrenKeepOrderAndFindFollowsPaths) {
    LoadScene([](Scene&) {});
    auto* root = GameObject::Create("Root");
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, &root->transform());
    GameObject::Create("deep", root->transform().Find("b"));
    EXPECT_EQ(root->transform().GetChild(1)->gameObject().name(), "b");
    EXPECT_EQ(root->transform().Find("b/deep")->gameObject().name(), "deep");
    EXPECT_EQ(root->transform().Find("deep"), nullptr) << "names are direct children unless a path is given";
    // Moving c to the front gives the order c, a, b, so a goes from index 0 to 1.
    root->transform().Find("c")->SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "c");
    EXPECT_EQ(root->transform().Find("a")->GetSiblingIndex(), 1);
    EXPECT_EQ(GameObject::Find("Root/b/deep"), &root->transform().Find("b/deep")->gameObject());
}

TEST_F(TransformTest, ReparentingIntoAnInactiveParentDeactivates) {
    LoadScene([](Scene&) {});
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* c = GameObject::Create("C");
    // C's own flag stays on and only the parent makes it inactive, so taking it out again is
    // enough to bring it back.
    c->transform().SetParent(&off->transform());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    c->transform().SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(TransformTest, GetComponentsInChildrenIsDepthFirstSelfFirst) {
    struct Tag : Behaviour {
        int id = 0;
    };
    LoadScene([](Scene&) {});
    auto* root = GameObject::Create("R");
    root->AddComponent<Tag>()->id = 0;
    auto* a = GameObject::Create("A", &root->transform());
    a->AddComponent<Tag>()->id = 1;
    GameObject::Create("A1", &a->transform())->AddComponent<Tag>()->id = 2;
    GameObject::Create("B", &root->transform())->AddComponent<Tag>()->id = 3;
    std::vector<int> ids;
    for (Tag* t : root->GetComponentsInChildren<Tag>()) ids.push_back(t->id);
    // A's whole branch comes before B; a walk level by level would give 0, 1, 3, 2.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
    // The upward search starts at the object itself, so A1 finds its own 2 and not the 1 on its
    // parent.
    EXPECT_EQ(a->transform().Find("A1")->gameObject().GetComponentInParent<Tag>()->id, 2);
}

}  // namespace
