/*
 * Builds a still display of eight monster trucks in a desert, with a garage panel and a sample
 * race HUD over it. Build makes the world first and the interface second; the halves share no
 * objects, only the kLooks table, which gives the trucks their colours and the panel and chips
 * their names. Each truck is combined from simple shapes into one mesh with two sub-meshes. The
 * readings are fixed samples, and the only control wired up here is the SELECT button, which steps
 * through the names.
 */
#include "content/scene/Showroom.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/GameTheme.h"

namespace content {

using namespace eng;
using game::GameTheme;

namespace {

// The values index the colour array in TruckMesh, so both must keep the same order. kLamp also
// sends a part to the second sub-mesh.
enum Part { kPaint, kStripe, kTyre, kMetal, kGlass, kLamp };

struct TruckLook {
    const char* name;
    Color paint;
    Color stripe;
};
// The row number ties a truck to its chip and to the button's count. The array's size is fixed by
// kTrucks, so raising that without adding a row would leave a truck with a null name.
constexpr TruckLook kLooks[Showroom::kTrucks] = {
    {"SANDSTORM", Color(0.93f, 0.42f, 0.10f), Color(0.98f, 0.93f, 0.82f)},
    {"MUDSLINGER", Color(0.10f, 0.62f, 0.58f), Color(0.98f, 0.80f, 0.20f)},
    {"RATTLER", Color(0.86f, 0.16f, 0.15f), Color(0.12f, 0.12f, 0.12f)},
    {"DUNE KING", Color(0.96f, 0.78f, 0.18f), Color(0.15f, 0.25f, 0.55f)},
    {"COYOTE", Color(0.28f, 0.42f, 0.80f), Color(0.96f, 0.96f, 0.96f)},
    {"SCORPION", Color(0.45f, 0.72f, 0.22f), Color(0.10f, 0.10f, 0.10f)},
    {"TUMBLEWEED", Color(0.62f, 0.30f, 0.70f), Color(0.98f, 0.62f, 0.18f)},
    {"BIG RED", Color(0.70f, 0.12f, 0.10f), Color(0.95f, 0.85f, 0.30f)},
};

std::shared_ptr<Material> Paint(const char* name, Color c, const char* shader = "Standard") {
    auto m = std::make_shared<Material>(shader, name);
    m->SetColor(c);
    return m;
}

// The scale is applied first, then the rotation, then the move, so a shape is sized along its own
// axes before it is tilted.
Matrix4x4 At(Vector3 p, Vector3 euler = {}, Vector3 s = Vector3::one()) {
    return Matrix4x4::TRS(p, Quaternion::Euler(euler), s);
}

// One chunky monster truck, about 3,600 triangles, its colours in the vertices so it draws with one
// material (and one more sub-mesh for the glowing lamps): two draws per truck.
std::shared_ptr<Mesh> TruckMesh(const TruckLook& look) {
    // These unit shapes are shared by all the parts and sized by each part's matrix. The parts
    // keep raw pointers to them, so they have to live until Combine has run.
    auto box = MeshFactory::Box();
    auto tyre = MeshFactory::Cylinder(1.0f, 1.0f, 40, true, true);
    auto rim = MeshFactory::Cylinder(1.0f, 1.0f, 20, true, true);
    auto bar = MeshFactory::Cylinder(1.0f, 1.0f, 10, false, true);
    auto lamp = MeshFactory::Sphere(1.0f, 12, 8, true);
    std::vector<MeshFactory::Part> parts;
    // One entry for each Part value, in the enum's order; a new part needs its colour at the
    // matching place.
    const Color32 colours[] = {look.paint.ToColor32(),
                               look.stripe.ToColor32(),
                               Color(0.10f, 0.10f, 0.11f).ToColor32(),
                               Color(0.62f, 0.64f, 0.68f).ToColor32(),
                               Color(0.10f, 0.16f, 0.22f).ToColor32(),
                               Color(1.0f, 0.95f, 0.75f).ToColor32()};
    auto add = [&](const std::shared_ptr<Mesh>& m, Matrix4x4 t, Part part) {
        // Lamps go to sub-mesh 1 and everything else to sub-mesh 0, which is the order of the two
        // materials set in BuildWorld.
        parts.push_back({m.get(), t, part == kLamp ? 1 : 0, colours[part]});
    };

    // Body: a high tub, hood, cab and bed over a frame.
    add(box, At({0, 2.05f, 0}, {}, {2.1f, 0.75f, 4.6f}), kPaint);
    add(box, At({0, 2.55f, 1.45f}, {-6, 0, 0}, {2.0f, 0.35f, 1.6f}), kPaint);
    add(box, At({0, 2.95f, -0.2f}, {}, {1.9f, 1.05f, 1.6f}), kPaint);
    add(box, At({0, 3.02f, 0.62f}, {-28, 0, 0}, {1.7f, 0.75f, 0.06f}), kGlass);
    // The cab's side is at x 0.95 and this pane runs from 0.98 to 1.02, so the two surfaces never
    // coincide and flicker.
    add(box, At({1.0f, 3.0f, -0.2f}, {}, {0.04f, 0.6f, 1.2f}), kGlass);
    add(box, At({-1.0f, 3.0f, -0.2f}, {}, {0.04f, 0.6f, 1.2f}), kGlass);
    // The band is 2.14 wide on a tub of 2.1, so it stands out by 0.02 on each side and stays
    // visible.
    add(box, At({0, 2.0f, 0}, {}, {2.14f, 0.22f, 4.2f}), kStripe);
    // The cab's roof is at 2.95 + 0.525 = 3.475. The stripe reaches from 3.46 to 3.52, sunk a
    // little at the bottom so that no gap shows.
    add(box, At({0, 3.49f, -0.2f}, {}, {1.6f, 0.06f, 1.3f}), kStripe);
    add(box, At({0, 1.35f, 0}, {}, {1.2f, 0.35f, 4.4f}), kMetal);
    add(box, At({0, 1.55f, 2.45f}, {}, {2.3f, 0.3f, 0.25f}), kMetal);
    add(box, At({0, 1.55f, -2.45f}, {}, {2.3f, 0.3f, 0.25f}), kMetal);
    // Roll bar over the bed and a light bar on the cab.
    for (float x : {-0.8f, 0.8f}) add(bar, At({x, 2.95f, -1.7f}, {0, 0, 0}, {0.07f, 1.1f, 0.07f}), kMetal);
    // A cylinder stands along y, so the 90 degree turn lays it across the truck. It sits at 3.5,
    // where the two uprights end: 2.95 plus half of 1.1.
    add(bar, At({0, 3.5f, -1.7f}, {0, 0, 90}, {0.07f, 1.7f, 0.07f}), kMetal);
    add(box, At({0, 3.6f, 0.35f}, {}, {1.4f, 0.12f, 0.16f}), kMetal);
    for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
        add(lamp, At({x, 3.62f, 0.45f}, {}, {0.09f, 0.09f, 0.05f}), kLamp);
    for (float x : {-0.75f, 0.75f}) add(lamp, At({x, 2.2f, 2.32f}, {}, {0.16f, 0.16f, 0.06f}), kLamp);
    // Exhaust stacks behind the cab.
    for (float x : {-0.75f, 0.75f}) add(bar, At({x, 3.5f, -1.05f}, {}, {0.09f, 0.9f, 0.09f}), kMetal);

    // Wheels: fat treaded tyres, rims, and the arms that hold them.
    const float radius = 1.05f, width = 0.95f;
    // The two signs pick the side and the end of the truck, and mirror every offset below so that
    // one description serves four wheels.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // The centre is as high as the radius, so the bare tyre just touches the ground at y
            // 0.
            const Vector3 c(sx * 1.45f, radius, sz * 1.6f);
            add(tyre, At(c, {0, 0, 90}, {radius, width, radius}), kTyre);
            for (int i = 0; i < 20; ++i) {
                const float a = 360.0f / 20.0f * static_cast<float>(i);
                // The same angle places the block on the rim of the tyre and turns it, so each of
                // the 20 blocks, 18 degrees apart, lies flat on the tread.
                const Vector3 offset = Quaternion::Euler(a, 0, 0) * Vector3(0, radius + 0.02f, 0);
                add(box, At(c + offset, {a, 0, 0}, {width * 0.9f, 0.12f, 0.22f}), kTyre);
            }
            // The tyre's side is 0.475 from its centre. The rim reaches 0.49 and the hub after it
            // 0.55, so each shows in front of the one before.
            add(rim, At(c + Vector3(sx * 0.44f, 0, 0), {0, 0, 90}, {0.55f, 0.1f, 0.55f}), kMetal);
            add(rim, At(c + Vector3(sx * 0.5f, 0, 0), {0, 0, 90}, {0.2f, 0.1f, 0.2f}), kStripe);
            const Vector3 mount(sx * 0.55f, 1.4f, sz * 1.6f);
            const Vector3 d = c - mount;
            const float len = d.magnitude();
            // Taking the absolute x gives the same tilt for both sides, and sx then mirrors it.
            // Here the offset is 0.9 across and 0.35 down, which makes an arm about 0.97 long
            // tilted by about 21 degrees.
            const float tilt = Mathf::Atan2(d.y, std::fabs(d.x)) * Mathf::Rad2Deg;
            add(box, At((c + mount) * 0.5f, {0, 0, sx * tilt}, {len, 0.14f, 0.18f}), kMetal);
            // The strut stands 0.3 above the arm's middle and is moved 0.25 towards the truck's
            // centre, clear of the arm itself.
            add(bar,
                At((c + mount) * 0.5f + Vector3(0, 0.3f, sz * -0.25f), {0, 0, sx * -25.0f},
                   {0.08f, 0.45f, 0.08f}),
                kStripe);
        }
    auto mesh = MeshFactory::Combine(parts, 2);
    mesh->SetName(std::string("Monster Truck ") + look.name);
    return mesh;
}

// What a truck's shadow needs: body, cab and plain tyres (about 350 triangles).
std::shared_ptr<Mesh> TruckShadowMesh() {
    // Built on the first call and then shared by all the trucks, which is possible because the
    // shape doesn't depend on the look.
    static std::shared_ptr<Mesh> mesh;
    if (mesh) return mesh;
    auto box = MeshFactory::Box();
    auto tyre = MeshFactory::Cylinder(1.0f, 1.0f, 14, true, true);
    std::vector<MeshFactory::Part> parts = {
        {box.get(), At({0, 2.05f, 0}, {}, {2.1f, 0.75f, 4.6f})},
        {box.get(), At({0, 2.95f, -0.2f}, {}, {1.9f, 1.05f, 1.6f})},
        {box.get(), At({0, 1.35f, 0}, {}, {1.2f, 0.35f, 4.4f})},
        {box.get(), At({0, 3.5f, -1.7f}, {}, {1.7f, 0.14f, 0.14f})},
    };
    // The radius of 1.1 lies between the bare tyre's 1.05 and the tread blocks' tips at 1.13, so
    // the plain wheel casts nearly the same outline.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            parts.push_back(
                {tyre.get(), At({sx * 1.45f, 1.05f, sz * 1.6f}, {0, 0, 90}, {1.1f, 0.95f, 1.1f})});
    mesh = MeshFactory::Combine(parts);
    return mesh;
}

std::shared_ptr<Texture2D> DirtTexture() {
    auto t = std::make_shared<Texture2D>(128, 128, TextureFormat::RGBA32, true, "Dirt");
    // The fixed seed gives the same grain on every run. One value is drawn per pixel, so changing
    // the loop order would change the pattern.
    RandomGenerator rng(7);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The brightness stays near white, about 0.86 to 1.04, as random grain plus a gentle
            // wave; the ground's colour comes from its material.
            const float n =
                0.90f + 0.10f * rng.value() +
                0.04f * std::sin(static_cast<float>(x) * 0.19f) * std::cos(static_cast<float>(y) * 0.23f);
            t->SetPixel(x, y, Color(n, n * 0.98f, n * 0.95f));
        }
    t->filterMode = FilterMode::Trilinear;
    t->Apply();
    return t;
}

void BuildWorld() {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 70.0f;
    // The ground ends at z 300, about 322 from the camera, so its far edge lies beyond the
    // distance where the fog is full.
    RenderSettings::fogEndDistance = 320.0f;

    GameObject* camGo = GameObject::Create("Showroom Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 600.0f;
    camGo->transform().SetPosition({2.0f, 8.0f, -22.0f});
    // The position has to be set first, because the direction to the target is worked out from it.
    camGo->transform().LookAt(Vector3(7.0f, 1.5f, 8.0f));

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.93f, 0.80f);
    light->intensity = 1.25f;
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.9f;
    sun->transform().SetRotation(Quaternion::Euler(30.0f, 80.0f, 0.0f));

    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(LayerMask::Ground);
    ground->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Plane(600.0f, 600.0f, 4, 4));
    auto dirt = Paint("Desert Ground", Color(0.86f, 0.62f, 0.40f));
    dirt->SetMainTexture(DirtTexture());
    dirt->SetMainTextureScale({60.0f, 60.0f});
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(dirt);

    // Mesas and scrub on the horizon.
    auto rock = Paint("Mesa", Color(0.70f, 0.33f, 0.22f));
    auto scrub = Paint("Scrub", Color(0.36f, 0.52f, 0.24f));
    // Each set is one mesh: a single draw however many pieces it has.
    auto mesaMesh = MeshFactory::Cylinder(1.0f, 1.0f, 7, true, true);
    const Vector3 mesas[] = {{-70, 0, 150}, {-20, 0, 190}, {40, 0, 170}, {110, 0, 140}, {170, 0, 210}};
    std::vector<MeshFactory::Part> mesaParts;
    for (size_t i = 0; i < std::size(mesas); ++i) {
        // The remainders vary the sizes without a table: heights cycle through 16, 23 and 30,
        // radii alternate between 18 and 28. The last mesa, i = 4, gets height 23 and radius 18.
        // Raising each by half its height puts its foot on the ground.
        const float h = 16.0f + static_cast<float>(i % 3) * 7.0f,
                    r = 18.0f + static_cast<float>(i % 2) * 10.0f;
        mesaParts.push_back({mesaMesh.get(), At(mesas[i] + Vector3(0, h * 0.5f, 0),
                                                {0, static_cast<float>(i) * 40.0f, 0}, {r, h, r * 0.7f})});
    }
    GameObject* mesaSet = GameObject::Create("Mesas");
    mesaSet->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Combine(mesaParts));
    mesaSet->AddComponent<MeshRenderer>()->SetSharedMaterial(rock);

    auto bush = MeshFactory::Sphere(1.0f, 7, 4, true);
    // Another fixed seed, so the bushes stand in the same places each time. The draws go x, z,
    // size for each bush, and adding or reordering one moves all that follow.
    RandomGenerator rng(3);
    std::vector<MeshFactory::Part> bushParts;
    for (int i = 0; i < 24; ++i) {
        const float x = rng.Range(-60.0f, 80.0f), z = rng.Range(22.0f, 110.0f);
        const float s = rng.Range(0.6f, 1.6f);
        bushParts.push_back({bush.get(), At({x, s * 0.35f, z}, {}, {s, s * 0.7f, s})});
    }
    GameObject* scrubSet = GameObject::Create("Scrub");
    scrubSet->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Combine(bushParts));
    scrubSet->AddComponent<MeshRenderer>()->SetSharedMaterial(scrub);

    // The line-up: two staggered rows angled towards the camera.
    auto body = Paint("Truck", Color::white());
    // Both materials are white because the trucks' colours are in the vertices; a tint here would
    // show on the whole line-up.
    auto lamps = Paint("Lamp", Color::white());
    lamps->SetColor("_EmissionColor", Color(0.9f, 0.85f, 0.6f));
    for (int i = 0; i < Showroom::kTrucks; ++i) {
        // Four trucks to a row, the second row shifted by half a gap so that it shows between the
        // first. Truck 5 is row 1, column 1: x is 1 + 7.2 + 3.6 = 11.8, z is 10 + 1 = 11, and it
        // faces 205 - 12 = 193 degrees.
        const int row = i / 4, col = i % 4;
        GameObject* t = GameObject::Create("Truck " + std::to_string(i));
        t->transform().SetPosition({1.0f + static_cast<float>(col) * 7.2f + static_cast<float>(row) * 3.6f,
                                    0.0f, static_cast<float>(row) * 10.0f + static_cast<float>(col) * 1.0f});
        t->transform().SetRotation(Quaternion::Euler(0.0f, 205.0f - static_cast<float>(col) * 12.0f, 0.0f));
        t->AddComponent<MeshFilter>()->SetSharedMesh(TruckMesh(kLooks[i]));
        auto* r = t->AddComponent<MeshRenderer>();
        // The order must follow the sub-meshes: 0 is the body, 1 the lamps.
        r->SetSharedMaterials({body, lamps});
        r->shadowCasterMesh = TruckShadowMesh();
    }

    GameObject* title = GameObject::Create("Title3D");
    auto* tm = title->AddComponent<TextMesh>();
    tm->SetText("DUSTBOWL");
    tm->characterSize = 3.4f;
    tm->fontSize = 96;
    tm->SetColor(Color(1.0f, 0.55f, 0.12f));
    title->transform().SetPosition({15.0f, 12.0f, 34.0f});
    title->transform().SetRotation(Quaternion::Euler(0.0f, 8.0f, 0.0f));
}

// The anchor serves as the pivot too, so the position runs from a corner of the parent to the same
// corner of the label. With {0, 1} that is the top left, and y is negative to go down.
Text* Label(Transform* parent, const char* name, std::string_view text, int size, Color c, Vector2 anchor,
            Vector2 pos, Vector2 box, TextAnchor align = TextAnchor::MiddleLeft,
            FontStyle style = FontStyle::Normal) {
    Text* t = UIFactory::CreateText(name, parent, text, size, c, align, style);
    UIFactory::Place(&t->gameObject(), anchor, pos, box, anchor);
    return t;
}

Image* Bar(Transform* parent, const char* name, Vector2 pos, Vector2 size, float fill, Color color,
           const char* sprite) {
    Image* track = UIFactory::CreateImage(std::string(name) + " Track", parent, GameTheme::track, sprite);
    // The sprite name must not be null, since its first character is read: a named sprite is drawn
    // sliced, an empty name as a plain rectangle.
    track->type = sprite[0] ? ImageType::Sliced : ImageType::Simple;
    UIFactory::Place(&track->gameObject(), {0, 1}, pos, size, {0, 1});
    Image* f = UIFactory::CreateImage(name, &track->transform(), color, sprite);
    f->type = ImageType::Filled;
    f->fillMethod = FillMethod::Horizontal;
    f->SetFillAmount(fill);
    f->raycastTarget = false;
    // The fill covers the whole track as its child, and the fill amount alone decides how much of
    // it is drawn.
    UIFactory::Stretch(&f->gameObject());
    return f;
}

void BuildInterface() {
    GameObject* canvas = UIFactory::CreateCanvas("Canvas");
    Transform* root = &canvas->transform();

    // The garage panel on the left.
    Image* panel = UIFactory::CreatePanel("Panel", root, GameTheme::panel);
    // The height of 984 and a margin of 48 above and below add up to 1080.
    UIFactory::Place(&panel->gameObject(), {0, 1}, {48, -48}, {620, 984}, {0, 1});
    Transform* p = &panel->transform();
    Label(p, "Title", "SHOWROOM", 72, GameTheme::text, {0, 1}, {44, -40}, {532, 88}, TextAnchor::MiddleLeft,
          FontStyle::Bold);
    Label(p, "Subtitle", "Pick your truck for the dust bowl", 30, GameTheme::mutedText, {0, 1}, {46, -124},
          {532, 40});
    Text* name = Label(p, "TruckName", kLooks[0].name, 48, GameTheme::primary, {0, 1}, {44, -196}, {532, 60},
                       TextAnchor::MiddleLeft, FontStyle::Bold);
    Label(p, "TruckClass", "MONSTER 4x4  |  V8 TWIN TURBO", 26, GameTheme::mutedText, {0, 1}, {46, -258},
          {532, 34});

    struct Stat {
        const char* label;
        float value;
    };
    const Stat stats[] = {
        {"SPEED", 0.82f}, {"ACCEL", 0.64f}, {"GRIP", 0.55f}, {"ARMOR", 0.91f}, {"NITRO", 0.38f}};
    for (size_t i = 0; i < std::size(stats); ++i) {
        // Rows are 62 apart, from -322 for the first to -570 for the fifth, which leaves room
        // before the ride height label at -642.
        const float y = -322.0f - 62.0f * static_cast<float>(i);
        Label(p, "StatLabel", stats[i].label, 28, GameTheme::text, {0, 1}, {46, y}, {150, 40},
              TextAnchor::MiddleLeft, FontStyle::Bold);
        // The label is 40 high and the bar 24, so starting the bar 8 lower centres it on the text.
        Bar(p, "StatBar", {200, y - 8}, {300, 24}, stats[i].value,
            i % 2 ? GameTheme::accent : GameTheme::primary, "UI/Circle");
        // The cast drops any fraction of a percent; 0.82 is shown as 82.
        Label(p, "StatValue", std::to_string(static_cast<int>(stats[i].value * 100)), 28, GameTheme::text,
              {0, 1}, {516, y}, {60, 40}, TextAnchor::MiddleRight);
    }

    Label(p, "RideHeightLabel", "RIDE HEIGHT", 28, GameTheme::text, {0, 1}, {46, -642}, {300, 40},
          TextAnchor::MiddleLeft, FontStyle::Bold);
    Slider* slider = UIFactory::CreateSlider("RideHeight", p, 0.0f, 1.0f, 0.6f);
    UIFactory::Place(&slider->gameObject(), {0, 1}, {46, -690}, {528, 56}, {0, 1});

    Toggle* toggle = UIFactory::CreateToggle("DustToggle", p, "Dust trails", true);
    UIFactory::Place(&toggle->gameObject(), {0, 1}, {46, -766}, {400, 56}, {0, 1});

    Button* select = UIFactory::CreateButton("SelectButton", p, "SELECT", GameTheme::primary);
    auto* lift = select->gameObject().AddComponent<Shadow>();
    lift->effectColor = GameTheme::shadow;
    lift->effectDistance = {0.0f, -6.0f};
    UIFactory::Place(&select->gameObject(), {0, 1}, {46, -846}, {528, 96}, {0, 1});
    Text* status = Label(p, "StatusText", "Tap SELECT to choose", 28, GameTheme::mutedText, {0, 1},
                         {46, -944}, {528, 36}, TextAnchor::MiddleCenter);
    // The button cycles through the line-up and says which truck is chosen.
    auto pick = std::make_shared<int>(0);
    // The listener holds Refs and checks each before use, so it skips a label that no longer
    // resolves.
    Ref<Text> statusRef(status), nameRef(name);
    // The count is held by a shared pointer, so copies of the listener keep one count. The first
    // click reports SANDSTORM as selected and moves the heading on to MUDSLINGER: the heading
    // names the truck that the next click will choose. The eighth click brings it back to
    // SANDSTORM.
    select->onClick.AddPersistentListener([pick, statusRef, nameRef] {
        const TruckLook& look = kLooks[*pick % Showroom::kTrucks];
        if (Text* s = statusRef.get()) s->SetText(std::string(look.name) + " selected");
        *pick += 1;
        if (Text* n = nameRef.get()) n->SetText(kLooks[*pick % Showroom::kTrucks].name);
    });

    // The race HUD cluster at the top right: position, lap, time, speedometer and nitro.
    Image* hud = UIFactory::CreatePanel("HudPanel", root, GameTheme::panel);
    // Anchored to the top right corner, so negative offsets move the panel inwards.
    UIFactory::Place(&hud->gameObject(), {1, 1}, {-48, -48}, {520, 300}, {1, 1});
    Transform* h = &hud->transform();
    Label(h, "PosLabel", "POS", 26, GameTheme::mutedText, {0, 1}, {32, -26}, {120, 32},
          TextAnchor::MiddleLeft, FontStyle::Bold);
    Label(h, "PosValue", "1/8", 64, GameTheme::text, {0, 1}, {30, -58}, {200, 76}, TextAnchor::MiddleLeft,
          FontStyle::Bold);
    Label(h, "LapLabel", "LAP", 26, GameTheme::mutedText, {0, 1}, {32, -140}, {120, 32},
          TextAnchor::MiddleLeft, FontStyle::Bold);
    Label(h, "LapValue", "2/3", 64, GameTheme::text, {0, 1}, {30, -172}, {200, 76}, TextAnchor::MiddleLeft,
          FontStyle::Bold);
    Label(h, "Time", "01:23:45", 30, GameTheme::text, {0, 1}, {32, -254}, {200, 36}, TextAnchor::MiddleLeft);
    Image* ring = UIFactory::CreateImage("GaugeRing", h, GameTheme::track, "UI/Ring");
    UIFactory::Place(&ring->gameObject(), {1, 1}, {-28, -28}, {220, 220}, {1, 1});
    Image* gauge = UIFactory::CreateImage("GaugeFill", &ring->transform(), GameTheme::primary, "UI/Ring");
    gauge->type = ImageType::Filled;
    gauge->fillMethod = FillMethod::Radial360;
    gauge->fillOrigin = 0;
    gauge->SetFillAmount(0.62f);
    UIFactory::Stretch(&gauge->gameObject());
    Image* needle = UIFactory::CreateImage("Needle", &ring->transform(), GameTheme::text, "UI/RoundedRect");
    needle->type = ImageType::Sliced;
    needle->pixelsPerUnitMultiplier = 4.0f;
    // The pivot is the middle of the needle's lower end, set on the ring's centre, so the rotation
    // below swings it about its base. At 92 long it stays inside the ring's radius of 110.
    UIFactory::Place(&needle->gameObject(), {0.5f, 0.5f}, {0, 0}, {10, 92}, {0.5f, 0.0f});
    needle->transform().SetLocalRotation(Quaternion::Euler(0, 0, -72.7f));
    Label(&ring->transform(), "Speed", "87", 56, GameTheme::text, {0.5f, 0.5f}, {0, -30}, {160, 64},
          TextAnchor::MiddleCenter, FontStyle::Bold);
    Label(&ring->transform(), "Unit", "KMH", 22, GameTheme::mutedText, {0.5f, 0.5f}, {0, -72}, {120, 28},
          TextAnchor::MiddleCenter);
    // Anchored on the right, unlike the bar: its right edge is at 520 - 240 = 280 from the panel's
    // left, 10 short of the bar at 290.
    Label(h, "NitroLabel", "NITRO", 22, GameTheme::mutedText, {1, 1}, {-240, -246}, {90, 26},
          TextAnchor::MiddleRight, FontStyle::Bold);
    // Square ends, so its filled length can be measured exactly.
    Bar(h, "NitroBar", {290, -246}, {200, 26}, Showroom::kNitroFill, GameTheme::accent, "");

    // The line-up's names along the bottom.
    for (int i = 0; i < Showroom::kTrucks; ++i) {
        Image* chip =
            UIFactory::CreateImage("Chip", root, i == 0 ? GameTheme::primary : GameTheme::panel, "UI/Circle");
        chip->type = ImageType::Sliced;
        // The chips begin at 720, right of the garage panel's edge at 668, with a gap of 10
        // between them. The last starts at 720 + 7 * 146 = 1742 and ends at 1878.
        UIFactory::Place(&chip->gameObject(), {0, 0}, {720.0f + 146.0f * static_cast<float>(i), 40},
                         {136, 48}, {0, 0});
        Text* t = UIFactory::CreateText("ChipName", &chip->transform(), kLooks[i].name, 20, GameTheme::text,
                                        TextAnchor::MiddleCenter, FontStyle::Bold);
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        // The text may shrink from 20 to 12 so that the longer names fit the 120 units left
        // between the side margins.
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 12;
        t->resizeTextMaxSize = 20;
        UIFactory::Stretch(&t->gameObject(), 8, 0, 8, 0);
    }
}

}  // namespace

void Showroom::Build(Scene&) {
    BuildWorld();
    BuildInterface();
}

void RegisterShowroomScene() {
    SceneManager::Register(Showroom::kSceneName, &Showroom::Build);
}

}  // namespace content
