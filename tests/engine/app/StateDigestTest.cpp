/*
 * Builds the same small scene again and again and checks that StateDigest gives equal values for
 * equal scenes and another value after one change. Digest() starts a new StateDigest each time, so
 * no result depends on an earlier call. The scene is loaded afresh before each change, so changes
 * never add up.
 */
#include <gtest/gtest.h>

#include "engine/app/StateDigest.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class StateDigestTest : public test::EngineTest {
protected:
    // Two crates, one on a pallet.
    static void Build(Scene&) {
        GameObject* pallet = GameObject::Create("Pallet");
        GameObject* crate = GameObject::Create("Crate");
        crate->transform().SetParent(&pallet->transform());
        crate->transform().SetLocalPosition({0, 1, 0});
        GameObject::Create("Crate")->transform().SetPosition({4, 0, 0});
    }
    uint64_t Digest() {
        StateDigest d;
        d.Add(engine.activeScene());
        return d.value();
    }
};

TEST_F(StateDigestTest, TheSameWorldGivesTheSameDigestAndAnyChangeToAnObjectAnother) {
    LoadScene(Build);
    const uint64_t built = Digest();
    // The second load makes new objects, so this would fail if the digest took in addresses or
    // running ids.
    LoadScene(Build);
    EXPECT_EQ(Digest(), built) << "built again alike";

    struct Case {
        const char* change;
        void (*apply)(Transform& crate);
    };
    // The first case is about the smallest move there is: 1.0000001f rounds to the next float
    // above 1.
    const Case cases[] = {
        {"moved a hair", [](Transform& t) { t.SetLocalPosition({0, 1.0000001f, 0}); }},
        {"turned", [](Transform& t) { t.SetLocalEulerAngles({0, 1, 0}); }},
        {"scaled", [](Transform& t) { t.SetLocalScale({1, 2, 1}); }},
        {"renamed", [](Transform& t) { t.gameObject().SetName("Barrel"); }},
        {"switched off", [](Transform& t) { t.gameObject().SetActive(false); }},
        {"taken off the pallet", [](Transform& t) { t.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        LoadScene(Build);
        // Root 0 is the pallet, created first, and its only child is the crate that the case
        // changes. The loose crate is a root of its own.
        c.apply(*engine.activeScene().GetRootGameObjects()[0]->transform().GetChild(0));
        EXPECT_NE(Digest(), built) << c.change;
    }
}

}  // namespace
