/*
 * Builds the truck and motorbike models as plain mesh data, without a scene, and checks the
 * properties that code placing them relies on: slot counts, wheel order, mount points and a
 * triangle limit. AllStyles() supplies the player styles plus one opponent, so each truck rule is
 * tried on all of them. Fingerprints stand in for comparing meshes vertex by vertex. The motorbike
 * test adds up the rider's bones to see whether hands and feet reach the bike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/trucks/MotorbikeModel.h"
#include "content/trucks/TruckModel.h"

namespace {

using content::MotorbikeModel;
using content::TruckModel;
using content::TruckStyle;
using eng::Vector3;

std::vector<TruckStyle> AllStyles() {
    std::vector<TruckStyle> out;
    for (int i = 0; i < TruckStyle::kCount; ++i) out.push_back(TruckStyle::ForIndex(i));
    out.push_back(TruckStyle::Opponent(0));
    return out;
}

TEST(TruckModel, EveryStyleHasPaintDecalAndThreeSlotWheels) {
    for (const TruckStyle& s : AllStyles()) {
        TruckModel t = TruckModel::Build(s);
        ASSERT_EQ(t.body.submeshCount(), 2) << s.name;
        EXPECT_FALSE(t.body.submeshes[0].empty()) << s.name;
        EXPECT_FALSE(t.body.submeshes[1].empty()) << s.name << ": decal stripe";
        ASSERT_EQ(t.wheel.submeshCount(), 3) << s.name;
        for (const auto& slot : t.wheel.submeshes) EXPECT_FALSE(slot.empty()) << s.name;
        EXPECT_FALSE(t.chassis.empty());
        EXPECT_FALSE(t.brakeLights.empty());
        // The model holds one wheel mesh that is used at four places, so its triangles count four
        // times towards the limit.
        int triangles = t.body.triangleCount() + t.chassis.triangleCount() + 4 * t.wheel.triangleCount() +
                        t.brakeLights.triangleCount();
        EXPECT_LE(triangles, 4000) << s.name;
    }
}

TEST(TruckModel, WheelsStandOnTheGroundClearOfTheBody) {
    for (const TruckStyle& s : AllStyles()) {
        TruckModel t = TruckModel::Build(s);
        for (const Vector3& w : t.wheelCentres) EXPECT_FLOAT_EQ(w.y, s.wheelRadius) << s.name;
        // Fixes the order of the wheels: 0 is front left, 1 its mirror image on the right, and 2
        // lies behind them. Code that indexes wheelCentres depends on this.
        EXPECT_EQ(t.wheelCentres[0].x, -t.wheelCentres[1].x);
        EXPECT_GT(t.wheelCentres[0].z, t.wheelCentres[2].z) << "front wheels first";
        EXPECT_LT(t.wheelCentres[0].x, 0.0f) << "left wheels first";
        content::Bounds3 body = t.body.bounds();
        // The inner face of the tyre, measured from the truck's middle. A track width of 1.8 and a
        // wheel width of 0.4 give 0.9 - 0.2 = 0.7, so the body may reach just under 0.75.
        float innerTyre = s.trackWidth * 0.5f - s.wheelWidth * 0.5f;
        EXPECT_LT(body.max.x, innerTyre + 0.05f) << s.name << ": body reaches into the tyres";
        EXPECT_GT(body.min.y, s.wheelRadius * 0.9f) << s.name << ": body sits above the axles";
        // Mounts: nitro behind, prop on the roof, centre of mass low.
        EXPECT_LT(t.afterBurner.z, body.min.z + 0.1f);
        EXPECT_NEAR(t.propMount.y, t.roofHeight, 0.1f);
        EXPECT_LT(t.centreOfMass.y, body.min.y);
    }
}

TEST(TruckModel, StylesDifferAndRebuildIdentically) {
    std::set<uint64_t> seen;
    for (const TruckStyle& s : AllStyles()) {
        uint64_t a = TruckModel::Build(s).body.Fingerprint();
        EXPECT_EQ(a, TruckModel::Build(s).body.Fingerprint()) << s.name;
        // Body and chassis are folded into one value, so two styles count as different when either
        // part differs. The set drops repeats, which is why its size is the number of distinct
        // shapes.
        seen.insert(a ^ TruckModel::Build(s).chassis.Fingerprint());
    }
    EXPECT_EQ(seen.size(), AllStyles().size() - 1) << "the rival shares its shape with style 0";
    // An index out of range falls back to the nearest end: 99 gives the same style as 5, and -3
    // the same as 0.
    EXPECT_EQ(TruckStyle::ForIndex(99).name, TruckStyle::ForIndex(5).name);
    EXPECT_EQ(TruckStyle::ForIndex(-3).name, TruckStyle::ForIndex(0).name);
}

TEST(MotorbikeModel, RiderReachesTheGripsAndPegs) {
    MotorbikeModel b = MotorbikeModel::Build(eng::Color::red(), eng::Color::blue());
    ASSERT_FALSE(b.rider.empty());
    EXPECT_EQ(b.rider[0].name, "Hips");
    std::vector<Vector3> world(b.rider.size());
    auto find = [&](const std::string& name) {
        for (size_t i = 0; i < b.rider.size(); ++i)
            if (b.rider[i].name == name) return static_cast<int>(i);
        return -1;
    };
    for (size_t i = 0; i < b.rider.size(); ++i) {
        const auto& bone = b.rider[i];
        ASSERT_LT(bone.parent, static_cast<int>(i)) << bone.name << ": parents come first";
        // Positions add up down the chain with no rotation: a parent at height 1.0 and a local
        // offset of 0.5 put the bone at 1.5. One pass is enough only because a parent's index is
        // lower than its child's, as asserted just above.
        world[i] = (bone.parent < 0 ? Vector3{} : world[static_cast<size_t>(bone.parent)]) + bone.localPosition;
        EXPECT_FALSE(bone.mesh.empty()) << bone.name;
    }
    struct Reach {
        const char* bone;
        Vector3 target;
    };
    for (const Reach& r : {Reach{"LeftHand", b.leftGrip}, Reach{"RightHand", b.rightGrip},
                           Reach{"LeftFoot", b.leftPeg}, Reach{"RightFoot", b.rightPeg}}) {
        int i = find(r.bone);
        ASSERT_GE(i, 0) << r.bone;
        // The bone's origin need only come within 0.3 m of its target, since it is a joint and the
        // hand or foot mesh extends from it.
        EXPECT_LT(Vector3::Distance(world[static_cast<size_t>(i)], r.target), 0.3f) << r.bone;
    }
    EXPECT_GE(find("Head"), 0);
    EXPECT_EQ(b.wheel.submeshCount(), 3);
}

}  // namespace
