/*
 * Builds the main menu scene in code and registers it, along with preview scenes that open the
 * same menu on a chosen screen. Build readies services and content first, then the showroom, then
 * a MenuManager whose lists it fills. PlaceTruck writes each truck and its paintable materials
 * back into the manager's own vehicle entries, and the layout is built last, on the filled
 * manager. The track list and track index are static members of MenuManager, so they are not tied
 * to one manager object. A preview runs the same Build and adds a ScreenPreview, which drives the
 * manager through its own handlers.
 */
#include "content/menu/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/menu/GameServices.h"
#include "content/menu/MenuContent.h"
#include "content/menu/MenuLayout.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "game/menu/MenuManager.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::Material;
using eng::MeshFactory;
using eng::Quaternion;
using eng::Vector3;
using game::MenuManager;

namespace {

// Where the turntable stands and how the camera looks at it: a three-quarter front view with the
// truck a little right of centre, leaving the left of the screen to the menus.
const Vector3 kTurntable{0.0f, 0.0f, 0.0f};
const Vector3 kCameraAt{5.2f, 4.0f, 12.5f};
// Aiming at x 3.6 instead of the turntable's 0 is what moves the truck off centre: seen from the
// camera, the truck lies about 22.6 degrees off the z axis and the aim about 7.3, so it appears
// some 15 degrees to the side. Change this together with the camera position.
const Vector3 kCameraLooksAt{3.6f, 1.4f, 0.0f};
// The truck faces the camera, turned a little to show its flank.
constexpr float kTruckFacing = 35.0f;

std::shared_ptr<Material> Paint(const char* name, Color c, float gloss = 0.2f) {
    auto m = std::make_shared<Material>("Standard", name);
    m->SetColor(c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

GameObject* Drawn(const char* name, std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<Material> material,
                  Vector3 position, Quaternion rotation = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<eng::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(std::move(material));
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    return go;
}

// A round soft shadow to lie under the truck: real shadow maps cost more than a whole menu frame
// on a software renderer.
std::shared_ptr<eng::Texture2D> BlobTexture() {
    const int n = 64;
    auto t = std::make_shared<eng::Texture2D>(n, n, eng::TextureFormat::RGBA32, false, "Menu Blob Shadow");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres map to -1..1 on both axes, so column 0 gives u = -0.984 and column 63
            // gives 0.984.
            const float u = (x + 0.5f) / n * 2.0f - 1.0f, v = (y + 0.5f) / n * 2.0f - 1.0f;
            const float d = std::sqrt(u * u + v * v);
            // The corners lie further than 1 from the centre, so without the clamp their negative
            // values would give the shadow a faint square outline.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // A smoothstep falloff scaled to a peak of 0.6: halfway out, a = 0.5 gives 0.5 * 0.6 =
            // 0.3 alpha, and the edge fades to 0 with no visible rim.
            t->SetPixel(x, y, Color(0, 0, 0, 0.6f * a * a * (3.0f - 2.0f * a)));
        }
    t->Apply();
    return t;
}

eng::Camera* BuildShowroom() {
    eng::RenderSettings::fog = false;
    eng::RenderSettings::ambientSkyColor = Color(0.55f, 0.52f, 0.50f);
    eng::RenderSettings::ambientEquatorColor = Color(0.42f, 0.36f, 0.30f);
    eng::RenderSettings::ambientGroundColor = Color(0.22f, 0.17f, 0.13f);

    GameObject* camGo = GameObject::Create("Menu Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->clearFlags = eng::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.16f, 0.11f, 0.08f);
    cam->fieldOfView = 42.0f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 200.0f;
    camGo->transform().SetPosition(kCameraAt);
    // The position has to be set first, because the look direction is worked out from where the
    // camera stands.
    camGo->transform().LookAt(kCameraLooksAt);

    // A warm key light from the front left and a cool fill from behind: no shadow maps.
    GameObject* sun = GameObject::Create("Key Light");
    auto* key = sun->AddComponent<eng::Light>();
    key->color = Color(1.0f, 0.9f, 0.78f);
    key->intensity = 1.2f;
    key->shadows = eng::LightShadows::None;
    sun->transform().SetRotation(Quaternion::Euler(40.0f, 150.0f, 0.0f));
    GameObject* fillGo = GameObject::Create("Fill Light");
    auto* fill = fillGo->AddComponent<eng::Light>();
    fill->color = Color(0.55f, 0.7f, 0.95f);
    fill->intensity = 0.45f;
    fill->shadows = eng::LightShadows::None;
    fillGo->transform().SetRotation(Quaternion::Euler(25.0f, -40.0f, 0.0f));

    Drawn("Floor", MeshFactory::Cylinder(40.0f, 0.2f, 48, true, true), Paint("Menu Floor", Color(0.30f, 0.22f, 0.17f)),
          {0, -0.1f, 0});
    // Heights stack up from the floor's top at y = 0: a disc 0.16 thick centred at 0.08 has its
    // top at 0.16, which is also the height PlaceTruck stands the trucks on. Change both together.
    Drawn("Turntable", MeshFactory::Cylinder(3.5f, 0.16f, 48, true, true),
          Paint("Menu Turntable", Color(0.20f, 0.20f, 0.22f), 0.6f), kTurntable + Vector3(0, 0.08f, 0));
    // Slightly wider and lower than the disc, with its top at 0.1, so only a thin orange ring
    // shows around the foot.
    Drawn("Turntable Rim", MeshFactory::Cylinder(3.62f, 0.1f, 48, true, true),
          Paint("Menu Turntable Rim", Color(1.0f, 0.5f, 0.08f), 0.5f), kTurntable + Vector3(0, 0.05f, 0));

    // The back wall: a half ring of tall panels behind the turntable, orange light strips on top.
    std::vector<MeshFactory::Part> panels, strips;
    // The parts below hold raw pointers to this mesh, so it must stay alive until both Combine
    // calls are done.
    auto box = MeshFactory::Box();
    for (int i = 0; i <= 10; ++i) {
        // The panels run from -90 to 90 degrees: i = 0 stands at (-16, 0, 0), i = 5 at (0, 0, -16)
        // and i = 10 at (16, 0, 0). Neighbours are about 5.0 apart, so the panel width of 5.2
        // closes the joints; a larger radius or step needs wider panels.
        const float a = (-90.0f + 18.0f * static_cast<float>(i)) * eng::Mathf::Deg2Rad;
        const Vector3 at(std::sin(a) * 16.0f, 0, -std::cos(a) * 16.0f);
        // Turning by the opposite of the ring angle keeps each panel's width running along the
        // ring.
        const float yaw = -a * eng::Mathf::Rad2Deg;
        panels.push_back({box.get(), eng::Matrix4x4::TRS(at + Vector3(0, 4.5f, 0), Quaternion::Euler(0, yaw, 0),
                                                         {5.2f, 9.0f, 0.4f})});
        // At 4.6 wide the strips are narrower than the panel spacing, so they read as separate
        // lamps.
        strips.push_back({box.get(), eng::Matrix4x4::TRS(at + Vector3(0, 7.6f, 0.25f), Quaternion::Euler(0, yaw, 0),
                                                         {4.6f, 0.18f, 0.1f})});
    }
    Drawn("Back Wall", MeshFactory::Combine(panels), Paint("Menu Wall", Color(0.36f, 0.27f, 0.21f)), {});
    auto glow = Paint("Menu Strip", Color(1.0f, 0.55f, 0.15f));
    glow->SetColor("_EmissionColor", Color(1.0f, 0.45f, 0.1f));
    Drawn("Light Strips", MeshFactory::Combine(strips), glow, {});

    auto blob = std::make_shared<Material>("Transparent/Diffuse", "Menu Blob Shadow");
    blob->SetMainTexture(BlobTexture());
    // Lies 0.01 above the turntable's top, since two surfaces at the same height would flicker
    // against each other.
    Drawn("Blob Shadow", MeshFactory::Plane(6.4f, 7.6f), blob, kTurntable + Vector3(0, 0.17f, 0));
    return cam;
}

// The display truck of one menu entry, with its own body and rim materials so painting it on the
// turntable leaves the template (and the race's trucks) as they are.
void PlaceTruck(game::MenuVehicle& v) {
    GameObject* original = eng::Resources::Load("GarageVehicles/" + v.resourceName);
    // The entry's vehicle stays unset when the resource is missing, which is why Build checks it
    // before switching trucks on or off.
    if (!original) return;
    GameObject* truck = eng::Instantiate(*original, kTurntable + Vector3(0, 0.16f, 0),
                                         Quaternion::Euler(0, kTruckFacing, 0));
    truck->SetName("Menu " + v.resourceName);
    v.vehicle = truck;
    if (eng::Transform* body = truck->transform().Find("Body/BodyMesh"))
        if (auto* r = body->gameObject().GetComponent<eng::MeshRenderer>()) v.vehicleBody = r->material();
    eng::Transform* wheels = truck->transform().Find("Wheel Models");
    // A truck without wheel models still keeps the body material found above; only its rims are
    // left unset.
    if (!wheels) return;
    std::shared_ptr<Material> rim;
    for (int i = 0; i < wheels->childCount(); ++i) {
        eng::Transform* tyre = wheels->GetChild(i)->Find("Tyre");
        auto* r = tyre ? tyre->gameObject().GetComponent<eng::MeshRenderer>() : nullptr;
        // Slots 1 and 2 are replaced below, so a tyre with fewer than three materials keeps what
        // it has.
        if (!r || r->sharedMaterials().size() < 3) continue;
        // The first suitable tyre supplies the copy and the later ones reuse it, so one colour
        // change reaches all the wheels that were switched over.
        if (!rim) {
            rim = std::make_shared<Material>(*r->sharedMaterials()[1]);
            rim->SetName(rim->name() + " (Menu)");
        }
        r->SetSharedMaterials({r->sharedMaterials()[0], rim, rim});
    }
    // Stays null when no tyre qualified, so code that paints the rims has to allow for that.
    v.VehicleRims = rim;
}

void Build(eng::Scene&) {
    GameServices::Ensure();
    MenuContent::Register();
    eng::Camera* camera = BuildShowroom();

    GameObject* holder = GameObject::Create("MenuManager");
    auto* menu = holder->AddComponent<game::MenuManager>();
    menu->mainCamera = camera;
    menu->menuVehicles = MenuContent::Vehicles();
    menu->bodyColors = MenuContent::BodyColors();
    menu->rims = MenuContent::Rims();
    game::MenuManager::menuTracks = MenuContent::Tracks();
    const int tracks = static_cast<int>(game::MenuManager::menuTracks.size());
    // The index is static and may hold a value from before this build. With 5 tracks, a stored 5
    // or -1 goes back to 0; an empty list also ends at 0, so 0 does not prove that a track exists.
    if (game::MenuManager::trackIndex < 0 || game::MenuManager::trackIndex >= tracks)
        game::MenuManager::trackIndex = 0;
    MenuContent::KeyClashes(menu->menuVehicles, game::MenuManager::menuTracks);  // logs each clash

    // Taken by reference because PlaceTruck stores the truck and its materials in the entry; a
    // copy would lose them.
    for (game::MenuVehicle& v : menu->menuVehicles) {
        PlaceTruck(v);
        // All trucks share one spot on the turntable, so only the first entry's is left active.
        // Comparing addresses picks the entry by position, even if two entries name the same
        // resource.
        if (GameObject* go = v.vehicle.get()) go->SetActive(&v == &menu->menuVehicles.front());
    }
    MenuLayout::Build(*menu);
}

// Opens one screen of the menu on its first frame, for pictures of the screens.
class ScreenPreview : public eng::Behaviour {
public:
    MenuManager::State screen = MenuManager::State::Main;

    void Update() override {
        // Keeps waiting, frame by frame, until the manager has set its instance, then acts a
        // single time.
        if (done_ || !MenuManager::instance) return;
        done_ = true;
        MenuManager& menu = *MenuManager::instance;
        // Paint is reached by way of vehicle select, so Customize runs both steps in that order.
        // Main matches no branch and leaves the menu as it opened.
        if (screen == MenuManager::State::VehicleSelect || screen == MenuManager::State::Customize)
            menu.VehicleSelect();
        if (screen == MenuManager::State::Customize) menu.Customize();
        if (screen == MenuManager::State::TrackSelect) menu.TrackSelect();
        if (screen == MenuManager::State::Settings) menu.Settings();
        if (screen == MenuManager::State::Loading) {
            menu.TrackSelect();
            menu.StartShownTrack();
        }
    }

private:
    bool done_ = false;
};

void RegisterPreview(const char* name, MenuManager::State screen) {
    // The screen is captured by value because the builder runs after this function has returned.
    eng::SceneManager::Register(name, [screen](eng::Scene& scene) {
        Build(scene);
        GameObject::Create("Menu Preview")->AddComponent<ScreenPreview>()->screen = screen;
    });
}

}  // namespace

void MenuScene::Register() {
    eng::SceneManager::Register(MenuScene::kSceneName, &Build);
    eng::SceneManager::AddAlias("Menu", MenuScene::kSceneName);
    RegisterPreview("Menu Preview Vehicle", MenuManager::State::VehicleSelect);
    RegisterPreview("Menu Preview Track", MenuManager::State::TrackSelect);
    RegisterPreview("Menu Preview Paint", MenuManager::State::Customize);
    RegisterPreview("Menu Preview Settings", MenuManager::State::Settings);
    // The race on the shown track really starts: pictures of a few frames later show its loading.
    RegisterPreview("Menu Preview Race Start", MenuManager::State::Loading);
}

}  // namespace content
