/*
 * Registers scenes for looking at the game's content outside a race. The gallery puts the vehicles
 * on turntables beside a track, under a flying camera and a sheet of icons. The track previews
 * park trucks on the grid, and the cockpit preview builds on one of these, finding its objects by
 * name and tag before moving the camera into a truck. Each scene is put together inside its
 * registered callback.
 */
#include "content/gallery/GalleryScene.h"

#include <string>
#include <vector>

#include "content/gallery/Flyover.h"
#include "content/gallery/Turntable.h"
#include "content/geometry/MeshShapes.h"
#include "content/icons/GameIcons.h"
#include "content/kit/ContentMaterials.h"
#include "content/kit/SceneKit.h"
#include "content/scene/TrackInfo.h"
#include "content/scene/TrackScene.h"
#include "content/tracks/TrackPlans.h"
#include "content/trucks/MotorbikeBuilder.h"
#include "content/trucks/TruckModel.h"
#include "content/trucks/TruckTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::UIFactory;
using eng::Vector2;
using eng::Vector3;

namespace {

constexpr float kSpacing = 9.5f;

MeshData TurntableMesh() {
    MeshData m = MeshShapes::Prism(3.6f, 3.5f, 0.25f, 24, Color{0.16f, 0.16f, 0.18f, 1.0f});
    Pose ring;
    // The layers are stacked by height: the ring starts at 0.25, where the base ends, and the top
    // at 0.25 + 0.04 = 0.29. Changing one thickness means moving the layers above it.
    ring.position = {0.0f, 0.25f, 0.0f};
    m.Append(MeshShapes::Prism(3.5f, 3.5f, 0.04f, 24, Color{0.95f, 0.5f, 0.1f, 1.0f}, true), ring);
    Pose top;
    top.position = {0.0f, 0.29f, 0.0f};
    m.Append(MeshShapes::Prism(3.1f, 3.1f, 0.02f, 24, Color{0.22f, 0.22f, 0.24f, 1.0f}, true), top);
    return m;
}

void IconSheet() {
    GameObject* canvas = UIFactory::CreateCanvas("IconSheet", 10);
    eng::Text* title = UIFactory::CreateText("Title", &canvas->transform(), "DUSTBOWL GALLERY", 54,
                                             Color{1.0f, 1.0f, 1.0f, 1.0f}, eng::TextAnchor::MiddleLeft,
                                             eng::FontStyle::Bold);
    UIFactory::Place(&title->gameObject(), {0.0f, 1.0f}, {40.0f, -50.0f}, {900.0f, 80.0f}, {0.0f, 0.5f});
    std::vector<GameIcons::Named> icons = GameIcons::All();
    const int columns = 6;
    const float cell = 64.0f, pad = 18.0f;
    // Rounds up so a partly filled last row gets its space: 13 icons in 6 columns give (13 + 5) /
    // 6 = 3 rows.
    int rows = static_cast<int>((icons.size() + columns - 1) / columns);
    eng::Image* panel = UIFactory::CreatePanel("Panel", &canvas->transform(), Color{0.05f, 0.05f, 0.06f, 0.85f});
    // The extra 50 makes room for the label above the grid. Three rows give a panel of 420 by 278.
    Vector2 size{columns * cell + pad * 2.0f, rows * cell + pad * 2.0f + 50.0f};
    UIFactory::Place(&panel->gameObject(), {1.0f, 0.5f}, {-30.0f, 0.0f}, size, {1.0f, 0.5f});
    eng::Text* label = UIFactory::CreateText("Label", &panel->transform(), "ICONS", 30, Color{0.95f, 0.55f, 0.15f, 1.0f},
                                             eng::TextAnchor::MiddleLeft, eng::FontStyle::Bold);
    UIFactory::Place(&label->gameObject(), {0.0f, 1.0f}, {pad, -32.0f}, {300.0f, 40.0f}, {0.0f, 0.5f});
    for (size_t i = 0; i < icons.size(); ++i) {
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        eng::Image* img = UIFactory::CreateImage(icons[i].name, &panel->transform(), Color::white());
        img->sprite = icons[i].sprite;
        // Positions run from the panel's top-left corner with y going down as negative values, and
        // the half cell aims at the cell's centre. The first icon lands at (50, -92), and
        // shrinking it by 6 leaves a gap between neighbours.
        UIFactory::Place(&img->gameObject(), {0.0f, 1.0f},
                         {pad + (col + 0.5f) * cell, -60.0f - (row + 0.5f) * cell}, {cell - 6.0f, cell - 6.0f});
    }
}

void Showcase(GameObject* vehicle, int slot, int count, eng::Transform* parent, const MeshData& table) {
    // Centres the row on z = 0 whatever the count: five vehicles stand at -19, -9.5, 0, 9.5 and
    // 19.
    float z = (slot - (count - 1) * 0.5f) * kSpacing;
    GameObject* stand = SceneKit::Drawn("Turntable " + std::to_string(slot + 1), parent, table,
                                        {ContentMaterials::World()});
    stand->transform().SetPosition({0.0f, 0.0f, z});
    // Neighbouring stands turn in opposite directions.
    stand->AddComponent<Turntable>()->degreesPerSecond = slot % 2 ? -22.0f : 22.0f;
    // The vehicle becomes a child of the stand so that it turns with it; the pose set next is
    // therefore relative to the stand. Headings step by 45 degrees from 30, so slot 8 faces the
    // same way as slot 0.
    vehicle->transform().SetParent(&stand->transform(), false);
    vehicle->transform().SetLocalPositionAndRotation({0.0f, 0.3f, 0.0f},
                                                     eng::Quaternion::Euler(0.0f, 30.0f + slot * 45.0f, 0.0f));
}

void BuildGallery() {
    TrackInfo* info = TrackScene::Build(TrackPlans::Named("Track # 1"), false);
    if (!info) return;
    GameObject* show = GameObject::Create("Showcase");
    // One mesh is built here and handed to every stand.
    MeshData table = TurntableMesh();
    std::vector<GameObject*> vehicles;
    for (int i = 0; i < TruckStyle::kCount; ++i) {
        GameObject* t = TruckTemplates::BuildDisplay(i);
        t->SetName(TruckStyle::ForIndex(i).name);
        vehicles.push_back(t);
    }
    // The row ends with two vehicles that are not in the style list, a rival and a motorbike, so
    // it holds TruckStyle::kCount + 2 stands.
    TruckOptions rival;
    rival.name = "Rival";
    rival.physics = false;
    rival.paint = ContentMaterials::Named("AIPaintMaterial/Buggy0");
    rival.decal = ContentMaterials::Named("AIDecalMaterial/Buggy0");
    rival.tyre = ContentMaterials::Tyre(0);
    rival.rim = ContentMaterials::Named("RimMaterials/Black");
    vehicles.push_back(TruckBuilder::Build(TruckModel::Build(TruckStyle::Opponent(0)), rival));
    vehicles.push_back(MotorbikeBuilder::Build(
        MotorbikeModel::Build(TruckStyle::ForIndex(1).body, Color{0.15f, 0.2f, 0.3f, 1.0f}), "Motorbike",
        ContentMaterials::Paint(1), false));
    for (size_t i = 0; i < vehicles.size(); ++i)
        Showcase(vehicles[i], static_cast<int>(i), static_cast<int>(vehicles.size()), &show->transform(), table);

    // A nearer horizon than a race needs: the fog closes before the far plane, and the renderer
    // skips the land beyond it.
    eng::RenderSettings::fogStartDistance = 180.0f;
    // Keep this below the 620 given to the camera as its far plane, or the land would be cut off
    // before the fog hides it.
    eng::RenderSettings::fogEndDistance = 600.0f;
    GameObject* cam = SceneKit::MainCamera({18.0f, 5.0f, -44.0f}, eng::Quaternion::identity(), 620.0f);
    auto* fly = cam->AddComponent<Flyover>();
    fly->lapSeconds = 44.0f;
    // Nine eye keys and nine target keys, listed in matching order. Flyover advances each path by
    // its share of the length, not key by key, so a pair is met only roughly at the same moment,
    // except at the start. The first eye key lies close to the camera's initial position.
    fly->SetPath({{17, 4.5f, -44}, {26, 10, -4}, {34, 16, 30}, {70, 42, 150}, {0, 64, 260}, {-95, 42, 120},
                  {-110, 30, -60}, {-70, 22, -170}, {-10, 14, -110}},
                 {{0, 1.6f, -22}, {0, 1.4f, 0}, {0, 1, 14}, {0, 0, 130}, {0, 0, 90}, {-78, 0, 30},
                  {-78, 0, -110}, {-20, 0, -150}, {0, 1.5f, -50}});
    IconSheet();
}

// A track with a truck parked on every grid slot, styles in turn.
void BuildPreview(const TrackPlan& plan) {
    TrackInfo* info = TrackScene::Build(plan);
    if (!info) return;
    // BuildCockpitPreview looks this object up by name and counts on its children being in slot
    // order, so keep both.
    GameObject* parked = GameObject::Create("Grid");
    int k = 0;
    for (eng::Transform* slot : info->spawnpointContainer->transform().children()) {
        // The remainder starts the styles over when the grid has more slots than there are styles.
        GameObject* t = TruckTemplates::BuildDisplay(k++ % TruckStyle::kCount);
        t->transform().SetParent(&parked->transform(), false);
        // Trucks go half a unit below their spawn point, keeping its rotation.
        t->transform().SetPositionAndRotation(slot->position() - Vector3{0.0f, 0.5f, 0.0f}, slot->rotation());
    }
}

// The same grid seen from the driver's seat of the truck on the third slot: the rear-view mirror
// shows the trucks lined up behind.
void BuildCockpitPreview(const TrackPlan& plan) {
    BuildPreview(plan);
    GameObject* grid = GameObject::Find("Grid");
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    // There is no grid when the track failed to build, and the third slot needs at least three
    // children; in these cases the scene keeps its ordinary view.
    if (!grid || !cam || grid->transform().childCount() < 3) return;
    // Has to match the style BuildPreview gave the truck at index 2, or the eye point would belong
    // to a different body.
    const int style = 2 % TruckStyle::kCount;
    const eng::Transform& truck = *grid->transform().GetChild(2);
    // The model is built again just to read the driver's eye, which is in the truck's own space;
    // TransformPoint carries it into the world.
    const Vector3 eye = TruckModel::Build(TruckStyle::ForIndex(style)).driverEye;
    cam->transform().SetPositionAndRotation(truck.TransformPoint(eye),
                                            truck.rotation() * eng::Quaternion::Euler(6.0f, 0.0f, 0.0f));
    if (auto* c = cam->GetComponent<eng::Camera>()) {
        // The cab is very close to the eye, so a larger near distance would cut parts of it away.
        c->nearClipPlane = 0.05f;
        c->fieldOfView = 70.0f;
    }
}

}  // namespace

// Makes the gallery, one preview per track plan and the cockpit preview available by scene name.
// It has to run before any of them is loaded. Each preview callback captures its own copy of the
// plan because it runs after the loop has ended, while the cockpit callback looks its plan up when
// it runs.
void GalleryScene::Register() {
    eng::SceneManager::Register("Gallery", [](eng::Scene&) { BuildGallery(); });
    for (const TrackPlan& plan : TrackPlans::All())
        eng::SceneManager::Register(plan.sceneName + " Preview", [plan](eng::Scene&) { BuildPreview(plan); });
    eng::SceneManager::Register("Cockpit Preview",
                                [](eng::Scene&) { BuildCockpitPreview(TrackPlans::Named("Track # 1")); });
}

}  // namespace content
