#include "content/trucks/TruckTemplates.h"

#include <memory>
#include <string>

#include "content/kit/ContentMaterials.h"
#include "content/trucks/HingeTruckBuilder.h"
#include "content/trucks/MotorbikeBuilder.h"
#include "content/trucks/OpponentTuning.h"
#include "content/trucks/TruckStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "content/geometry/MeshData.h"
#include "content/kit/SceneKit.h"
#include "content/sounds/SoundBank.h"
#include "engine/render/Material.h"
#include "game/cameras/ChildCameraPosition.h"
#include "game/hud/WaypointArrow.h"
#include "game/vehicles/ImpactSound.h"
#include "game/ai/OpponentControl.h"
#include "game/race/ProgressTracker.h"
#include "game/race/Statistics.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/PlayerControl.h"

namespace content {

using eng::GameObject;
using eng::Resources;

namespace {

TruckOptions Dressed(int index, std::string name) {
    TruckOptions o;
    o.name = std::move(name);
    o.paint = ContentMaterials::Paint(index);
    o.decal = ContentMaterials::Decal(index);
    o.tyre = ContentMaterials::Tyre(index);
    o.rim = ContentMaterials::DefaultRim(index);
    return o;
}

// Knocks, thumps and crunches by how hard the truck hits.
void AddImpactSound(GameObject& truck) {
    auto* impact = truck.AddComponent<game::ImpactSound>();
    impact->clips = {SoundBank::Load("Sounds/Crash1"), SoundBank::Load("Sounds/Crash2"),
                     SoundBank::Load("Sounds/Crash3")};
}

// A thick orange arrow over the cab that turns towards the next waypoint once the race is on.
void AddWaypointArrow(GameObject& truck, float roofHeight) {
    const float h = 0.48f, w = 0.38f, t = 0.06f;
    const eng::Vector3 outline[] = {{0.0f, 0.0f, h}, {w, 0.0f, -h}, {0.0f, 0.0f, -h * 0.4f}, {-w, 0.0f, -h}};
    const eng::Vector3 up{0.0f, t, 0.0f};
    MeshData m;
    const eng::Color c = eng::Color::white();
    m.AddFlatTriangle(outline[0] + up, outline[1] + up, outline[2] + up, c);
    m.AddFlatTriangle(outline[0] + up, outline[2] + up, outline[3] + up, c);
    m.AddFlatTriangle(outline[0] - up, outline[2] - up, outline[1] - up, c);
    m.AddFlatTriangle(outline[0] - up, outline[3] - up, outline[2] - up, c);
    for (int i = 0; i < 4; ++i) {
        const eng::Vector3 a = outline[i], b = outline[(i + 1) % 4];
        m.AddFlatTriangle(a + up, a - up, b - up, c);
        m.AddFlatTriangle(a + up, b - up, b + up, c);
    }
    auto paint = std::make_shared<eng::Material>("Unlit/Color", "WaypointArrow");
    paint->SetColor({1.0f, 0.55f, 0.1f, 1.0f});
    GameObject* arrow = GameObject::Create("WaypointArrow", &truck.transform());
    arrow->transform().SetLocalPosition({0.0f, roofHeight + 0.45f, 0.0f});
    // Nose up, so the chase camera just behind and above sees its face rather than its edge.
    GameObject* shape = SceneKit::Drawn("Shape", &arrow->transform(), m, {paint}, false);
    shape->transform().SetLocalRotation(eng::Quaternion::Euler(-50.0f, 0.0f, 0.0f));
    arrow->SetActive(false);  // shown from the start signal
    truck.AddComponent<game::WaypointArrow>();
}

// The player camera's mounts: the bonnet view, then the driver's seat, which the player may look
// around from.
void AddCameraMounts(GameObject& truck, const TruckModel& m) {
    eng::Transform* mounts = truck.transform().Find("CameraPositions");
    if (!mounts) return;
    if (eng::Transform* hood = mounts->Find("Hood"))
        hood->gameObject().AddComponent<game::ChildCameraPosition>()->mode = game::CameraMode::Fixed;
    GameObject* seat = GameObject::Create("Cockpit", mounts);
    seat->transform().SetLocalPosition(m.driverEye);
    seat->AddComponent<game::ChildCameraPosition>()->mode = game::CameraMode::FirstPerson;
}

// A driving truck: the row of the stats table sets its weight before it is built and its drive after.
GameObject* BuildDriven(const TruckStyle& style, TruckOptions o, int index) {
    const TruckStats& stats = TruckStats::ForIndex(index);
    o.mass = stats.mass;
    const TruckModel model = TruckModel::Build(style);
    GameObject* truck = TruckBuilder::Build(model, o);
    AddCameraMounts(*truck, model);
    if (auto* drive = truck->GetComponent<game::CarDrive>()) stats.ApplyTo(*drive, style.wheelRadius);
    // A racer's progress and statistics; both idle outside a race.
    truck->AddComponent<game::Statistics>()->racerDetails.vehicleName = o.name;
    truck->AddComponent<game::ProgressTracker>();
    AddImpactSound(*truck);
    return truck;
}

}  // namespace

GameObject* TruckTemplates::BuildPlayer(int index) {
    TruckOptions o = Dressed(index, "Buggy" + std::to_string(index));
    o.tag = "Player";
    const TruckStyle style = TruckStyle::ForIndex(index);
    GameObject* truck = BuildDriven(style, o, index);
    truck->AddComponent<game::PlayerControl>();  // the drive reads its own controls: this adds pause and respawn
    AddWaypointArrow(*truck, TruckModel::Build(style).roofHeight);
    return truck;
}

GameObject* TruckTemplates::BuildOpponent(int index) {
    TruckOptions o = Dressed(index, "Buggy" + std::to_string(index));
    o.tag = "Opponent";
    o.paint = ContentMaterials::Named("AIPaintMaterial/Buggy" + std::to_string(index));
    o.decal = ContentMaterials::Named("AIDecalMaterial/Buggy" + std::to_string(index));
    o.rim = ContentMaterials::Named("RimMaterials/Black");
    GameObject* truck = BuildDriven(TruckStyle::Opponent(index), o, index);
    // Never the player's: it waits for its driver's inputs rather than reading the player's keys.
    if (auto* drive = truck->GetComponent<game::CarDrive>()) drive->externallyControlled = true;
    OpponentTuning::ApplyTo(*truck->AddComponent<game::OpponentControl>());
    return truck;
}

GameObject* TruckTemplates::BuildHinge(int index) {
    TruckOptions o = Dressed(index, "Buggy" + std::to_string(index));
    o.tag = "Player";
    const TruckStats& stats = TruckStats::ForIndex(index);
    o.mass = stats.mass;
    const TruckStyle style = TruckStyle::ForIndex(index);
    // On rigid tyres a little slower than the wheel-collider truck, with the same pull per kilo.
    HingeTruckTuning t;
    t.topSpeed = stats.topSpeed * 0.6f;
    t.wheelTorque = stats.wheelTorque * 0.25f;
    t.downForce = stats.mass * 3.0f;
    t.maxTurnAngle = stats.steerAngle * 0.8f;
    t.wheelGrip = stats.grip;
    const TruckModel model = TruckModel::Build(style);
    GameObject* truck = HingeTruckBuilder::Build(model, o, t);
    AddImpactSound(*truck);
    AddWaypointArrow(*truck, model.roofHeight);
    return truck;
}

GameObject* TruckTemplates::BuildDisplay(int index) {
    TruckOptions o = Dressed(index, "Buggy" + std::to_string(index));
    o.physics = false;
    o.wheelHolder = "Wheel Models";
    TruckModel m = TruckModel::Build(TruckStyle::ForIndex(index));
    GameObject* truck = TruckBuilder::Build(m, o);
    // A collider for the garage's turntable ray, nothing that moves.
    auto* box = truck->transform().Find("Body")->gameObject().AddComponent<eng::BoxCollider>();
    box->SetCenter(m.bodyBoxCentre);
    box->SetSize(m.bodyBoxSize);
    return truck;
}

void TruckTemplates::Register() {
    // The race hands the player's truck to the same driver the opponents have.
    game::RaceLinks::addOpponentDriver = [](GameObject& truck) {
        OpponentTuning::ApplyTo(*truck.AddComponent<game::OpponentControl>());
    };
    for (int i = 0; i < TruckStyle::kCount; ++i) {
        Resources::RegisterTemplate("PlayerVehicles/Buggy" + std::to_string(i), [i] { return BuildPlayer(i); });
        Resources::RegisterTemplate("GarageVehicles/Buggy" + std::to_string(i), [i] { return BuildDisplay(i); });
        Resources::RegisterTemplate("HingeVehicles/Buggy" + std::to_string(i), [i] { return BuildHinge(i); });
    }
    for (int i = 0; i < 4; ++i)
        Resources::RegisterTemplate("AIVehicles/Buggy" + std::to_string(i), [i] { return BuildOpponent(i); });
    struct Side {
        const char* name;
        int style;
        const char* paint;
    };
    for (Side s : {Side{"Pickup", 0, "AIMaterials/Sand"}, Side{"Hauler", 2, "AIMaterials/Teal"},
                   Side{"Wreck", 5, "AIMaterials/Rust"}}) {
        Resources::RegisterTemplate(std::string("SideVehicles/") + s.name, [s] {
            TruckOptions o = Dressed(s.style, s.name);
            o.physics = false;
            o.paint = ContentMaterials::Named(s.paint);
            o.rim = ContentMaterials::Named("RimMaterials/Rust");
            return TruckBuilder::Build(TruckModel::Build(TruckStyle::ForIndex(s.style)), o);
        });
    }
    Resources::RegisterTemplate("PlayerVehicles/Motorbike", [] {
        MotorbikeModel m = MotorbikeModel::Build(TruckStyle::ForIndex(1).body, eng::Color{0.15f, 0.2f, 0.3f, 1.0f});
        GameObject* bike = MotorbikeBuilder::Build(m, "Motorbike", ContentMaterials::Paint(1));
        bike->SetTag("Player");
        // Races like a truck: the player's controls write its inputs; it keeps its statistics.
        bike->AddComponent<game::PlayerControl>();
        bike->AddComponent<game::Statistics>()->racerDetails.vehicleName = "Motorbike";
        bike->AddComponent<game::ProgressTracker>();
        return bike;
    });
}

}  // namespace content
