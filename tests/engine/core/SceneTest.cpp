/*
 * Exercises scene changes on a real engine stepped frame by frame: deferred and asynchronous
 * loads, objects that outlive their scene, searches by type, objects made during a teardown, text
 * resources, templates, and systems added in mid-frame. A typical test registers scene builders by
 * name, enters one at once with LoadSceneNow, asks SceneManager for another, and has to run a
 * frame before the change shows. Small behaviours record what happened in static members, because
 * the instances are often gone when the test looks. Those statics outlive a test, so they are
 * reset before they are relied on.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

#include <fstream>

using namespace eng;

namespace {

// A keeper that survives scene loads and destroys any second copy of itself.
struct Keeper : Behaviour {
    // Points at the copy that claimed the role first. That copy clears it in OnDestroy and the
    // SceneTest constructor clears it again, so a test does not start with a pointer into an
    // earlier engine.
    static inline Keeper* instance = nullptr;
    static inline int starts = 0;
    int updates = 0;
    void Awake() override {
        // A second copy marks its own object for destruction and returns before touching instance,
        // so the first keeper stays the registered one.
        if (instance && instance != this) {
            Object::Destroy(&gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void OnDestroy() override {
        // A duplicate is destroyed as well; without the comparison its hook would clear the
        // pointer to the surviving keeper.
        if (instance == this) instance = nullptr;
    }
};

struct Loader : Behaviour {
    std::string target;
    static inline bool seenSameFrame = false;  // read after the loader itself is gone
    void Update() override {
        if (target.empty()) return;
        // This only asks for the load, so the lines below still run in the old scene. Clearing
        // target keeps a later Update from asking again.
        SceneManager::LoadScene(target);
        target.clear();
        // Compares with the literal name, so the flag means something only for a loader living in
        // First.
        seenSameFrame = SceneManager::GetActiveScene().name() == "First";
    }
};

// Both scenes create a Keeper, so going from one to the other produces a duplicate, while only
// First has a Loader. Menu is a second name for Main Menu, and the build list gives First index 0
// and Main Menu index 1.
class SceneTest : public test::EngineTest {
protected:
    SceneTest() {
        Keeper::instance = nullptr;
        Keeper::starts = 0;
        SceneManager::Register("First", [](Scene&) {
            GameObject::Create("Keeper")->AddComponent<Keeper>();
            GameObject::Create("Loader")->AddComponent<Loader>();
        });
        SceneManager::Register("Main Menu", [](Scene&) {
            GameObject::Create("Keeper")->AddComponent<Keeper>();
            GameObject::Create("MenuThing");
        });
        SceneManager::AddAlias("Menu", "Main Menu");
        SceneManager::SetBuildList({"First", "Main Menu"});
    }
};

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndKeepersSurvive) {
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    RunFrames(1);
    Keeper* keeper = Keeper::instance;
    ASSERT_NE(keeper, nullptr);
    auto* loader = GameObject::Find("Loader")->GetComponent<Loader>();
    // Loader's Update turns this into a LoadScene call during the next frame, and the swap follows
    // at the end of that frame, so one RunFrames covers both.
    loader->target = "Menu";
    RunFrames(1);
    EXPECT_TRUE(SceneManager::GetActiveScene().NameIs("Menu"));
    EXPECT_TRUE(SceneManager::GetActiveScene().NameIs("Main Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(GameObject::Find("Loader"), nullptr);
    EXPECT_NE(GameObject::Find("MenuThing"), nullptr);
    // The menu's own keeper destroyed itself before its Start; the first one keeps running.
    EXPECT_EQ(Keeper::instance, keeper);
    // Taken after the swap, so the check covers just the three frames run in the new scene: a
    // keeper at 2 updates must then stand at 5.
    const int updates = keeper->updates;
    RunFrames(3);
    EXPECT_EQ(keeper->updates, updates + 3);
    EXPECT_EQ(Keeper::starts, 1);
    // A duplicate keeper still lying about would make this three.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);  // keeper + MenuThing
}

TEST_F(SceneTest, TheRequestingFrameStillSeesTheOldScene) {
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    auto* loader = GameObject::Find("Loader")->GetComponent<Loader>();
    loader->target = "Main Menu";
    // The flag is static and may still be true from an earlier test, so it is lowered before the
    // frame that should raise it.
    Loader::seenSameFrame = false;
    RunFrames(1);
    EXPECT_TRUE(Loader::seenSameFrame);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main Menu");
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingLoads) {
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    LogCapture log;
    // Neither request can be met: no scene is registered as Nowhere, and index 7 lies beyond a
    // build list of two. Together they log two errors and First stays active.
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_TRUE(log.contains("'Nowhere'"));
    EXPECT_EQ(log.countOf(LogLevel::Error), 2);
}

struct Marker : Behaviour {
    int id = 0;
};

// Builds: A(1) / [B(2, inactive) / C(3)], D(4); kept: K(5). Hierarchy order is 1 2 3 4, then 5.
void BuildMarkers() {
    auto mark = [](const char* name, int id, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<Marker>()->id = id;
        return go;
    };
    GameObject* a = mark("A", 1, nullptr);
    GameObject* b = mark("B", 2, &a->transform());
    mark("C", 3, &b->transform());
    // B is switched off after C is attached. C keeps its own flag but is inactive through its
    // parent, so a search for active objects leaves out both 2 and 3.
    b->SetActive(false);
    mark("D", 4, nullptr);
    // K starts as a root of the scene being built and then moves to the persistent scene, which a
    // search visits after the active one.
    GameObject* k = mark("K", 5, nullptr);
    SceneManager::DontDestroyOnLoad(k);
}

std::vector<int> FoundIds(bool includeInactive) {
    std::vector<Marker*> found;
    GameObject::FindObjectsOfType(found, includeInactive);
    std::vector<int> ids;
    for (Marker* m : found) ids.push_back(m->id);
    return ids;
}

TEST_F(SceneTest, FindObjectsOfTypeWalksTheActiveSceneThenTheKeptOnesInHierarchyOrder) {
    SceneManager::Register("Marked", [](Scene&) { BuildMarkers(); });
    ASSERT_TRUE(engine.LoadSceneNow("Marked"));
    EXPECT_EQ(FoundIds(false), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(FoundIds(true), (std::vector<int>{1, 2, 3, 4, 5}));
    // Starts with one null entry. The default search skips inactive objects and adds 1, 4 and 5,
    // so the size becomes 1 + 3 = 4.
    std::vector<Marker*> appended(1, nullptr);
    GameObject::FindObjectsOfType(appended);
    EXPECT_EQ(appended.size(), 4u);  // appends, keeps what was there
    EXPECT_EQ(GameObject::FindObjectOfType<Loader>(), nullptr);
}

TEST_F(SceneTest, FindObjectOfTypeGivesTheFirstAndSkipsWhatIsSwitchedOffOrGone) {
    SceneManager::Register("Marked", [](Scene&) { BuildMarkers(); });
    ASSERT_TRUE(engine.LoadSceneNow("Marked"));
    GameObject* a = GameObject::Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>()->id, 1);
    // Switching A off takes its whole branch with it, so the first active marker is 4. Asking for
    // inactive ones as well brings 1 back.
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>()->id, 4);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(true)->id, 1);
    Object::Destroy(GameObject::Find("D"));
    RunFrames(1);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>()->id, 5);  // only the kept one is left awake
    // This load drops the scene that held 1 to 3. First has no Marker of its own, so the 5 found
    // afterwards must be the kept one.
    SceneManager::LoadScene("First");
    RunFrames(1);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>()->id, 5);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // With activation held back, progress climbs to 0.9 and stops there. The last tenth belongs to
    // the switch, which happens in the frame run after the flag is raised.
    op->allowSceneActivation = false;
    float last = 0.0f;
    for (int i = 0; i < 10; ++i) {
        RunFrames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    op->allowSceneActivation = true;
    RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main Menu");
}

TEST_F(SceneTest, TextResourceGivesOneEntryPerLine) {
    test::TempDir dir;
    {
        // Binary mode writes the line endings exactly as given on every platform: a CRLF, a bare
        // LF and an empty line. The expected entries contain neither the carriage return nor the
        // empty line. The enclosing block closes the stream, and so flushes it, before the file is
        // read.
        std::ofstream out(dir.path() / "RacerNames.txt", std::ios::binary);
        out << "Dusty\r\nRusty\n\nMesa Max\n";
    }
    Resources::SetAssetDirectory(dir.path());
    EXPECT_EQ(Resources::LoadLines("RacerNames"), (std::vector<std::string>{"Dusty", "Rusty", "Mesa Max"}));
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("../RacerNames"));
    EXPECT_TRUE(log.contains("not found"));
    Resources::SetAssetDirectory(Resources::assetDirectory());
}

// Counts what happens to the objects a dying truck leaves behind.
struct Leftover : Behaviour {
    static inline int awakes = 0, updates = 0, freed = 0;
    void Awake() override { ++awakes; }
    void Update() override { ++updates; }
    // Counting in the destructor records the release itself, whether or not any hook ran on the
    // object before.
    ~Leftover() override { ++freed; }
};

// Leaves debris, a copied effect and a keepsake behind when it is destroyed.
struct Wreck : Behaviour {
    // These handles turn false once their object is gone, so the test can still ask about the
    // objects after the unload.
    static inline std::vector<Ref<GameObject>> left;
    // Runs while Arena is being unloaded, so all three objects are born into a scene that is
    // already going. Debris and the spark copy are left to its fate; the keepsake alone is moved
    // to the persistent scene.
    void OnDestroy() override {
        GameObject* debris = GameObject::Create("Debris");
        debris->AddComponent<Leftover>();
        left.push_back(debris);
        left.push_back(
            Instantiate(*Resources::Load("Effects/Spark"), transform().position(), Quaternion::identity()));
        GameObject* keepsake = GameObject::Create("Keepsake");
        test::AddRecorder(keepsake, "keepsake");
        DontDestroyOnLoad(keepsake);
    }
};

// Adds the Arena scene, whose truck runs Wreck's hook on unload, and the spark template that the
// hook copies. Counters, handles and journal are shared between tests, so they are emptied here.
class SceneUnloadTest : public SceneTest {
protected:
    SceneUnloadTest() {
        Leftover::awakes = Leftover::updates = Leftover::freed = 0;
        Wreck::left.clear();
        test::journal().clear();
        Resources::RegisterTemplate("Effects/Spark", [] {
            GameObject* spark = GameObject::Create("Spark");
            spark->AddComponent<Leftover>();
            return spark;
        });
        SceneManager::Register("Arena", [](Scene&) { GameObject::Create("Truck")->AddComponent<Wreck>(); });
    }
};

TEST_F(SceneUnloadTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    ASSERT_TRUE(engine.LoadSceneNow("Arena"));
    RunFrames(1);
    SceneManager::LoadScene("Main Menu");
    RunFrames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Main Menu");
    // Guards the loop below: over an empty list its checks would pass without testing anything.
    ASSERT_EQ(Wreck::left.size(), 2u);
    for (const Ref<GameObject>& left : Wreck::left) {
        EXPECT_FALSE(left);
        Object::Destroy(left.get());  // nothing left to destroy
    }
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
    EXPECT_EQ(GameObject::Find("Spark(Clone)"), nullptr);
    EXPECT_EQ(Leftover::awakes, 0);  // born into a dying scene, they never woke
    // One Leftover came from Debris and one from the spark copy. The template has a Leftover too,
    // which is not freed here and adds nothing.
    EXPECT_EQ(Leftover::freed, 2);   // and went with it
    RunFrames(3);
    EXPECT_EQ(Leftover::updates, 0);
    // A straggler that had slipped into Main Menu would be freed by this second change and push
    // the count past two.
    SceneManager::LoadScene("First");
    RunFrames(1);
    EXPECT_EQ(Leftover::freed, 2);
}

TEST_F(SceneUnloadTest, AnObjectMadeWhileASceneUnloadsAndKeptWakesInThePersistentScene) {
    ASSERT_TRUE(engine.LoadSceneNow("Arena"));
    RunFrames(1);
    SceneManager::LoadScene("Main Menu");
    // The first frame ends with the switch to Main Menu; the second gives the keepsake its single
    // Start, FixedUpdate, Update and LateUpdate.
    RunFrames(2);
    GameObject* keepsake = GameObject::Find("Keepsake");
    ASSERT_NE(keepsake, nullptr);
    EXPECT_EQ(keepsake->scene(), &engine.persistentScene());
    const std::vector<std::string> want = {"keepsake.Awake",  "keepsake.OnEnable",
                                           "keepsake.Start",  "keepsake.FixedUpdate",
                                           "keepsake.Update", "keepsake.LateUpdate"};
    EXPECT_EQ(test::journal(), want);
}

TEST_F(SceneTest, AnObjectKeptWhileItsSceneIsBuiltWakesWithTheScene) {
    test::journal().clear();
    LoadScene([](Scene&) {
        GameObject* keeper = GameObject::Create("Held");
        test::AddRecorder(keeper, "held");
        DontDestroyOnLoad(keeper);
        test::AddRecorder(GameObject::Create("Local"), "local");
    });
    // Held was moved out during the build, yet it wakes once and ahead of Local, which was made
    // after it. Each object gets OnEnable before the next one's Awake. The test runs no frame, so
    // no Start is listed.
    const std::vector<std::string> want = {"held.Awake", "held.OnEnable", "local.Awake", "local.OnEnable"};
    EXPECT_EQ(test::journal(), want);
}

// Without the fixture: its engine would be a second one beside this test's own.
TEST(EngineShutdown, ObjectsMadeByHooksAtShutdownAreFreed) {
    Leftover::awakes = Leftover::updates = Leftover::freed = 0;
    // Moves itself to the persistent scene, so its OnDestroy is run by the engine shutting down.
    struct Parting : Behaviour {
        void Awake() override { DontDestroyOnLoad(&gameObject()); }
        void OnDestroy() override {
            // Both objects appear in the middle of the teardown, Note as a root and Tag as a child
            // of the object being destroyed, so either kind has to be freed.
            GameObject::Create("Note")->AddComponent<Leftover>();
            GameObject::Create("Tag", &transform())->AddComponent<Leftover>();
        }
    };
    {
        // Declared before the engine and therefore destroyed after it, so messages from the
        // shutdown at the end of this block still reach the capture.
        LogCapture log;
        Engine engine;
        engine.LoadSceneNow("Shutdown",
                            [](Scene&) { GameObject::Create("Parting")->AddComponent<Parting>(); });
        engine.RunFrames(1);
    }
    EXPECT_EQ(Leftover::freed, 2);
    EXPECT_EQ(Leftover::awakes, 0);
}

}  // namespace

namespace {

// Two systems where the first, on its first frame, makes the second on first use (as the event
// system makes the input system); many more ahead of it force the list to grow.
struct LateSystem : EngineSystem {
    int begins = 0;
    void BeginFrame() override { ++begins; }
};
// Systems are looked up by type, so each N gives a separate system in the engine's list.
template <int N>
struct FillerSystem : EngineSystem {
    int order() const override { return -1; }
};
struct MakerSystem : EngineSystem {
    int order() const override { return -2; }
    // On the first frame this adds a system while the engine is still walking its list of them; on
    // later frames the call finds the one already made.
    void BeginFrame() override { Engine::current().GetSystem<LateSystem>(); }
};

}  // namespace

TEST(EngineSystems, ASystemMadeInsideAnotherOnesFramePhaseJoinsSafely) {
    Engine engine;
    engine.GetSystem<MakerSystem>();
    engine.GetSystem<FillerSystem<0>>();
    engine.GetSystem<FillerSystem<1>>();
    engine.GetSystem<FillerSystem<2>>();
    engine.RunFrames(3);
    // Three means the system also took part in the frame it was made in: one there and two in the
    // frames after it.
    EXPECT_EQ(engine.GetSystem<LateSystem>().begins, 3);
}

TEST_F(SceneTest, ABuiltTemplateKnowsItsNameAndOtherObjectsHaveNone) {
    Resources::RegisterTemplate("Effects/Dust", [] { return GameObject::Create("Dust"); });
    GameObject* dust = Resources::Load("Effects/Dust");
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(Resources::NameOf(*dust), "Effects/Dust");
    GameObject* copy = Instantiate(*dust, Vector3{}, Quaternion::identity());
    // The resource name belongs to the template itself. Neither a copy of it nor a new object that
    // happens to be called Dust inherits it.
    EXPECT_EQ(Resources::NameOf(*copy), "");
    EXPECT_EQ(Resources::NameOf(*GameObject::Create("Dust")), "");
}
