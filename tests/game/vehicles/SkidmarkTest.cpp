/*
 * Drives one Skidmark component through AddSkidMark and checks the ring of sections, the quads
 * built from them and the mesh that shows them. Each call returns a section index, and handing
 * that index to the next call is what links sections into a trail. Section i owns vertices 4i to
 * 4i+3 and triangle indices 6i to 6i+5, so the tests find geometry straight from the section
 * index. The section and vertex arrays change during the call itself, while the mesh is read after
 * a further frame. The fixture builds a new scene for each test, so a test's first section lands
 * in slot 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/Skidmark.h"
#include "tests/support/EngineTest.h"

namespace vehicletest {
namespace {

using eng::Vector3;
using game::MarkSection;
using game::Skidmark;

class SkidmarkTest : public test::EngineTest {
protected:
    SkidmarkTest() {
        LoadScene(
            [&](eng::Scene&) { marks = eng::GameObject::Create("Skidmarks")->AddComponent<Skidmark>(); });
        RunFrames(1);
    }
    // Lays a trail of n sections 1.5 m apart along +z from `from`; returns its last index.
    int Trail(int n, Vector3 from, int last = -1) {
        // Each returned index feeds the next call, which links the sections. The 1.5 m step is
        // above the one metre below which sections merge and far below the gap that breaks a
        // trail, so each call adds a joined section. With n of 0 the caller's `last` comes back
        // unchanged.
        for (int i = 0; i < n; ++i)
            last = marks->AddSkidMark(from + Vector3{0, 0, 1.5f * i}, Vector3::up(), 0.5f, last);
        return last;
    }
    const MarkSection& Section(int i) const { return marks->skidmarks[static_cast<size_t>(i)]; }
    Vector3 Vertex(int i) const { return marks->vertices[static_cast<size_t>(i)]; }

    Skidmark* marks = nullptr;
};

TEST_F(SkidmarkTest, IntensityIsCappedAtOneAndANegativeOneAddsNothing) {
    struct Case {
        float intensity;
        int wantReturn;  // -2: the slot written
        int wantByte;
    };
    // Half intensity is 127.5 of 255 and is stored as 127, the fraction dropped. Zero still takes
    // a slot, with byte 0; only a value below zero is refused, and then -1 comes back.
    const Case cases[] = {{0.5f, -2, 127}, {1.0f, -2, 255}, {7.0f, -2, 255}, {0.0f, -2, 0}, {-0.01f, -1, -1}};
    for (const Case& c : cases) {
        // markIndex is the slot the next section will take. It must be read before the call,
        // because a successful add moves it on.
        const int slot = marks->markIndex;
        const int got = marks->AddSkidMark({0, 0, 10.0f * slot}, Vector3::up(), c.intensity, -1);
        if (c.wantReturn == -1) {
            EXPECT_EQ(got, -1) << c.intensity;
            EXPECT_EQ(marks->markIndex, slot) << "nothing added for " << c.intensity;
        } else {
            EXPECT_EQ(got, slot) << c.intensity;
            EXPECT_EQ(Section(slot).Intensity, c.wantByte) << c.intensity;
        }
    }
}

TEST_F(SkidmarkTest, AnIndexTheRingDoesNotHoldStartsANewTrail) {
    // Slots run from 0 to 1023, so 1024 is the first index past the end. The negative values show
    // that -1 is not the only one that means no predecessor.
    for (int bad : {-1, -2, -1000, 1024, 1025, 1 << 30}) {
        const int slot = marks->markIndex;
        ASSERT_EQ(marks->AddSkidMark({0, 0, 3.0f * slot}, Vector3::up(), 0.5f, bad), slot) << bad;
        EXPECT_EQ(Section(slot).LastIndex, -1) << bad;
    }
}

// A wheel whose last section was overwritten by another trail, or a truck put back elsewhere with
// its wheels still spinning, must not draw a band across the ground to where it is now.
TEST_F(SkidmarkTest, ATrailDoesNotBridgeALongGap) {
    struct Case {
        float gap;
        bool joined;
    };
    // The limit lies between 9.9 m and 10.1 m. A section beyond it is still added, but with no
    // link to the one before.
    const Case cases[] = {{3.0f, true}, {9.9f, true}, {10.1f, false}, {400.0f, false}};
    for (const Case& c : cases) {
        const int first = marks->AddSkidMark({50.0f, 0, 0}, Vector3::up(), 0.5f, -1);
        const int next = marks->AddSkidMark({50.0f, 0, c.gap}, Vector3::up(), 0.5f, first);
        ASSERT_NE(next, first) << c.gap;
        EXPECT_EQ(Section(next).LastIndex, c.joined ? first : -1) << c.gap;
    }
    // The ring wrapped under a wheel: its old slot now lies on another trail far away.
    int mine = marks->AddSkidMark({0, 0, 0}, Vector3::up(), 0.5f, -1);
    int other = -1;
    // The four cases used slots 0 to 7, so `mine` is slot 8. These 1024 sections fill slots 9 to
    // 1023 and then 0 to 8, so the last of them replaces `mine` with a section at x = 300.
    for (int i = 0; i < Skidmark::MAX_MARKS; ++i)
        other = marks->AddSkidMark({300.0f, 0, 1.5f * i}, Vector3::up(), 0.5f, other);
    const int next = marks->AddSkidMark({0, 0, 1.5f}, Vector3::up(), 0.5f, mine);
    EXPECT_EQ(Section(next).LastIndex, -1);
    // A joined quad takes its starting edge from its predecessor, which would put two of these
    // corners near x = 300.
    for (int v = 0; v < 4; ++v) EXPECT_LT(marks->vertices[static_cast<size_t>(next * 4 + v)].x, 50.0f);
}

TEST_F(SkidmarkTest, SectionsCloserThanAMetreAreOne) {
    const int first = marks->AddSkidMark({0, 0, 0}, Vector3::up(), 0.5f, -1);
    struct Case {
        float z;
        bool added;
    };
    // Measured from the section's lifted centre (0.02 m above the ground).
    const Case cases[] = {{0.5f, false}, {0.99f, false}, {1.01f, true}};
    for (const Case& c : cases) {
        const int index = marks->markIndex;
        const int got = marks->AddSkidMark({0, 0, c.z}, Vector3::up(), 0.5f, first);
        EXPECT_EQ(got, c.added ? index : first) << c.z;
        EXPECT_EQ(marks->markIndex, c.added ? index + 1 : index) << c.z;
    }
}

// Corners 4i and 4i+1 are the edge a quad starts from, and 4i+2 and 4i+3 the edge it ends on. The
// checks below read sections 0, 1 and 2 through that layout.
TEST_F(SkidmarkTest, ATrailShowsFromItsThirdSectionAcrossTheDirectionOfTravel) {
    const Vector3 start{5.0f, 1.0f, 0.0f};
    const int a = marks->AddSkidMark(start, Vector3::up(), 0.5f, -1);
    const int b = marks->AddSkidMark(start + Vector3{0, 0, 1.5f}, Vector3::up(), 0.5f, a);
    const int c = marks->AddSkidMark(start + Vector3{0, 0, 3.0f}, Vector3::up(), 1.0f, b);
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    ASSERT_EQ(c, 2);
    EXPECT_EQ(Section(a).Pos, (start + Vector3{0, Skidmark::GROUND_OFFSET, 0}));

    // The start draws nothing; the second quad is flat (its start took the second section's edges).
    for (int v = 0; v < 4; ++v) EXPECT_EQ(Vertex(v), Vector3::zero());
    EXPECT_EQ(Vertex(4), Vertex(6));
    EXPECT_EQ(Vertex(5), Vertex(7));

    // The third has length 1.5 m and the mark's width, across +z on flat ground.
    const float half = Skidmark::MARK_WIDTH * 0.5f;
    EXPECT_NEAR((Vertex(10) - Vertex(8)).magnitude(), 1.5f, 1e-4f);
    EXPECT_NEAR((Vertex(8) - Vertex(9)).magnitude(), Skidmark::MARK_WIDTH, 1e-4f);
    // With travel along +z and the normal up, the mark spreads along x, half its width to each
    // side of the centre line. The absolute value leaves open which corner is on which side.
    EXPECT_NEAR(std::fabs(Vertex(10).x - (start.x)), half, 1e-4f);
    EXPECT_NEAR(Vertex(10).y, start.y + Skidmark::GROUND_OFFSET, 1e-5f);
    // Opacity fades along the quad: the starting edge has the previous section's intensity, 0.5 or
    // 127, and the ending edge has this section's own, 1.0 or 255.
    EXPECT_EQ(marks->colors[8].a, 127);
    EXPECT_EQ(marks->colors[10].a, 255);
    EXPECT_EQ(marks->colors[10].r, 0);
    const int want[6] = {8, 10, 9, 10, 11, 9};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(marks->triangles[static_cast<size_t>(12 + i)], want[i]);
    EXPECT_EQ(Section(c).Tangent.w, 1.0f);
}

TEST_F(SkidmarkTest, The1025thSectionOverwritesSlotZeroAndItsQuadJoinsItsNewPredecessor) {
    int last = -1;
    for (int i = 0; i < Skidmark::MAX_MARKS; ++i)
        last = marks->AddSkidMark({0, 0, 1.5f * static_cast<float>(i)}, Vector3::up(), 0.5f, last);
    ASSERT_EQ(last, 1023);
    ASSERT_EQ(marks->markIndex, 0);
    const int got = marks->AddSkidMark({0, 0, 1.5f * 1024.0f}, Vector3::up(), 0.5f, last);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(marks->markIndex, 1);
    EXPECT_EQ(Section(0).LastIndex, 1023);
    EXPECT_EQ(Vertex(0), Section(1023).Posl);
    EXPECT_EQ(Vertex(2), Section(0).Posl);
    // The tolerance is looser than for the short trail because z is about 1536 here, where
    // neighbouring floats are already about 0.0001 apart.
    EXPECT_NEAR((Vertex(2) - Vertex(0)).magnitude(), 1.5f, 1e-2f);
}

TEST_F(SkidmarkTest, TheMeshGetsTheMarksAfterTheFrameWithBoundsCoveringTheWorld) {
    eng::MeshFilter* filter = marks->GetComponent<eng::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(marks->GetComponent<eng::MeshRenderer>(), nullptr);
    EXPECT_FALSE(marks->GetComponent<eng::MeshRenderer>()->castShadows);
    const eng::Mesh& mesh = *marks->marksMesh();
    EXPECT_EQ(filter->sharedMesh().get(), &mesh);
    EXPECT_TRUE(mesh.isDynamic());

    Trail(3, {1, 0, 1});
    RunFrames(1);
    // The mesh has room for the full ring from the start, so these counts do not depend on how
    // many sections were laid.
    EXPECT_EQ(mesh.vertexCount(), 4 * Skidmark::MAX_MARKS);
    EXPECT_EQ(mesh.triangleCount(), 2 * Skidmark::MAX_MARKS);
    EXPECT_EQ(mesh.vertices()[8], Vertex(8));
    EXPECT_EQ(mesh.bounds().extents, Vector3::one() * 5000.0f);

    // One more section: the frame after rewrites only that quad.
    const uint32_t before = mesh.version();
    mesh.MarkUploaded();
    // Index 2 is the last section of the trail above, at z = 4, so this one goes to slot 3 at z =
    // 5.5 and joins it.
    Trail(1, {1, 0, 1 + 4.5f}, 2);
    RunFrames(1);
    const eng::Mesh::ChangedRange r = mesh.ChangedSince(before);
    ASSERT_TRUE(r.valid);
    // Both ranges leave out their end. Slot 3 owns vertices 12 to 15 and indices 18 to 23.
    EXPECT_EQ(r.vertexBegin, 12u);
    EXPECT_EQ(r.vertexEnd, 16u);
    EXPECT_EQ(r.indexBegin, 18u);
    EXPECT_EQ(r.indexEnd, 24u);
    EXPECT_EQ(mesh.vertices()[14], Vertex(14));
    EXPECT_NE(Vertex(14), Vector3::zero());
}

TEST_F(SkidmarkTest, ClearingWipesEveryMarkAndKeepsTheSizes) {
    Trail(5, {0, 0, 0});
    RunFrames(1);
    marks->ClearSkidmarks();
    EXPECT_EQ(marks->skidmarks.size(), static_cast<size_t>(Skidmark::MAX_MARKS));
    EXPECT_EQ(marks->vertices.size(), static_cast<size_t>(4 * Skidmark::MAX_MARKS));
    EXPECT_EQ(marks->triangles.size(), static_cast<size_t>(6 * Skidmark::MAX_MARKS));
    for (const MarkSection& s : marks->skidmarks) ASSERT_EQ(s.Pos, Vector3::zero());
    for (const Vector3& v : marks->vertices) ASSERT_EQ(v, Vector3::zero());
    // Clearing empties the mesh within the call, with no frame run in between, while the arrays
    // stay at full size so slots can be written again at once.
    EXPECT_EQ(marks->marksMesh()->vertexCount(), 0);
    // And marks again from scratch.
    Trail(3, {0, 0, 0});
    RunFrames(1);
    EXPECT_EQ(marks->marksMesh()->vertexCount(), 4 * Skidmark::MAX_MARKS);
}

}  // namespace
}  // namespace vehicletest
