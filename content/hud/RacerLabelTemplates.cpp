/*
 * Builds the name tag and the two minimap arrows as named resource templates, then adjusts the
 * arrows to a particular map. Build registers a builder function for each name and loads the
 * template through the resource system, keeping the pointers. FitToMap later finds the arrow parts
 * by the child names given when they were built, so those names have to match in both places. The
 * lift and scale constants are shared by the two steps, which keeps the player's arrow above and
 * larger than the others.
 */
#include "content/hud/RacerLabelTemplates.h"

#include <memory>
#include <tuple>

#include "content/geometry/MeshData.h"
#include "content/kit/SceneKit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "game/hud/RacerName.h"
#include "game/hud/RacerPointer.h"
#include "game/ui/GameTheme.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::Vector3;

namespace {

constexpr int kMapLayer = 13;  // the minimap camera's own layer
// Above the map's ribbon: the player's nearer the lens, so it is drawn over a pack.
constexpr float kPlayerLift = 6.0f, kOpponentLift = 2.0f;
constexpr float kPlayerScale = 1.35f;

// A dark copy of a text just behind it, so the tag reads against bright sand and sky alike.
class TextShadow : public eng::Behaviour {
public:
    eng::Ref<eng::TextMesh> source;
    void LateUpdate() override {
        // Runs after the frame's Update calls, so text changed there reaches the shadow in the
        // same frame. SetText is called only on a difference, which leaves an unchanged tag alone.
        const eng::TextMesh* from = source.get();
        auto* self = GetComponent<eng::TextMesh>();
        if (from && self && self->text() != from->text()) self->SetText(from->text());
    }
};

eng::TextMesh* Styled(GameObject& go, float size, Color colour, eng::TextAnchor anchor) {
    auto* text = go.AddComponent<eng::TextMesh>();
    text->characterSize = size;
    text->fontSize = 64;
    text->anchor = anchor;
    text->SetColor(colour);
    return text;
}

// Returns the front text; callers write to that one and the shadow follows. The shadow has the
// same size and anchor, so its glyphs line up with the front ones.
eng::TextMesh* Label(const char* name, GameObject& parent, Vector3 at, float size, Color colour,
                     eng::TextAnchor anchor) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(at);
    eng::TextMesh* text = Styled(*go, size, colour, anchor);
    GameObject* shadow = GameObject::Create("Shadow", &go->transform());
    // Offset in proportion to the text: at size 0.55 it moves 0.0275 right and down. The 0.02
    // along +z puts it on the far side for a camera behind the truck.
    shadow->transform().SetLocalPosition({size * 0.05f, -size * 0.05f, 0.02f});
    Styled(*shadow, size, Color(0.05f, 0.04f, 0.03f, 0.85f), anchor);
    shadow->AddComponent<TextShadow>()->source = text;
    return text;
}

// Over the opponent's cab, facing the way it drives: read from the chase camera behind it. The name
// on top, the position and the distance under it either side of the middle.
GameObject* BuildName() {
    GameObject* root = GameObject::Create("RacerName");
    auto* label = root->AddComponent<game::RacerName>();
    label->positionOffset = {0.0f, 3.9f, 0.0f};  // clear of the tall trucks' roofs
    label->racerName =
        Label("Name", *root, {0.0f, 0.5f, 0.0f}, 0.55f, Color::white(), eng::TextAnchor::MiddleCenter);
    // Right-aligned here and left-aligned for the distance, so both grow outwards from a fixed gap
    // of 0.3 and longer values never meet in the middle.
    label->racerPosition = Label("Position", *root, {-0.15f, 0.0f, 0.0f}, 0.5f, game::GameTheme::primary,
                                 eng::TextAnchor::MiddleRight);
    label->racerDistance = Label("Distance", *root, {0.15f, 0.0f, 0.0f}, 0.45f,
                                 Color(0.88f, 0.9f, 0.93f, 1.0f), eng::TextAnchor::MiddleLeft);
    return root;
}

GameObject* BuildPointer(const char* name, bool player) {
    GameObject* root = GameObject::Create(name);
    // Only a starting height: FitToMap replaces it once the map's plane is known.
    root->AddComponent<game::RacerPointer>()->height = player ? kPlayerLift : kOpponentLift;
    auto fill = player ? SceneKit::Flat(game::GameTheme::primary, "MinimapPlayer")
                       : SceneKit::Flat(Color(0.93f, 0.95f, 0.97f, 1.0f), "MinimapOpponent");
    auto edge = SceneKit::Flat(Color(0.02f, 0.02f, 0.03f, 1.0f), "MinimapEdge");
    GameObject* shape = GameObject::Create("Arrow", &root->transform());  // scaled to the map
    if (player) shape->transform().SetLocalScale(Vector3::one() * kPlayerScale);
    GameObject* f =
        SceneKit::Drawn("Fill", &shape->transform(), RacerLabelTemplates::MapArrow(1.0f), {fill}, false);
    GameObject* e =
        SceneKit::Drawn("Edge", &shape->transform(), RacerLabelTemplates::MapArrow(1.45f), {edge}, false);
    // The edge is the same arrow at 1.45 times the length, lowered so the fill covers its middle.
    // Moving it back by 0.08 evens the rim: it shows 0.145 past the tip and about 0.18 behind the
    // notch, instead of 0.225 and 0.10.
    e->transform().SetLocalPosition({0.0f, -0.5f, -0.08f});
    for (GameObject* go : {root, shape, f, e}) go->SetLayer(kMapLayer);
    return root;
}

// The check lets Build run again without registering a name twice. The builder is a plain function
// pointer, so the lambdas passed in can't capture anything.
GameObject* Template(const char* name, GameObject* (*build)()) {
    if (!eng::Resources::HasTemplate(name)) eng::Resources::RegisterTemplate(name, build);
    return eng::Resources::Load(name);
}

}  // namespace

// Two triangles share the line from tip to notch, which gives the swept-back tail. For length 1
// the tip is at z 0.5, the wings at x ±0.42 and z -0.5, and the notch at z -0.225.
MeshData RacerLabelTemplates::MapArrow(float length) {
    MeshData m;
    const float h = length * 0.5f, w = length * 0.42f;
    const Vector3 tip{0.0f, 0.0f, h}, left{-w, 0.0f, -h}, right{w, 0.0f, -h}, notch{0.0f, 0.0f, -h * 0.45f};
    SceneKit::TwoSided(m, tip, right, notch);
    SceneKit::TwoSided(m, tip, notch, left);
    return m;
}

RacerLabelTemplates RacerLabelTemplates::Build() {
    RacerLabelTemplates t;
    t.racerName = Template("RaceLabels/RacerName", BuildName);
    t.playerPointer =
        Template("RaceLabels/PlayerPointer", [] { return BuildPointer("PlayerPointer", true); });
    t.opponentPointer =
        Template("RaceLabels/OpponentPointer", [] { return BuildPointer("OpponentPointer", false); });
    return t;
}

// Changes the template objects themselves, not copies already made from them. Scales and heights
// are set outright, so a second call doesn't build on the first. The width must be above zero
// because the rim offset divides by the size.
void RacerLabelTemplates::FitToMap(float planeHeight, float groundHeight, float mapWidth) const {
    // An opponent's arrow is a sixteenth of the map long: on a 320 metre map that is 20 metres,
    // and the player's is 27.
    const float size = mapWidth / 16.0f;
    for (auto [pointer, lift, scale] : {std::tuple{playerPointer, kPlayerLift, kPlayerScale},
                                        std::tuple{opponentPointer, kOpponentLift, 1.0f}}) {
        if (!pointer) continue;
        if (auto* p = pointer->GetComponent<game::RacerPointer>())
            p->height = planeHeight + lift - groundHeight;
        if (eng::Transform* shape = pointer->transform().Find("Arrow")) {
            shape->SetLocalScale(Vector3::one() * (size * scale));
            // The rim sits half a metre under the fill whatever the arrow's size.
            if (eng::Transform* edge = shape->Find("Edge"))
                edge->SetLocalPosition({0.0f, -0.5f / (size * scale), -0.08f});
        }
    }
}

}  // namespace content
