/*
 * Runs a four-wheeled rig over known ground and checks what each wheel makes of it: the surface it
 * reports, the particle copy and skid clip it picks, and the marks it lays. Most scenes are put
 * together from the fixture's terrain, surface manager, skidmarks and rig, with a part left out
 * where it is not needed or its absence is the point. Slip requests are written to the wheels
 * before a frame and their effect is read after it. The last two tests call the texture lookup
 * directly, on altered terrain data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"
#include "tests/game/vehicles/SurfaceFixture.h"

namespace vehicletest {
namespace {

using eng::Vector3;

class WheelsTest : public SurfaceFixture {
protected:
    // Every wheel of the rig, with a reason when one differs.
    template <class F>
    static void ForEachWheel(const test::rigs::WheelTruck& rig, F check) {
        for (int i = 0; i < 4; ++i) check(WheelsOf(rig, i), i);
    }
    // Sections of zero intensity are passed over, so the result stays zero until a visible mark
    // has been laid.
    static int MarkedSections(const game::Skidmark& marks) {
        int n = 0;
        for (const game::MarkSection& s : marks.skidmarks) n += s.Intensity > 0 ? 1 : 0;
        return n;
    }
};

TEST_F(WheelsTest, AWheelOnEachTerrainLayerReportsThatLayersSurface) {
    for (int layer = 0; layer < 5; ++layer) {
        test::rigs::WheelTruck rig;
        LoadScene([&](eng::Scene&) {
            BuildTerrain();
            BuildManager();
            BuildSkidmarks();
            rig = BuildRig(BandCentre(layer));
        });
        // Half a second for the rig to settle on the ground and for its wheels to read it.
        RunFrames(25);
        const TestGround& g = kTestGrounds[static_cast<size_t>(layer)];
        ForEachWheel(rig, [&](const game::Wheels& w, int i) {
            EXPECT_EQ(w.currentTexture, layer) << g.name << " wheel " << i;
            // Inside the lambda a failed assert leaves only this wheel's check, before the lines
            // that read through the pointer; the other wheels are still checked.
            ASSERT_TRUE(w.particleToEmit) << g.name << " wheel " << i;
            // The suffix shows that the wheel holds a copy and not the template. The copy's parent
            // is then checked to be this very wheel, so no two wheels can share one.
            EXPECT_EQ(w.particleToEmit->gameObject().name(), std::string("Puff") + g.name + "(Clone)");
            EXPECT_EQ(&w.particleToEmit->transform().parent()->gameObject(), &w.gameObject());
            EXPECT_EQ(w.useSkidmarks, g.marks) << g.name;
            EXPECT_EQ(w.wheelOnPenaltySurface, g.penalty) << g.name;
            EXPECT_EQ(w.skidAudioSource->clip(), clips[static_cast<size_t>(layer)]) << g.name;
            EXPECT_TRUE(w.skidAudioSource->loop());
            EXPECT_EQ(w.skidAudioSource->spatialBlend(), 1.0f);
        });
    }
}

TEST_F(WheelsTest, AWheelOnAColliderReportsItsFrictionMaterialEvenAsAPrivateCopy) {
    // Each ground is tried with its material as it is and with an instance of it. The instance is
    // a separate object, so comparing pointers alone would not recognise it, yet the wheel must
    // report the same surface for both.
    for (size_t k = 0; k < kTestGrounds.size(); ++k)
        for (bool privateCopy : {false, true}) {
            test::rigs::WheelTruck rig;
            LoadScene([&](eng::Scene&) {
                BuildTerrain();
                BuildManager();
                BuildSkidmarks();
                // Off the terrain, which starts at x = 0.
                BuildSlab({-60.0f, 0.0f, 0.0f}, privateCopy ? materials[k]->MakeInstance() : materials[k]);
                rig = BuildRig({-60.0f, 0.0f, 0.0f});
            });
            RunFrames(25);
            const TestGround& g = kTestGrounds[k];
            ForEachWheel(rig, [&](const game::Wheels& w, int i) {
                ASSERT_TRUE(w.currentPhysicMaterial) << g.name << " wheel " << i;
                EXPECT_EQ(w.currentTexture, -1) << "not on the terrain";
                ASSERT_TRUE(w.particleToEmit) << g.name << (privateCopy ? " (Instance)" : "");
                EXPECT_EQ(w.particleToEmit->gameObject().name(), std::string("Puff") + g.name + "(Clone)");
                EXPECT_EQ(w.useSkidmarks, g.marks) << g.name;
                EXPECT_EQ(w.wheelOnPenaltySurface, g.penalty) << g.name;
                EXPECT_EQ(w.skidAudioSource->clip(), clips[k]) << g.name;
            });
        }
}

TEST_F(WheelsTest, EachWheelGetsOneParticleCopyPerSurfaceAndACopiedTruckNoMore) {
    test::rigs::WheelTruck rig;
    LoadScene([&](eng::Scene&) {
        BuildTerrain();
        BuildManager();
        rig = BuildRig(BandCentre(1));
    });
    RunFrames(2);
    // Terrain and material surfaces share their templates: one copy each, five in all.
    const game::Wheels& w = WheelsOf(rig, 0);
    EXPECT_EQ(w.wheelParticleChildren.size(), 5u);
    EXPECT_EQ(w.transform().childCount(), 5);
    for (int i = 0; i < w.transform().childCount(); ++i) {
        const auto* ps = w.transform().GetChild(i)->gameObject().GetComponent<eng::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        // Copies for all the surfaces hang under the wheel together, so they have to start silent,
        // or the puffs of every surface would show at once.
        EXPECT_FALSE(ps->emissionEnabled());
    }

    // A copy of the running truck (a ghost, say) brings the copies along and makes no new ones.
    eng::GameObject* copy =
        eng::Instantiate(*rig.root, BandCentre(2) + Vector3{0, 0.45f, 0}, eng::Quaternion::identity());
    RunFrames(2);
    const auto* copiedWheel = copy->transform().Find("WheelFL")->gameObject().GetComponent<game::Wheels>();
    ASSERT_NE(copiedWheel, nullptr);
    // Five copies brought along and five made anew would give ten children here.
    EXPECT_EQ(copiedWheel->transform().childCount(), 5);
}

TEST_F(WheelsTest, WithoutASurfaceManagerAWheelDoesNothing) {
    test::rigs::WheelTruck rig;
    game::Skidmark* marks = nullptr;
    LoadScene([&](eng::Scene&) {
        BuildTerrain();
        marks = BuildSkidmarks();
        rig = BuildRig(BandCentre(1));
    });
    RunFrames(10);
    rig.body->SetVelocity({12.0f, 0.0f, 0.0f});  // sliding sideways
    for (int f = 0; f < 30; ++f) {
        // The request is renewed before each frame, so it stands whenever the wheels run. With
        // skidmarks present and the truck sliding, only the manager is missing to explain why
        // nothing is laid.
        for (int i = 0; i < 4; ++i) WheelsOf(rig, i).shouldEmit = true;
        RunFrames(1);
    }
    EXPECT_EQ(WheelsOf(rig, 0).transform().childCount(), 0);
    EXPECT_EQ(WheelsOf(rig, 0).currentTexture, -1);
    EXPECT_EQ(marks->markIndex, 0);
}

// Marks need shouldEmit on a surface that takes them; off road a fast wheel emits by itself.
TEST_F(WheelsTest, FastWheelsOffRoadMarkWithoutSlippingAndOnRoadDoNot) {
    struct Case {
        int layer;
        float speed;  // m/s along the truck, wheels rolling with it
        bool wantMarks;
        const char* why;
    };
    const Case cases[] = {
        {1, 9.0f, true, "dirt, off road, above 5 m/s"},
        {4, 9.0f, true, "mud, off road, above 5 m/s"},
        {1, 3.0f, false, "dirt below 5 m/s"},
        {0, 9.0f, false, "asphalt is on road: nothing without slip"},
        {3, 9.0f, false, "scrub emits but takes no marks"},
    };
    // Each case gets a scene and skidmarks of its own, so marks from one cannot count for the
    // next.
    for (const Case& c : cases) {
        test::rigs::WheelTruck rig;
        game::Skidmark* marks = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildTerrain();
            BuildManager();
            marks = BuildSkidmarks();
            rig = BuildRig(BandCentre(c.layer) - Vector3{0, 0, 40.0f});
        });
        RunFrames(15);
        int emitted = 0;
        // A hundred frames are 2 s, so at 9 m/s the truck rolls 18 m along its band. It was set
        // back 40 m from the centre and stays on the same layer throughout.
        for (int f = 0; f < 100; ++f) {
            // Keep the truck at its speed along +z (no drive: the wheels just roll).
            rig.body->SetVelocity({0.0f, rig.body->velocity().y, c.speed});
            RunFrames(1);
            emitted += WheelsOf(rig, 0).shouldEmit ? 1 : 0;
        }
        EXPECT_EQ(MarkedSections(*marks) > 0, c.wantMarks) << c.why;
        // Having no marks could also mean that the wheel never emitted. Counting the emitting
        // frames shows that it did, and that the surface is what refused the marks.
        if (c.layer == 3) {
            EXPECT_GT(emitted, 0) << c.why;
        }
    }
}

TEST_F(WheelsTest, AWheelInTheAirLaysNoMarksAndKeepsItsLastSurface) {
    test::rigs::WheelTruck rig;
    game::Skidmark* marks = nullptr;
    LoadScene([&](eng::Scene&) {
        BuildTerrain();
        BuildManager();
        marks = BuildSkidmarks();
        rig = BuildRig(BandCentre(4));
    });
    RunFrames(20);
    // The mud must have been read before the truck leaves the ground, or there would be no last
    // surface to keep.
    ASSERT_EQ(WheelsOf(rig, 0).currentTexture, 4);
    // Up into the air, flying sideways over sand, with every wheel told to emit.
    rig.root->transform().SetPosition(BandCentre(2) + Vector3{0.0f, 30.0f, 0.0f});
    rig.body->SetVelocity({15.0f, 2.0f, 0.0f});
    for (int f = 0; f < 20; ++f) {
        for (int i = 0; i < 4; ++i) WheelsOf(rig, i).shouldEmit = true;
        RunFrames(1);
        // Only airborne frames prove anything, so each one is checked. The flight lasts 0.4 s, too
        // short to come down from 30 m.
        for (int i = 0; i < 4; ++i) ASSERT_FALSE(rig.wheels[static_cast<size_t>(i)]->isGrounded());
    }
    EXPECT_EQ(marks->markIndex, 0);
    ForEachWheel(rig, [&](const game::Wheels& w, int i) {
        EXPECT_EQ(w.lastSkid, -1) << i;
        EXPECT_EQ(w.currentTexture, 4) << "the mud holds until it lands";
        EXPECT_EQ(w.particleToEmit->gameObject().name(), "PuffMud(Clone)");
    });
}

TEST_F(WheelsTest, SlidingWheelsLayTrailsThatEndWhenTheSlideStops) {
    test::rigs::WheelTruck rig;
    game::Skidmark* marks = nullptr;
    LoadScene([&](eng::Scene&) {
        BuildTerrain();
        BuildManager();
        marks = BuildSkidmarks();
        rig = BuildRig(BandCentre(0));  // asphalt: on road, only slip marks it
    });
    RunFrames(15);
    // The controller's verdict each step: sideways slip over 0.25 rad, as a drive would decide.
    auto report = [&] {
        bool any = false;
        // ReportSlip stands on the left of the || so that it is called for every wheel. With any
        // first, the first slipping wheel would cut off the reports of those after it.
        for (int i = 0; i < 4; ++i) any = WheelsOf(rig, i).ReportSlip(0.4f, 0.25f) || any;
        return any;
    };
    // Rolling straight, once the wheels have spun up to the ground's speed: nothing.
    auto roll = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            rig.body->SetVelocity({0.0f, rig.body->velocity().y, 8.0f});
            report();
            RunFrames(1);
        }
    };
    // The wheels start at rest and may slip until they catch up with the ground. Marks laid
    // meanwhile are counted into spunUp and so kept out of the later comparisons.
    roll(25);
    const int spunUp = marks->markIndex;
    roll(40);
    EXPECT_EQ(marks->markIndex, spunUp) << "rolling straight leaves no marks";
    // Sliding sideways: every wheel far past its sideways limit.
    bool drifting = false;
    for (int f = 0; f < 30; ++f) {
        // The velocity is written anew each frame because tyre friction would otherwise end the
        // slide. The vertical part is kept, so the suspension goes on working undisturbed.
        rig.body->SetVelocity({10.0f, rig.body->velocity().y, 0.0f});
        drifting = report() || drifting;
        RunFrames(1);
    }
    EXPECT_TRUE(drifting);
    const int laid = marks->markIndex;
    // Thirty frames at 10 m/s cover 6 m. That has room for about six sections a wheel, and four a
    // wheel, 16 in all, are enough to pass.
    EXPECT_GE(laid - spunUp, 4 * 4) << "four trails a metre a section over six metres";
    for (int i = 0; i < 4; ++i) {
        // lastSkid is the wheel's newest section, and LastIndex leads from there to the one before
        // it. A value of -1 would mean that the section starts a trail and has nothing behind it.
        const int last = WheelsOf(rig, i).lastSkid;
        ASSERT_GE(last, 0);
        EXPECT_NE(marks->skidmarks[static_cast<size_t>(last)].LastIndex, -1)
            << "a trail, not single sections";
    }
    // Stopped sliding: the trails end.
    rig.body->SetVelocity({0.0f, 0.0f, 0.0f});
    for (int f = 0; f < 5; ++f) {
        report();
        RunFrames(1);
    }
    ForEachWheel(rig, [&](const game::Wheels& w, int i) {
        EXPECT_FALSE(w.shouldEmit) << i;
        // With no last section remembered, a later slide has nothing to link to and must begin a
        // new trail.
        EXPECT_EQ(w.lastSkid, -1) << i;
    });
    const int ended = marks->markIndex;
    EXPECT_LE(ended - laid, 4) << "at most the one frame the last slipping step still asked for";
    // The reports go on while the truck stands still, to show that reporting without slip adds
    // nothing.
    for (int f = 0; f < 20; ++f) {
        report();
        RunFrames(1);
    }
    EXPECT_EQ(marks->markIndex, ended);
}

TEST_F(WheelsTest, TheSkidSoundFallsByOnePerSecondOnceEmissionStops) {
    test::rigs::WheelTruck rig;
    LoadScene([&](eng::Scene&) {
        BuildTerrain();
        BuildManager();
        rig = BuildRig(BandCentre(0));
    });
    RunFrames(10);
    game::Wheels& w = WheelsOf(rig, 0);
    w.skidAudioSource->SetVolume(0.5f);
    // The truck stands still on asphalt, so nothing asks for emission again and the volume can
    // only fall.
    w.shouldEmit = false;
    RunFrames(10);  // 0.2 s
    // Ten frames of 0.02 s take 0.2 off the 0.5 set above.
    EXPECT_NEAR(w.skidAudioSource->volume(), 0.3f, 1e-4f);
    RunFrames(15);  // past 0.5 s in all
    // The 25 frames make 0.5 s, just enough to use up the volume. The comparison is exact, so the
    // fall has to end at zero itself, not at a small remainder or below it.
    EXPECT_EQ(w.skidAudioSource->volume(), 0.0f);
}

TEST_F(WheelsTest, SetUpGivesTheWheelItsMassSpringAndDamperAndKeepsItsTarget) {
    test::rigs::WheelTruck rig;
    LoadScene([&](eng::Scene&) { rig = BuildRig({}); });
    eng::WheelCollider& wc = *rig.wheels[0];
    // Read before the call, because SetupWheel is given no target: the spring and damper must
    // change while the target already in the suspension is carried over.
    const float target = wc.suspensionSpring().targetPosition;
    WheelsOf(rig, 0).SetupWheel(150.0f, 60000.0f, 4500.0f);
    EXPECT_EQ(wc.mass(), 150.0f);
    EXPECT_EQ(wc.suspensionSpring().spring, 60000.0f);
    EXPECT_EQ(wc.suspensionSpring().damper, 4500.0f);
    EXPECT_EQ(wc.suspensionSpring().targetPosition, target);
    EXPECT_EQ(wc.wheelDampingRate(), 1.0f);
}

TEST_F(WheelsTest, TheDominantTextureIsNoneOffTheGridAndOnATerrainWithoutSize) {
    struct Case {
        Vector3 at;
        Vector3 size;  // of the terrain
        int want;
        const char* why;
    };
    // Five bands across 200 m are 40 m wide, so x = 130 lies at 3.25 and falls in band 3, while x
    // = 200 lies at 5, one past the last band. A terrain without width or depth has no cell to put
    // a point in, so it also answers -1.
    const Case cases[] = {
        {{10.0f, 0, 10.0f}, {200, 10, 200}, 0, "inside the first band"},
        {{130.0f, 0, 150.0f}, {200, 10, 200}, 3, "inside the fourth band"},
        {{-0.5f, 0, 10.0f}, {200, 10, 200}, -1, "just off the low x edge (truncation would say cell 0)"},
        {{10.0f, 0, -3.0f}, {200, 10, 200}, -1, "off the low z edge"},
        {{200.0f, 0, 10.0f}, {200, 10, 200}, -1, "on the far x edge, past the last cell"},
        {{10.0f, 0, 250.0f}, {200, 10, 200}, -1, "past the far z edge"},
        {{10.0f, 0, 10.0f}, {0, 10, 200}, -1, "no width"},
        {{10.0f, 0, 10.0f}, {200, 10, 0}, -1, "no depth"},
    };
    for (const Case& c : cases) {
        eng::TerrainCollider* t = nullptr;
        LoadScene([&](eng::Scene&) { t = BuildTerrain(); });
        // The size is changed on a copy, which then replaces the collider's data; the terrain data
        // made by the fixture is left as it was.
        auto data = std::make_shared<eng::TerrainData>(*t->terrainData());
        data->size = c.size;
        t->SetTerrainData(data);
        EXPECT_EQ(game::Wheels::DominantTexture(*t, c.at), c.want) << c.why;
    }
}

TEST_F(WheelsTest, TheDominantTextureTakesTheHeaviestLayerTheFirstOnTiesAndLayerZeroWhenBlank) {
    struct Case {
        std::array<float, 5> weights;
        int want;
    };
    // The first of two equal weights wins, so a later layer must be strictly heavier to take over:
    // 0.4 on layer 3 does not displace 0.4 on layer 1. The weights need not add up to one, as the
    // lone 0.3 shows.
    const Case cases[] = {
        {{0.1f, 0.2f, 0.6f, 0.1f, 0.0f}, 2},
        {{0.0f, 0.4f, 0.0f, 0.4f, 0.2f}, 1},  // a tie: the first
        {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0},  // blank: layer 0
        {{0.0f, 0.0f, 0.0f, 0.0f, 0.3f}, 4},
    };
    for (const Case& c : cases) {
        eng::TerrainCollider* t = nullptr;
        LoadScene([&](eng::Scene&) { t = BuildTerrain(); });
        auto data = std::make_shared<eng::TerrainData>(*t->terrainData());
        // Only cell (2, 0) is rewritten. The point asked about lies 2.5 bands along x and 10 m
        // along z, which is inside that cell.
        for (int layer = 0; layer < 5; ++layer)
            data->SetAlphamapWeight(2, 0, layer, c.weights[static_cast<size_t>(layer)]);
        t->SetTerrainData(data);
        EXPECT_EQ(game::Wheels::DominantTexture(*t, {kBand * 2.5f, 0.0f, 10.0f}), c.want);
    }
}

}  // namespace
}  // namespace vehicletest
