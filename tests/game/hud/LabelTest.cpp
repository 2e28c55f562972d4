/*
 * Checks the markers and texts of a running race: the name tag over a racer, the pointer above
 * one, the arrow to the next node, the blinking text and the speed text. Each test builds a small
 * scene in the LoadScene callback, keeps raw pointers to what it made, then sets state, runs
 * frames and compares. The manager and the statistics are disabled, so ranks, nodes and race state
 * are what the test wrote last. A test that uses race must call Race() in its callback, as the
 * pointer is null until then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/hud/CarStatUI.h"
#include "game/hud/RacerName.h"
#include "game/hud/RacerPointer.h"
#include "game/hud/TextAlpha.h"
#include "game/hud/WaypointArrow.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/CarDrive.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::GameObject;
using eng::Quaternion;
using eng::Vector3;
using game::RaceManager;
using game::RacerName;
using game::Statistics;
using RaceState = RaceManager::RaceState;

// Turns the forward axis by q and takes the angle of its ground part, in degrees from +z towards
// +x, between -180 and 180. Facing +x gives atan2(1, 0), so 90. A pitch short of vertical drops
// out, because it shrinks x and z alike.
float Yaw(const Quaternion& q) {
    const Vector3 f = q * Vector3::forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
}

// A race held still: the manager and the racers' statistics run no hooks, the test sets their state.
class LabelTest : public test::EngineTest {
protected:
    LabelTest() { eng::Log::SetQuiet(true); }
    ~LabelTest() override { eng::Log::SetQuiet(false); }

    RaceManager* race = nullptr;

    Statistics* Racer(const std::string& name, const char* tag, Vector3 at, int rank) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->transform().SetPosition(at);
        auto* stats = go->AddComponent<Statistics>();
        stats->SetEnabled(false);
        stats->rank = rank;
        stats->racerDetails.racerName = name;
        return stats;
    }
    void Race() {
        GameObject* go = GameObject::Create("RaceManager");
        race = go->AddComponent<RaceManager>();
        race->SetEnabled(false);
    }
};

struct NameCase {
    RacerName::DisplayMode mode;
    int playerRank, targetRank;
    Vector3 target;  // the player stands at the origin looking along +z
    RaceState state;
    bool shown;
};

TEST_F(LabelTest, ANameTagShowsOnlyForTheRightRacerNearAndAheadWhileRacing) {
    using Mode = RacerName::DisplayMode;
    // The rows probe the edges of each condition. (18, 0, 24) is sqrt(324 + 576) = 30 m away and
    // still counts, while 31 m does not. (-10, 0, 5) is well to the side, but its z is positive,
    // so it is ahead; with z = -5 it is behind. OnlyRankAhead shows a player ranked 4 the racer
    // ranked 3, whereas AlwaysDisplay shows 2 and 7 too, though still only ahead and while Racing.
    const NameCase cases[] = {
        {Mode::OnlyRankAhead, 4, 3, {0, 0, 20}, RaceState::Racing, true},
        {Mode::OnlyRankAhead, 4, 2, {0, 0, 20}, RaceState::Racing, false},    // not the one just ahead
        {Mode::OnlyRankAhead, 4, 5, {0, 0, 20}, RaceState::Racing, false},
        {Mode::OnlyRankAhead, 4, 3, {0, 0, -20}, RaceState::Racing, false},   // behind the player
        {Mode::OnlyRankAhead, 4, 3, {0, 0, 31}, RaceState::Racing, false},    // too far
        {Mode::OnlyRankAhead, 4, 3, {18, 0, 24}, RaceState::Racing, true},    // 30 m exactly
        {Mode::AlwaysDisplay, 4, 2, {0, 0, 20}, RaceState::Racing, true},
        {Mode::AlwaysDisplay, 4, 7, {-10, 0, 5}, RaceState::Racing, true},
        {Mode::AlwaysDisplay, 4, 7, {-10, 0, -5}, RaceState::Racing, false},
        {Mode::AlwaysDisplay, 4, 2, {0, 0, 20}, RaceState::StartingGrid, false},
        {Mode::AlwaysDisplay, 4, 2, {0, 0, 20}, RaceState::Paused, false},
        {Mode::AlwaysDisplay, 4, 2, {0, 0, 20}, RaceState::Complete, false},
        {Mode::AlwaysDisplay, 4, 2, {0, 0, 20}, RaceState::Replay, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.targetRank << " at " << c.target.x << "," << c.target.z
                                        << " state " << static_cast<int>(c.state));
        RacerName* label = nullptr;
        Statistics* target = nullptr;
        LoadScene([&](eng::Scene&) {
            Race();
            Racer("Player", "Player", {}, c.playerRank);
            target = Racer("Ann", "Opponent", c.target, c.targetRank);
            GameObject* go = GameObject::Create("RacerName");
            label = go->AddComponent<RacerName>();
            label->displayMode = c.mode;
            label->positionOffset = Vector3::zero();
            // Each slot is the address of a field of the label, so assigning through it wires the
            // component. The texts are made as children of the label, which is how the loop over
            // children() below reaches them.
            for (auto [name, slot] : {std::pair{"Position", &label->racerPosition}, std::pair{"Name", &label->racerName},
                                      std::pair{"Distance", &label->racerDistance}})
                *slot = GameObject::Create(name, &go->transform())->AddComponent<eng::TextMesh>();
        });
        race->raceState = c.state;
        label->SetTarget(target->gameObject());
        label->Initialize();
        RunFrames(2);
        EXPECT_EQ(label->transform().parent(), &target->transform());
        EXPECT_EQ(label->target_stats.get(), target);
        // activeSelf is the child's own flag, so the label has to switch the children themselves.
        // Switching off just the label's object would leave these flags true and fail the hidden
        // rows.
        for (eng::Transform* child : label->transform().children())
            EXPECT_EQ(child->gameObject().activeSelf(), c.shown) << child->gameObject().name();
        if (c.shown) {
            EXPECT_EQ(label->racerPosition->text(), std::to_string(c.targetRank));
            EXPECT_EQ(label->racerName->text(), "Ann");
        }
    }
}

// The metres are cut, not rounded: 12.7 gives 12M, and with the player moved to z = 3 the gap is
// 9.7 and gives 9M. Ranks 2 and 1 satisfy both modes of the table above, so the display mode can
// stay at its default.
TEST_F(LabelTest, TheDistanceIsTheWholeMetresAndFollowsThePlayer) {
    RacerName* label = nullptr;
    Statistics* target = nullptr;
    Statistics* player = nullptr;
    LoadScene([&](eng::Scene&) {
        Race();
        player = Racer("Player", "Player", {}, 2);
        target = Racer("Ann", "Opponent", {0, 0, 12.7f}, 1);
        GameObject* go = GameObject::Create("RacerName");
        label = go->AddComponent<RacerName>();
        label->positionOffset = Vector3::zero();
        label->racerDistance = GameObject::Create("Distance", &go->transform())->AddComponent<eng::TextMesh>();
    });
    race->raceState = RaceState::Racing;
    label->SetTarget(target->gameObject());
    label->Initialize();
    RunFrames(1);
    EXPECT_EQ(label->racerDistance->text(), "12M");
    player->transform().SetPosition({0, 0, -17.4f});  // 30.1 m: out of sight, the text stays as it was
    RunFrames(1);
    EXPECT_FALSE(label->racerDistance->gameObject().activeSelf());
    player->transform().SetPosition({0, 0, 3.0f});
    RunFrames(1);
    EXPECT_TRUE(label->racerDistance->gameObject().activeSelf());
    EXPECT_EQ(label->racerDistance->text(), "9M");
}

// positionOffset keeps its default here: from (5, 1, 5) to (5, 2.5, 5.5) is 1.5 up and 0.5 along
// world z. An offset turned with the racer, who faces +x, would shift the tag along x instead.
TEST_F(LabelTest, ANameTagStartsAboveItsRacerFacingItsWay) {
    RacerName* label = nullptr;
    Statistics* target = nullptr;
    LoadScene([&](eng::Scene&) {
        Race();
        target = Racer("Ann", "Opponent", {5, 1, 5}, 1);
        target->transform().SetRotation(Quaternion::Euler(10.0f, 90.0f, 0.0f));
        label = GameObject::Create("RacerName")->AddComponent<RacerName>();
    });
    label->SetTarget(target->gameObject());
    label->Initialize();
    const Vector3 at = label->transform().position();
    EXPECT_NEAR(at.x, 5.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.5f, 1e-4f);  // the offset in world axes
    EXPECT_NEAR(at.z, 5.5f, 1e-4f);
    EXPECT_NEAR(Yaw(label->transform().rotation()), 90.0f, 0.01f);
    EXPECT_EQ(label->player.get(), nullptr) << "no player in this scene";
    RunFrames(2);  // and nothing happens without one
}

// The height is fixed 25 above where the racer stood at the start: 2 + 25 = 27. When the racer
// moves to y = 9, the pointer takes the new x and z but stays at 27, not 34.
TEST_F(LabelTest, APointerFollowsItsRacerAtAFixedHeightTurningOnlyAboutTheVertical) {
    game::RacerPointer* pointer = nullptr;
    Statistics* target = nullptr;
    LoadScene([&](eng::Scene&) {
        target = Racer("Ann", "Opponent", {3, 2, 4}, 1);
        pointer = GameObject::Create("Pointer")->AddComponent<game::RacerPointer>();
    });
    pointer->SetTarget(target->gameObject());
    target->transform().SetRotation(Quaternion::Euler(20.0f, 30.0f, 5.0f));
    RunFrames(1);
    EXPECT_EQ(pointer->transform().position(), (Vector3{3, 27, 4}));
    target->transform().SetPositionAndRotation({10, 9, -2}, Quaternion::Euler(-15.0f, -120.0f, 0.0f));
    RunFrames(1);
    EXPECT_EQ(pointer->transform().position(), (Vector3{10, 27, -2})) << "the height of the start stays";
    const Vector3 e = pointer->transform().rotation().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(pointer->transform().rotation()), -120.0f, 0.01f);
    // target must not be used from here on. The pointer has to notice by itself that its racer is
    // gone and switch off its own object.
    GameObject::Destroy(&target->gameObject());
    RunFrames(2);
    EXPECT_FALSE(pointer->gameObject().activeSelf()) << "no marker left standing for a racer gone";
}

// The player stays at the origin and node 1 lies towards +x, so the wanted yaw is atan2(40, 0) =
// 90. Node 0 lies on +z and would give 0, so the final heading also proves that currentNodeNumber
// picks the entry of path.
TEST_F(LabelTest, TheArrowShowsOnlyBetweenTheStartAndTheFinishAndTurnsToTheNextNode) {
    GameObject* arrow = nullptr;
    GameObject* decoy = nullptr;
    game::WaypointArrow* pointer = nullptr;
    LoadScene([&](eng::Scene&) {
        Race();
        decoy = GameObject::Create("WaypointArrow");  // another racer's, found first by a global search
        GameObject* n0 = GameObject::Create("Node0");
        n0->transform().SetPosition({0, 0, 50});
        GameObject* n1 = GameObject::Create("Node1");
        n1->transform().SetPosition({40, 30, 0});  // well above: the arrow must not pitch up to it
        Statistics* player = Racer("Player", "Player", {}, 1);
        player->path = {n0, n1};
        player->currentNodeNumber = 1;
        // The arrow sits two levels below the player, so a search of the direct children alone
        // would miss it.
        GameObject* cab = GameObject::Create("Cab", &player->transform());
        arrow = GameObject::Create("WaypointArrow", &cab->transform());
        pointer = player->gameObject().AddComponent<game::WaypointArrow>();
    });
    RunFrames(2);
    EXPECT_EQ(pointer->waypointArrow.get(), arrow) << "its own arrow, not the first of that name";
    EXPECT_FALSE(arrow->activeSelf()) << "before the start signal";
    race->raceStarted = true;
    RunFrames(1);
    EXPECT_TRUE(arrow->activeSelf());
    const float first = Yaw(arrow->transform().rotation());
    // One frame must turn the arrow a little yet leave it far from 90, which rules out both a
    // frozen arrow and one that snaps round.
    EXPECT_GT(first, 0.5f);
    EXPECT_LT(first, 10.0f) << "it turns by frame time x rate, not at once";
    RunFrames(300);
    EXPECT_NEAR(Yaw(arrow->transform().rotation()), 90.0f, 0.5f);
    const Vector3 e = arrow->transform().rotation().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_EQ(decoy->transform().rotation(), Quaternion::identity());
    race->raceCompleted = true;
    RunFrames(1);
    EXPECT_FALSE(arrow->activeSelf()) << "after the finish";
    // The finish flag is taken back first, so that show = false is the only reason left to hide
    // the arrow.
    race->raceCompleted = false;
    pointer->show = false;
    RunFrames(1);
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(LabelTest, ABlinkIsATriangleWaveInRealTimeAlsoWhilePaused) {
    struct Case {
        float t, speed, alpha;
    };
    for (Case c : {Case{0.0f, 2, 0.0f}, Case{0.25f, 2, 0.5f}, Case{0.5f, 2, 1.0f}, Case{0.75f, 2, 0.5f},
                   Case{1.0f, 2, 0.0f}, Case{1.5f, 2, 1.0f}, Case{0.5f, 1, 0.5f}, Case{1.0f, 1, 1.0f}})
        EXPECT_NEAR(game::TextAlpha::AlphaAt(c.t, c.speed), c.alpha, 1e-5f) << c.t << " at " << c.speed;

    eng::Text* text = nullptr;
    eng::Text* empty = nullptr;
    LoadScene([&](eng::Scene&) {
        GameObject* go = GameObject::Create("Paused");
        text = go->AddComponent<eng::Text>();
        text->SetText("PAUSED");
        go->AddComponent<game::TextAlpha>();
        GameObject* blank = GameObject::Create("Blank");
        empty = blank->AddComponent<eng::Text>();
        blank->AddComponent<game::TextAlpha>();
    });
    eng::Time::SetTimeScale(0.0f);
    for (int f = 0; f < 12; ++f) {
        RunFrames(1);
        // The expected value is taken for the moment of the frame just run, and 2.0 has to match
        // the component's own speed, which the test leaves at its default.
        EXPECT_NEAR(text->color().a, game::TextAlpha::AlphaAt(eng::Time::realtimeSinceStartup(), 2.0f), 1e-5f);
    }
    EXPECT_EQ(empty->color().a, 1.0f) << "an empty text is left alone";
    // The time scale is static state; left at 0 it could hold the clock still for later tests.
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(LabelTest, TheSpeedTextShowsTwiceTheWholeKilometresAnHour) {
    struct Case {
        float metresPerSecond;
        int shown;
    };
    for (Case c : {Case{10.0f, 32}, Case{0.0f, 0}, Case{0.62f, 0}, Case{0.63f, 2}, Case{27.8f, 88}})
        EXPECT_EQ(game::CarStatUI::ShownSpeed(c.metresPerSecond), c.shown) << c.metresPerSecond;

    eng::TextMesh* text = nullptr;
    eng::Rigidbody* body = nullptr;
    game::CarStatUI* ui = nullptr;
    LoadScene([&](eng::Scene&) {
        GameObject* sign = GameObject::Create("Speed");
        sign->SetTag("Time");
        text = sign->AddComponent<eng::TextMesh>();
        GameObject* truck = GameObject::Create("Truck");
        truck->SetTag("Player");
        body = truck->AddComponent<eng::Rigidbody>();
        // Gravity would change the length of the velocity set below. Without it the length stays
        // sqrt(36 + 64) = 10, the first row above, hence 32.
        body->SetUseGravity(false);
        truck->AddComponent<game::CarDrive>();
        ui = GameObject::Create("CarStatUI")->AddComponent<game::CarStatUI>();
    });
    EXPECT_EQ(game::CarStatUI::instance, ui);
    body->SetVelocity({6.0f, 0.0f, 8.0f});
    RunFrames(60);  // the player, then the text, are looked for once a second
    EXPECT_EQ(ui->SpeedText.get(), text);
    EXPECT_EQ(text->text(), "32 KMH");
}

}  // namespace
