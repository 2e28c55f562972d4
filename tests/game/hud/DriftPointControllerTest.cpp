/*
 * Puts the drift scorer through timed slides, crashes and finishes, and checks its points,
 * multiplier, banking and status text. Most tests use a bare body: Drive sets the drifting flag
 * and a speed, Slide holds that speed in every physics step, and the scorer counts as game time
 * runs. BuildRace has to come first, since it sets the race manager instance and the status text.
 * The last test uses a real truck, whose own drive reports the drift. The expected totals come
 * from 500 points per second of drift, multiplied when the drift is banked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/Scenes.h"
#include "content/kit/ContentMaterials.h"
#include "content/scene/RaceWiring.h"
#include "content/surfaces/SceneSurfaces.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/hud/DriftPointController.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/rigs/GroundRig.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using game::DriftPointController;
using game::RaceManager;

// kMph turns metres per second into miles per hour, so dividing by it goes the other way. This is
// about 13.4 m/s; Drive takes its speed in m/s.
constexpr float kMps30Mph = 30.0f / DriftPointController::kMph;

// Holds the body's horizontal velocity where the test puts it, every physics step.
class Slide : public eng::Behaviour {
public:
    Vector3 velocity;
    void FixedUpdate() override {
        auto* body = GetComponent<eng::Rigidbody>();
        // Only x and z are forced. The vertical speed is kept, or a dropped body would not fall
        // and land as the wall test needs.
        Vector3 v = body->velocity();
        body->SetVelocity({velocity.x, v.y, velocity.z});
    }
};

// A race in the Racing state (its manager kept asleep: no spawn, no countdown), a race screen with
// only its drift status text, and a drive-less body whose `drifting` flag and speed the test sets.
class DriftPointControllerTest : public test::EngineTest {
protected:
    DriftPointControllerTest() { EXPECT_TRUE(eng::PreferenceStore::Open(dir.path())); }
    // The order matters: the empty scene replaces the race while the manager instance and the
    // store are still there. The instance is a static pointer and would otherwise be left pointing
    // at a destroyed manager.
    ~DriftPointControllerTest() override {
        LoadScene([](eng::Scene&) {});
        RaceManager::instance = nullptr;
        eng::PreferenceStore::Close();
    }

    // `more` runs inside the same load, after the manager and the race screen exist, so what it
    // adds can find both. Calling this again replaces the scene and sets race and status anew.
    void BuildRace(const std::function<void()>& more = nullptr) {
        LoadScene([&](eng::Scene&) {
            GameObject* holder = GameObject::Create("RaceManager");
            // Made inactive before the component is added, so the manager doesn't start itself up.
            // That is why its state and the instance pointer are set by hand.
            holder->SetActive(false);
            race = holder->AddComponent<RaceManager>();
            race->raceState = RaceManager::RaceState::Racing;
            RaceManager::instance = race;
            GameObject* canvas = eng::UIFactory::CreateCanvas("RaceHUD", 10);
            auto* ui = canvas->AddComponent<game::RaceUI>();
            ui->driftUI.driftStatus =
                eng::UIFactory::CreateText("DriftStatus", &canvas->transform(), "", 30, eng::Color::white());
            status = ui->driftUI.driftStatus.get();
            if (more) more();
        });
    }

    // Without gravity the body hangs at y = 1 with no ground under it, so Slide alone decides how
    // it moves and no stray contact can count as a crash.
    void BuildBody(Vector3 at = {0, 1, 0}, bool gravity = false) {
        BuildRace([&] {
            truck = GameObject::Create("Player");
            truck->SetTag("Player");
            truck->transform().SetPosition(at);
            auto* body = truck->AddComponent<eng::Rigidbody>();
            body->SetUseGravity(gravity);
            truck->AddComponent<eng::BoxCollider>()->SetSize({1.8f, 1.0f, 4.0f});
            stats = truck->AddComponent<game::Statistics>();
            stats->SetEnabled(false);  // the test says when it goes the wrong way or finishes
            slide = truck->AddComponent<Slide>();
            scorer = truck->AddComponent<DriftPointController>();
        });
        // Lets the new components start before a test changes their fields.
        RunFrames(1);
    }

    // `seconds` of game time sliding (or not) at `speed` m/s along x.
    void Drive(double seconds, bool drifting, float speed = kMps30Mph) {
        // The flag and the speed stay as set after this returns, so a plain RunSeconds afterwards
        // carries on with the same drift or the same straight.
        scorer->drifting = drifting;
        slide->velocity = {speed, 0, 0};
        RunSeconds(seconds);
    }
    // Calls the scorer's handler directly with a made-up collision that holds only a relative
    // velocity along x, so a test picks the exact impact speed without needing a wall.
    void Crash(float speed) {
        eng::Collision c;
        c.relativeVelocity = {-speed, 0, 0};
        scorer->OnCollisionEnter(c);
    }

    test::TempDir dir{"dustbowl-drift"};
    RaceManager* race = nullptr;
    eng::Text* status = nullptr;
    GameObject* truck = nullptr;
    game::Statistics* stats = nullptr;
    Slide* slide = nullptr;
    DriftPointController* scorer = nullptr;
};

// 4 s at 500 points a second is 2000, and a drift this short has a multiplier of 1.
TEST_F(DriftPointControllerTest, FourSecondsThenAStraightBanksTwoThousand) {
    BuildBody();
    Drive(4.0, true);
    EXPECT_NEAR(scorer->currentDriftPoints(), 2000.0f, 0.5f);
    EXPECT_EQ(scorer->totalDriftPoints(), 0.0f) << "not banked while the pause is short";
    // A pause of 3.1 s is long enough to bank the drift; the 1 s pause in the next test is not.
    Drive(3.1, false);
    EXPECT_EQ(scorer->totalDriftPoints(), 2000.0f);
    EXPECT_EQ(status->text(), "+ 2,000");
    EXPECT_EQ(status->color(), (eng::Color{0, 1, 0, 1}));
    EXPECT_EQ(scorer->currentDriftPoints(), 0.0f);
    EXPECT_NEAR(scorer->longestDrift(), 4.0f, 0.03f);
    // Banked once only: the straight goes on.
    Drive(4.0, false);
    EXPECT_EQ(scorer->totalDriftPoints(), 2000.0f);
}

// Total is seconds x 500 x multiplier. For 6 s, a 1 s pause and 5 s, the two parts count as one
// drift of 11 s: 5500 points x 3 = 16,500. The pause itself earns nothing. At 46 s it is 23,000 x
// 10 = 230,000.
TEST_F(DriftPointControllerTest, MultiplierGrowsWithTheDriftAndAShortPauseKeepsIt) {
    struct Case {
        const char* name;
        double first, pause, second;
        int multiplier;
        const char* message;
        float total;
    };
    for (const Case& c : {Case{"12 s", 12.0, 0.0, 0.0, 3, "+ 18,000", 18000.0f},
                          Case{"6 s, 1 s pause, 5 s", 6.0, 1.0, 5.0, 3, "+ 16,500", 16500.0f},
                          Case{"4.9 s", 4.9, 0.0, 0.0, 1, "+ 2,450", 2450.0f},
                          Case{"46 s", 46.0, 0.0, 0.0, 10, "+ 230,000", 230000.0f}}) {
        // A new scene for each case, so totals and multiplier start from nothing.
        BuildBody();
        Drive(c.first, true);
        if (c.pause > 0) Drive(c.pause, false);
        if (c.second > 0) Drive(c.second, true);
        // Has to be read before the straight below, because banking sets the multiplier back to 1.
        EXPECT_EQ(scorer->driftMultiplier(), static_cast<float>(c.multiplier)) << c.name;
        Drive(3.1, false);
        EXPECT_EQ(status->text(), c.message) << c.name;
        EXPECT_EQ(scorer->totalDriftPoints(), c.total) << c.name;
        EXPECT_EQ(scorer->driftMultiplier(), 1.0f) << c.name;
    }
}

TEST_F(DriftPointControllerTest, NothingScoresTooSlowTheWrongWayOrOutsideTheRace) {
    BuildBody();
    // The drifting flag is set and only the speed is too low, so this shows the speed limit on its
    // own.
    Drive(4.0, true, 8.0f / DriftPointController::kMph);
    EXPECT_EQ(scorer->currentDriftPoints(), 0.0f) << "8 mph";

    Drive(2.0, true);
    // About 1000 points, from the 2 s at 30 mph; the slow 4 s before them added nothing.
    const float before = scorer->currentDriftPoints();
    ASSERT_GT(before, 0.0f);
    stats->goingWrongway = true;
    Drive(1.0, true);
    EXPECT_EQ(scorer->currentDriftPoints(), before) << "the wrong way scores nothing";
    Drive(2.2, true);  // ... and its time counts towards banking
    // The wrong-way time adds up to 1.0 + 2.2 = 3.2 s, enough to bank although the flag says
    // drifting throughout. Banking drops the fraction, hence the floor; the drift is short, so the
    // multiplier is 1.
    EXPECT_EQ(scorer->totalDriftPoints(), std::floor(before));
    stats->goingWrongway = false;

    // Speed, direction and flag would all score here, which leaves the race state as the only
    // reason for 0.
    race->raceState = RaceManager::RaceState::Complete;
    Drive(2.0, true);
    EXPECT_EQ(scorer->currentDriftPoints(), 0.0f) << "not racing";
}

// A crash takes away the open drift only if it is hard enough (6 m/s does, 4.9 doesn't), a drift
// is under way, and no other crash counted within the last second.
TEST_F(DriftPointControllerTest, CrashDuringADriftLosesItOncePerSecond) {
    BuildBody();
    Crash(6.0f);
    EXPECT_EQ(status->text(), "") << "no drift under way";
    // Waits out the one-second gap, so the earlier crash can't hide the next one.
    RunSeconds(1.1);
    Drive(2.0, true);
    Crash(4.9f);
    EXPECT_GT(scorer->currentDriftPoints(), 0.0f) << "a soft knock";
    // The body is still drifting during this wait, since the flag stays as Drive left it.
    RunSeconds(1.1);
    Drive(0.1, true);
    Crash(6.0f);
    EXPECT_EQ(status->text(), "Drift Failed!");
    EXPECT_EQ(status->color(), (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(scorer->currentDriftPoints(), 0.0f);
    EXPECT_EQ(scorer->driftMultiplier(), 1.0f);
    Drive(0.5, true);
    // About 250 points, from the half second since the failed drift.
    const float points = scorer->currentDriftPoints();
    Crash(8.0f);  // within the second: ignored
    EXPECT_EQ(scorer->currentDriftPoints(), points);
    Drive(3.1, false);
    // No part of the roughly 3.2 s drift before the crash may turn up in the total.
    EXPECT_EQ(scorer->totalDriftPoints(), std::floor(points)) << "only the drift after the crash";
}

// Finishing banks at once, without waiting for a pause. 1.4 s gives 700 points with a multiplier
// of 1.
TEST_F(DriftPointControllerTest, TheFinishBanksTheOpenDriftOnceAndScoringStops) {
    BuildBody();
    Drive(1.4, true);
    ASSERT_NEAR(scorer->currentDriftPoints(), 700.0f, 0.5f);
    // Set by hand, since BuildBody switched the Statistics component off.
    stats->finishedRace = true;
    Drive(2.0, true);
    EXPECT_NEAR(scorer->totalDriftPoints(), 700.0f, 1.0f);
    EXPECT_EQ(scorer->currentDriftPoints(), 0.0f) << "no points past the line";
    // Longer than the pause that banks a drift, so a second banking of the same points would show
    // here.
    Drive(4.0, false);
    EXPECT_NEAR(scorer->totalDriftPoints(), 700.0f, 1.0f);
}

// Fills in the score and calls BankDrift directly instead of driving for over a minute. The two
// drifts are worth 1000 x 5 = 5000 and 3000 x 10 = 30,000: the best is the larger product, the
// total is their sum of 35,000, and the longest time is the larger of 20 and 45.
TEST_F(DriftPointControllerTest, BestDriftIsPointsTimesMultiplier) {
    BuildBody();
    scorer->score.currentDriftPoints = 1000;
    scorer->score.driftMultiplier = 5;
    scorer->currentDriftTime = 20;
    scorer->BankDrift();
    scorer->score.currentDriftPoints = 3000;
    scorer->score.driftMultiplier = 10;
    scorer->currentDriftTime = 45;
    scorer->BankDrift();
    EXPECT_EQ(scorer->bestDrift(), 30000.0f);
    EXPECT_EQ(scorer->longestDrift(), 45.0f);
    EXPECT_EQ(scorer->totalDriftPoints(), 35000.0f);
}

// Uses real contacts instead of Crash. Hitting the ground must not count as a crash however fast
// the fall, while hitting a wall sideways must.
TEST_F(DriftPointControllerTest, WallEndsTheDriftButALandingDoesNot) {
    BuildRace([&] {
        test::rigs::BuildFlatGround(400.0f, 400.0f);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition({40.0f, 2.0f, 0.0f});
        wall->AddComponent<eng::BoxCollider>()->SetSize({1.0f, 4.0f, 20.0f});
    });
    // Dropped from 4 m while sliding: it lands at about 8 m/s, wheels first.
    GameObject* t = GameObject::Create("Player");
    t->transform().SetPosition({-60.0f, 4.5f, 0.0f});
    t->AddComponent<eng::Rigidbody>();
    t->AddComponent<eng::BoxCollider>()->SetSize({1.8f, 1.0f, 4.0f});
    t->AddComponent<game::Statistics>()->SetEnabled(false);
    // Drive needs only slide and scorer, so these are set here; truck and stats stay null in this
    // test.
    slide = t->AddComponent<Slide>();
    scorer = t->AddComponent<DriftPointController>();
    Drive(1.5, true, 6.0f);
    EXPECT_EQ(status->text(), "") << "landed";
    // 1.5 s is worth about 750 points, so more than 700 means the drift ran on through the
    // landing.
    EXPECT_GT(scorer->currentDriftPoints(), 700.0f);
    // On at 6 m/s into the wall at x = 40.
    Drive(16.0, true, 6.0f);
    // After 1.5 s the truck is near x = -51 and touches the wall with its centre near x = 38.6,
    // about 15 s later at 6 m/s. By then the drift is worth some 8000 points, so a value below 100
    // shows that they were lost.
    EXPECT_EQ(status->text(), "Drift Failed!");
    EXPECT_LT(scorer->currentDriftPoints(), 100.0f);
}

TEST_F(DriftPointControllerTest, BikesDoNotScore) {
    BuildRace([&] {
        GameObject* bike = GameObject::Create("Bike");
        bike->AddComponent<game::Motorbike_Controller>();
        scorer = bike->AddComponent<DriftPointController>();
    });
    // The scorer switches itself off by the first frame when it shares its object with a
    // Motorbike_Controller.
    RunFrames(1);
    EXPECT_FALSE(scorer->enabled());
}

TEST_F(DriftPointControllerTest, TheRaceScenePutsOneScorerOnThePlayersTruck) {
    BuildRace();
    // Cleared first, so finding it set afterwards shows that the Drift call did it.
    game::RaceLinks::addDriftPointController = nullptr;
    content::RaceWiring::Drift(*race);
    ASSERT_TRUE(game::RaceLinks::addDriftPointController);
    GameObject* t = GameObject::Create("Player");
    game::RaceLinks::addDriftPointController(*t);
    // Called twice on the same truck on purpose: the second call must not add another scorer.
    game::RaceLinks::addDriftPointController(*t);
    EXPECT_EQ(t->GetComponents<DriftPointController>().size(), 1u);
    // The component must also be found through the DriftPoints interface, not only by its own
    // class.
    EXPECT_NE(t->GetComponent<game::RaceLinks::DriftPoints>(), nullptr);
}

// A real truck thrown sideways: its drive reports the drift, and on the scrub that pays nothing.
TEST_F(DriftPointControllerTest, ADriftOnThePenaltySurfaceScoresNothing) {
    eng::Log::SetQuiet(true);
    content::RegisterScenes();
    struct Case {
        content::SurfaceLayer ground;
        bool scores;
    };
    for (const Case& c :
         {Case{content::SurfaceLayer::Grass, false}, Case{content::SurfaceLayer::Asphalt, true}}) {
        BuildRace([&] {
            // The surfaces are built before the ground asks for the material of one.
            content::SceneSurfaces::Build(nullptr);
            test::rigs::BuildFlatGround(400.0f, 400.0f, 0.0f, content::ContentMaterials::Surface(c.ground));
        });
        const GameObject* original = eng::Resources::Load("PlayerVehicles/Buggy0");
        GameObject* t = eng::Instantiate(*original, Vector3{0, 0.3f, 0}, eng::Quaternion::identity());
        t->SetTag("Player");
        auto* drive = t->GetComponent<game::CarDrive>();
        drive->externallyControlled = true;
        drive->canBeControlled = true;
        scorer = t->AddComponent<DriftPointController>();
        // The truck starts 0.3 m up and needs time to settle on its wheels before it is thrown.
        RunFrames(50);
        auto* body = t->GetComponent<eng::Rigidbody>();
        bool drifted = false, penalty = false;
        for (int f = 0; f < 40; ++f) {
            // Sideways 9 and forward 8 m/s make about 12 m/s, or 27 mph, well above the 8 mph that
            // scores nothing. It is set again before every frame, because the tyres would soon end
            // the slide.
            body->SetVelocity(t->transform().right() * 9.0f + t->transform().forward() * 8.0f);
            RunFrames(1);
            // Both flags may come and go from frame to frame, so it is enough that each was seen
            // once. Here the test only reads `drifting`; the truck's drive sets it.
            drifted = drifted || scorer->drifting;
            penalty = penalty || drive->onPenaltySurface();
        }
        EXPECT_TRUE(drifted) << static_cast<int>(c.ground);
        EXPECT_EQ(penalty, !c.scores) << static_cast<int>(c.ground);
        // The truck drifts on both grounds, so the points can differ only because of the surface.
        EXPECT_EQ(scorer->currentDriftPoints() > 0.0f, c.scores) << static_cast<int>(c.ground);
    }
    eng::Log::SetQuiet(false);
}

}  // namespace
