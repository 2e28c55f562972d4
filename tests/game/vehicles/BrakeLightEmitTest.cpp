/*
 * Checks the emission colour that BrakeLightEmit gives the lamp material for different driving
 * input. Key presses reach the truck controller through the InputDriver, the lamp component picks
 * its On, Off or Reverse colour from the controller's state, and the tests read the colour back
 * from the material. Build makes the truck with or without a controller.
 */
#include <vector>

#include "engine/input/InputDriver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/BrakeLightEmit.h"
#include "game/vehicles/MonsterTruckController.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::Color;
using eng::KeyCode;
using game::BrakeLightEmit;

class BrakeLightEmitTest : public test::EngineTest {
protected:
    void Build(bool withTruck = true) {
        LoadScene([&](eng::Scene&) {
            auto* go = eng::GameObject::Create("Truck");
            // The scene has no ground; a kinematic body stays put instead of falling.
            go->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
            if (withTruck) go->AddComponent<game::MonsterTruckController>();
            auto* lampObject = eng::GameObject::Create("BrakeLights", &go->transform());
            auto* renderer = lampObject->AddComponent<eng::MeshRenderer>();
            renderer->SetSharedMaterial(std::make_shared<eng::Material>("Standard", "Lamp"));
            lamps = go->AddComponent<BrakeLightEmit>();
            lamps->Mesh = lampObject;
        });
        RunFrames(1);
    }
    // Build never sets BrakeEmitMat: the component gets it for itself during Build's one frame, so
    // this must not be called before Build has returned.
    Color Shown() const { return lamps->BrakeEmitMat->GetColor("_EmissionColor"); }

    eng::InputDriver input;
    BrakeLightEmit* lamps = nullptr;
};

TEST_F(BrakeLightEmitTest, LitWhileBrakingDarkOtherwise) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        bool lit;
    };
    const std::vector<Case> cases = {
        {"nothing held", {}, false},
        {"brake", {KeyCode::Space}, true},
        {"handbrake", {KeyCode::LeftControl}, true},
        {"throttle", {KeyCode::W}, false},
        {"reversing, not yet full", {KeyCode::S}, false},
    };
    for (const Case& c : cases) {
        Build();
        for (KeyCode k : c.keys) input.PressKey(k);
        // The label's first letter picks the wait: the reversing case runs 10 frames, or 0.2 s,
        // still short of the half second to full reverse. A new label starting with "r" would get
        // the longer wait too.
        RunFrames(c.what[0] == 'r' ? 10 : 3);
        EXPECT_EQ(Shown(), c.lit ? lamps->On : lamps->Off) << c.what;
        // The scene is rebuilt for each case but the input driver is shared, so a key left down
        // would carry over into the next one.
        for (KeyCode k : c.keys) input.ReleaseKey(k);
        RunFrames(1);
    }
}

TEST_F(BrakeLightEmitTest, FullReverseBlinksTheReverseColourHalfASecondOnAndOff) {
    Build();
    input.PressKey(KeyCode::S);
    RunFrames(25);  // full reverse after half a second
    // The lengths, in frames of 0.02 s, of the spells of one colour.
    std::vector<int> spells;
    Color last = Shown();
    int length = 0;
    for (int i = 0; i < 250; ++i) {
        RunFrames(1);
        const Color now = Shown();
        EXPECT_TRUE(now == lamps->Reverse || now == lamps->Off);
        if (now == last) {
            ++length;
            continue;
        }
        // A spell is stored only when the colour changes, so the one still running at the end is
        // left out.
        spells.push_back(length);
        last = now;
        length = 1;
    }
    // With spells of at most 26 frames, 250 frames hold at least nine changes of colour, so eight
    // leaves some room.
    ASSERT_GE(spells.size(), 8u);
    for (size_t i = 1; i < spells.size(); ++i) {  // the first began before the test looked
        EXPECT_GE(spells[i], 25) << "spell " << i;
        EXPECT_LE(spells[i], 26) << "spell " << i;
    }
}

TEST_F(BrakeLightEmitTest, WithoutATruckControllerTheLampsAreLeftAlone) {
    Build(false);
    // Set by hand so that any write by the component during the braked frames would show.
    lamps->BrakeEmitMat->SetColor("_EmissionColor", Color{0.3f, 0.3f, 0.3f, 1.0f});
    input.PressKey(KeyCode::Space);
    RunFrames(10);
    EXPECT_EQ(Shown(), (Color{0.3f, 0.3f, 0.3f, 1.0f}));
}

}  // namespace
