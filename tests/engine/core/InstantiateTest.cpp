/*
 * Checks what a copy made by Instantiate takes over from its original. Plain data is duplicated,
 * references into the copied hierarchy are redirected to the copy, even inside a vector or a
 * callback, and references to outside objects keep their target. Templates registered with
 * Resources live in a scene of their own, where they get no hooks and stay out of finds, while
 * their copies wake in the active scene. The journal shows which hooks ran.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

using namespace eng;
using test::journal;

namespace {

// Holds one field for each kind of content that a copy has to treat correctly, from a plain number
// to a closure.
struct Part : Behaviour {
    int health = 100;
    std::vector<int> dents;
    Ref<Transform> wheel;              // inside the copied hierarchy
    Ref<GameObject> outside;           // outside of it
    std::vector<Ref<Part>> neighbours;
    std::function<int()> probe;        // a listener that captures a Ref
    bool awake = false;
    void Awake() override { awake = true; }
};

class InstantiateTest : public test::EngineTest {
protected:
    InstantiateTest() { journal().clear(); }
};

TEST_F(InstantiateTest, CopiesDataAndRemapsInternalReferences) {
    GameObject* truck = nullptr;
    GameObject* world = nullptr;
    LoadScene([&](Scene&) {
        world = GameObject::Create("World");
        truck = GameObject::Create("Truck");
        auto* body = GameObject::Create("Body", &truck->transform());
        auto* wheel = GameObject::Create("Wheel", &body->transform());
        wheel->transform().SetLocalPosition({1, 0, 2});
        auto* a = truck->AddComponent<Part>();
        auto* b = wheel->AddComponent<Part>();
        a->health = 42;
        a->dents = {1, 2, 3};
        a->wheel = &wheel->transform();
        a->outside = world;
        // One entry points at another object of the hierarchy and one at the component itself;
        // both must be redirected inside the vector.
        a->neighbours = {Ref<Part>(b), Ref<Part>(a)};
        // The closure holds its own Ref by value, so copying the std::function alone would leave
        // it pointing at the original wheel.
        Ref<Part> captured = b;
        a->probe = [captured] { return captured ? captured->health : -1; };
        b->health = 7;
    });
    GameObject* copy = Instantiate(*truck);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Truck(Clone)");
    auto* a = copy->GetComponent<Part>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->awake) << "Awake runs before Instantiate returns";
    EXPECT_EQ(a->health, 42);
    EXPECT_EQ(a->dents, (std::vector<int>{1, 2, 3}));
    Transform* copiedWheel = copy->transform().Find("Body/Wheel");
    ASSERT_NE(copiedWheel, nullptr);
    EXPECT_EQ(a->wheel.get(), copiedWheel);
    EXPECT_EQ(a->outside.get(), world);
    ASSERT_EQ(a->neighbours.size(), 2u);
    EXPECT_EQ(a->neighbours[0].get(), copiedWheel->gameObject().GetComponent<Part>());
    EXPECT_EQ(a->neighbours[1].get(), a);
    // Now the copied wheel holds 9 and the original 7, so the probe's result tells which of the
    // two a listener reads.
    copiedWheel->gameObject().GetComponent<Part>()->health = 9;
    EXPECT_EQ(a->probe(), 9) << "the listener's Ref points at the copy";
    EXPECT_EQ(truck->GetComponent<Part>()->probe(), 7) << "the original still points at its own part";
    EXPECT_EQ(copiedWheel->localPosition(), (Vector3{1, 0, 2}));
}

TEST_F(InstantiateTest, PlacesTheCopyAtAPoseUnderAParent) {
    GameObject* original = nullptr;
    GameObject* holder = nullptr;
    LoadScene([&](Scene&) {
        original = GameObject::Create("O");
        holder = GameObject::Create("Holder");
        holder->transform().SetPosition({10, 0, 0});
    });
    // The pose is given in world space. With the holder at x = 10, a world x of 1 becomes a local
    // x of 1 - 10 = -9.
    GameObject* copy = Instantiate(*original, Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0), &holder->transform());
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_TRUE(Vector3::Approximately(copy->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Vector3::Approximately(copy->transform().localPosition(), {-9, 2, 3}));
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(InstantiateTest, TemplatesGetNoHooksAndCopiesKeepTheirActiveFlags) {
    Resources::RegisterTemplate("Test/Truck", [] {
        auto* t = GameObject::Create("Truck");
        test::AddRecorder(t, "tpl");
        auto* lights = GameObject::Create("Lights", &t->transform());
        test::AddRecorder(lights, "lights");
        lights->SetActive(false);
        return t;
    });
    // The scene is empty, so whatever the journal or a find turns up comes from the template or
    // its copy.
    LoadScene([](Scene&) {});
    GameObject* tpl = Resources::Load("Test/Truck");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(Resources::Load("Test/Truck"), tpl) << "built once";
    RunFrames(2);
    EXPECT_TRUE(journal().empty()) << "a template never gets hooks";
    EXPECT_EQ(GameObject::Find("Truck"), nullptr) << "nor shows in finds";

    GameObject* copy = Instantiate(*tpl);
    // The label was already copied when Awake ran, hence tpl and not the default R. Lights keeps
    // its inactive flag and adds no entry.
    EXPECT_EQ(journal(), (std::vector<std::string>{"tpl.Awake", "tpl.OnEnable"}));
    EXPECT_FALSE(copy->transform().Find("Lights")->gameObject().activeSelf());
    RunFrames(1);
    // Entries 0 and 1 are the two from waking, so Start must come next.
    EXPECT_EQ(journal()[2], "tpl.Start");
}

// No builder is registered under this path. Load returns null, and the log names the path.
TEST_F(InstantiateTest, MissingTemplateIsLoggedAndGivesNull) {
    LogCapture log;
    LoadScene([](Scene&) {});
    EXPECT_EQ(Resources::Load("PlayerVehicles/Nope"), nullptr);
    EXPECT_TRUE(log.contains("PlayerVehicles/Nope"));
}

TEST_F(InstantiateTest, ComponentFormReturnsTheCopysComponent) {
    Part* part = nullptr;
    LoadScene([&](Scene&) {
        auto* go = GameObject::Create("G");
        // A Recorder sits ahead of the Part, so returning the copy's first added component would
        // be wrong.
        go->AddComponent<test::Recorder>();
        part = go->AddComponent<Part>();
        part->health = 5;
    });
    Part* copy = Instantiate(*part);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, part);
    EXPECT_EQ(copy->health, 5);
}

}  // namespace

namespace {

// The builder runs while the test scene is still under construction. Its Create must land in the
// template scene, and the Create that follows must go to the scene being built again.
TEST_F(InstantiateTest, TemplatesLoadedWhileASceneBuildsStayOutOfIt) {
    Resources::RegisterTemplate("Test/Crate", [] { return GameObject::Create("Crate"); });
    LoadScene([](Scene&) {
        GameObject* crate = Resources::Load("Test/Crate");
        Instantiate(*crate);
        GameObject::Create("After");
    });
    EXPECT_EQ(engine.activeScene().rootCount(), 2);  // the copy and "After", not the template
    EXPECT_NE(GameObject::Find("After"), nullptr);
    EXPECT_NE(GameObject::Find("Crate(Clone)"), nullptr);
    EXPECT_EQ(engine.templateScene().rootCount(), 1);
}

}  // namespace
