/*
 * Runs the chase camera against a simple moving body and checks where the lens ends up: its
 * distance at speed, its direction when reversing or when look keys are held, and its handling of
 * respawns and obstacles. Each case loads a fresh scene, lets the camera run, changes one thing
 * and then measures. Tests of settled views wait seconds for the easing to finish, while those
 * about jumps, obstacles and smoothness measure after single frames. Reverse view and look keys
 * need the input manager in the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/physics/Physics.h"
#include "tests/game/cameras/CameraFixture.h"

namespace {

using eng::KeyCode;
using eng::Vector3;
using game::PlayerCamera;

class PlayerCameraChaseTest : public camtest::CameraFixture {};

TEST_F(PlayerCameraChaseTest, DistanceSettlesAtTheSpeedsShare) {
    struct Case {
        float speed;
        bool byVelocity;
        float want;
    };
    const Case cases[] = {
        {0.0f, true, 5.0f},
        {20.0f, true, 6.0f},  // 5 + 20 x 0.05
        {40.0f, true, 7.0f},
        {20.0f, false, 5.0f},  // speed ignored
    };
    for (const Case& c : cases) {
        eng::GameObject* player = nullptr;
        PlayerCamera* chase = nullptr;
        LoadScene([&](eng::Scene&) {
            Ground();
            // Starts far back to leave room: at 40 m/s, three seconds carry it 120 m, from z =
            // -150 to -30, still on ground that reaches 200 m either side of the centre.
            player = Player({0.0f, 0.0f, -150.0f});
            chase = ChaseCamera();
            chase->distanceBasedOnVelocity = c.byVelocity;
        });
        RunFrames(10);  // settled at rest first, so the zoom has to travel
        SetVelocity(*player, {0.0f, 0.0f, c.speed});
        RunSeconds(3.0);
        const Vector3 cam = chase->transform().position(), at = player->transform().position();
        EXPECT_NEAR(chase->currentDistance, c.want, 0.02f) << c.speed << " m/s";
        // The first check reads the camera's own figure, this one the real level gap, so a correct
        // value that never reached the transform would fail.
        EXPECT_NEAR(Flat(cam, at), c.want, 0.05f) << c.speed << " m/s";
        EXPECT_LT(cam.z, at.z) << "behind the truck";
        EXPECT_NEAR(cam.y, at.y + chase->height, 0.05f);
    }
}

TEST_F(PlayerCameraChaseTest, ReversingTurnsTheViewRoundAndDrivingOnTurnsItBack) {
    struct Case {
        float reverse;  // m/s backwards
        bool looksBack;
    };
    // The values 1.9 and 2.5 bracket the speed at which the view turns, so moving that threshold
    // outside them breaks this test.
    const Case cases[] = {{1.0f, false}, {1.9f, false}, {2.5f, true}, {6.0f, true}};
    for (const Case& c : cases) {
        eng::GameObject* player = nullptr;
        PlayerCamera* chase = nullptr;
        LoadScene([&](eng::Scene&) {
            Ground();
            Inputs();
            player = Player();
            chase = ChaseCamera();
        });
        RunFrames(5);
        SetVelocity(*player, {0.0f, 0.0f, -c.reverse});
        // Four seconds let the turn finish. Even at 6 m/s the truck backs up only 24 m and stays
        // on the ground.
        RunSeconds(4.0);
        // Looking back, the lens sits ahead of the truck and looks back along its tail.
        const bool ahead = chase->transform().position().z > player->transform().position().z;
        EXPECT_EQ(ahead, c.looksBack) << c.reverse << " m/s backwards";
        // Compared as booleans, so the slow cases also have to be facing away from 180, not just
        // sitting behind the truck.
        EXPECT_EQ(AngleBetween(Heading(chase->transform()), 180.0f) < 5.0f, c.looksBack) << c.reverse;

        SetVelocity(*player, {0.0f, 0.0f, 5.0f});
        RunSeconds(4.0);
        // The difference wraps round, so a heading of 359 counts as one degree from 0.
        EXPECT_LT(AngleBetween(Heading(chase->transform()), 0.0f), 5.0f)
            << "forwards again after " << c.reverse;
        EXPECT_LT(chase->transform().position().z, player->transform().position().z);
    }
}

TEST_F(PlayerCameraChaseTest, LookKeysTurnTheView) {
    struct Case {
        std::vector<KeyCode> held;
        float heading;  // where the view looks, the truck heading 0
    };
    // Headings are measured from +Z towards +X, so right is 90 and left is 270.
    const Case cases[] = {
        {{}, 0.0f},
        {{KeyCode::Q}, 270.0f},              // left
        {{KeyCode::E}, 90.0f},               // right
        {{KeyCode::C}, 180.0f},              // back
        {{KeyCode::Q, KeyCode::E}, 180.0f},  // both sides: back
    };
    for (const Case& c : cases) {
        PlayerCamera* chase = nullptr;
        LoadScene([&](eng::Scene&) {
            Ground();
            Inputs();
            Player();
            chase = ChaseCamera();
        });
        RunFrames(5);
        for (KeyCode k : c.held) hand.PressKey(k);
        RunSeconds(4.0);
        EXPECT_LT(AngleBetween(Heading(chase->transform()), c.heading), 2.0f) << c.held.size() << " keys";
        // The key driver belongs to the fixture and outlives the scene, so a key left down would
        // carry over into the next case.
        for (KeyCode k : c.held) hand.ReleaseKey(k);
        RunSeconds(4.0);
        EXPECT_LT(AngleBetween(Heading(chase->transform()), 0.0f), 2.0f) << "released";
    }
}

TEST_F(PlayerCameraChaseTest, WithoutAnInputManagerNothingIsRead) {
    eng::GameObject* player = nullptr;
    PlayerCamera* chase = nullptr;
    LoadScene([&](eng::Scene&) {
        Ground();
        // The mount gives a camera change somewhere to go. Without one, an index still at -1 would
        // say little about whether the keys were read.
        player = Player({}, 0.0f, {{game::CameraMode::Fixed, {0.0f, 2.0f, 1.0f}, {}}});
        chase = ChaseCamera();
    });
    RunFrames(5);
    hand.PressKey(KeyCode::C);
    hand.PressKey(KeyCode::V);
    // Well above the 2.5 m/s that turns the view round when an input manager is present.
    SetVelocity(*player, {0.0f, 0.0f, -5.0f});
    RunSeconds(2.0);
    EXPECT_EQ(chase->index, -1);
    EXPECT_EQ(chase->cameraMode, game::CameraMode::Chase);
    EXPECT_LT(AngleBetween(Heading(chase->transform()), 0.0f), 2.0f) << "no look back without the manager";
}

TEST_F(PlayerCameraChaseTest, ARespawnJumpsTheViewWhileDrivingEasesIt) {
    eng::GameObject* player = nullptr;
    PlayerCamera* chase = nullptr;
    LoadScene([&](eng::Scene&) {
        Ground();
        player = Player();
        chase = ChaseCamera();
    });
    RunSeconds(1.0);
    // Put back far along and turned round, as a respawn does: right behind it on the next frame.
    player->transform().SetPositionAndRotation({80.0f, 0.0f, 60.0f},
                                               eng::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // The truck has moved 100 m, from the origin to (80, 60), and turned by 180 degrees. A single
    // frame is allowed, so an eased camera would still be far away.
    RunFrames(1);
    EXPECT_NEAR(Flat(chase->transform().position(), player->transform().position()), chase->distance, 0.05f);
    EXPECT_LT(AngleBetween(Heading(chase->transform()), 180.0f), 1.0f);

    // A short hop turned round is eased, not jumped.
    player->transform().SetPositionAndRotation({81.0f, 0.0f, 60.0f},
                                               eng::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // This time the move is 1 m with a quarter turn. After one frame the view must have begun to
    // turn, but covered under 10 of the 90 degrees.
    RunFrames(1);
    const float turned = AngleBetween(Heading(chase->transform()), 180.0f);
    EXPECT_GT(turned, 0.5f);
    EXPECT_LT(turned, 10.0f);
}

TEST_F(PlayerCameraChaseTest, TheLensStaysOutOfTheGroundAndBehindNoWall) {
    struct Case {
        const char* what;
        Vector3 blockCentre, blockSize;
        float height;
    };
    // The wall's near face is at z = -2.7, well inside the usual 5 m distance. The bank spans z =
    // -10 to -4 and rises to 2.5 m, above the 1.5 m asked for. The roof fills 2.4 to 2.8 m, just
    // under a lens asked to sit at 3 m. In the below-ground case the block is buried under the
    // ground slab and only the negative height matters.
    const Case cases[] = {
        {"wall just behind", {0.0f, 3.0f, -3.0f}, {30.0f, 6.0f, 0.6f}, 1.5f},
        {"bank rising behind", {0.0f, 0.0f, -7.0f}, {30.0f, 5.0f, 6.0f}, 1.5f},
        {"asked below the ground", {0.0f, -5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, -3.0f},
        {"low roof over the lens", {0.0f, 2.6f, -5.0f}, {30.0f, 0.4f, 4.0f}, 3.0f},
    };
    for (const Case& c : cases) {
        eng::GameObject* player = nullptr;
        PlayerCamera* chase = nullptr;
        LoadScene([&](eng::Scene&) {
            Ground();
            Block(c.blockCentre, c.blockSize);
            player = Player();
            chase = ChaseCamera();
            chase->height = c.height;
        });
        // Checked on every frame, not just once settled, so the lens may not pass through an
        // obstacle on its way in from its starting point 30 m back.
        for (int f = 0; f < 100; ++f) {
            RunFrames(1);
            const Vector3 cam = chase->transform().position();
            // The line runs from the point the camera looks at to the lens; anything it hits would
            // hide the truck.
            const Vector3 look = player->transform().position() + Vector3::up() * chase->lookAtHeight;
            ASSERT_GT(cam.y, 0.2f) << c.what << ", frame " << f;
            ASSERT_FALSE(eng::Physics::Linecast(look, cam, chase->obstacleMask)) << c.what << ", frame " << f;
            // Finding a surface below shows that the lens has not slipped under the ground.
            ASSERT_TRUE(eng::Physics::Raycast(cam, Vector3::down(), 50.0f, chase->obstacleMask))
                << c.what << ": ground under the lens, frame " << f;
        }
    }
}

TEST_F(PlayerCameraChaseTest, ClearedViewPullsBackOutGently) {
    eng::GameObject* player = nullptr;
    eng::GameObject* wall = nullptr;
    PlayerCamera* chase = nullptr;
    LoadScene([&](eng::Scene&) {
        Ground();
        wall = Block({0.0f, 3.0f, -3.0f}, {30.0f, 6.0f, 0.6f});
        player = Player();
        chase = ChaseCamera();
    });
    RunSeconds(1.0);
    // The gap to beat on the way out. It has to be under 3 m because the wall's near face is 2.7 m
    // behind the truck.
    const float blocked = Flat(chase->transform().position(), player->transform().position());
    EXPECT_LT(blocked, 3.0f) << "pulled in before the wall";
    eng::Object::Destroy(wall);
    float last = blocked;
    float biggestStep = 0.0f;
    for (int f = 0; f < 150; ++f) {
        RunFrames(1);
        const float now = Flat(chase->transform().position(), player->transform().position());
        // The gap may only grow; the small allowance covers rounding once it has settled.
        EXPECT_GE(now, last - 1e-4f) << "frame " << f;
        biggestStep = std::max(biggestStep, now - last);
        last = now;
    }
    EXPECT_NEAR(last, chase->distance, 0.05f) << "all the way out again";
    // Going from under 3 m back to 5 m is more than 2 m, so a camera that snapped out in one frame
    // would fail here even though it ends in the right place.
    EXPECT_LT(biggestStep, 0.3f) << "no jump back out";
}

}  // namespace
