/*
 * Builds the small race world for the driver tests and gives them helpers to change it. The
 * constructor and destructor set and undo state shared by the whole process: log, preferences and
 * static hooks. Build loads a scene with route, race manager, marker and racer, runs one frame,
 * and then starts the race and aims the marker. It also fills in the pointers the other helpers
 * use, so it has to come before Aim and node.
 */
#include "tests/game/ai/OpponentFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/RaceLinks.h"
#include "game/race/Statistics.h"
#include "game/vehicles/LightDrive.h"

namespace aifix {

using eng::GameObject;
using eng::Vector3;

OpponentFixture::OpponentFixture() {
    eng::Log::SetQuiet(true);
    eng::PreferenceStore::Open(dir.path());
    // The hook is static, so it is cleared at both ends to keep one test's setting out of the
    // next.
    game::OpponentControl::now = nullptr;
}

OpponentFixture::~OpponentFixture() {
    game::OpponentControl::now = nullptr;
    game::RaceLinks::addOpponentDriver = nullptr;
    eng::PreferenceStore::Close();
    eng::Log::SetQuiet(false);
}

void OpponentFixture::Build(bool dynamicBody, bool lightDrive) {
    // Each call loads a new scene and replaces the stored pointers, so references taken from an
    // earlier Build must be fetched again.
    LoadScene([&](eng::Scene&) {
        route_ = GameObject::Create("Route");
        for (int i = 0; i < 10; ++i) {
            GameObject* n = GameObject::Create("Node " + std::to_string(i), &route_->transform());
            // The ten nodes run from z = -20 to 160 in steps of 20, which puts node 0 20 m behind
            // the racer at the origin.
            n->transform().SetPosition({0.0f, 0.5f, -20.0f + 20.0f * i});
        }
        GameObject* holder = GameObject::Create("RaceManager");
        manager_ = holder->AddComponent<game::RaceManager>();
        manager_->pathContainer = route_;

        marker_ = GameObject::Create("Marker");
        racer_ = GameObject::Create("Opponent");
        racer_->SetTag("Opponent");
        auto* body = racer_->AddComponent<eng::Rigidbody>();
        // The scene has no ground, so gravity is off. Without angular drag, a spin that a test
        // gives the body does not fade.
        body->SetUseGravity(false);
        body->SetIsKinematic(!dynamicBody);
        body->SetAngularDrag(0.0f);
        GameObject* shape = GameObject::Create("Body", &racer_->transform());
        auto* box = shape->AddComponent<eng::BoxCollider>();
        // The box spans y from 0.5 to 1.5 and z from -2 to 2, so the sensor height of 1 set below
        // is level with its middle.
        box->SetCenter({0.0f, 1.0f, 0.0f});
        box->SetSize({2.0f, 1.0f, 4.0f});
        drive_ = racer_->AddComponent<TestDrive>();
        drive_->canBeControlled = true;
        if (lightDrive) racer_->AddComponent<game::LightDrive>();
        racer_->AddComponent<game::Statistics>();
        driver_ = racer_->AddComponent<game::OpponentControl>();
        driver_->sensorHeight = 1.0f;
        // Zero wander keeps random fluctuation out of the inputs, and the Custom difficulty leaves
        // these fields as they are set here.
        driver_->accelerationWander = 0.0f;
        driver_->maxWanderDistance = 0.0f;
        driver_->randomBehaviour = false;
        driver_->difficulty = game::AiDifficulty::Custom;
    });
    // The new components get a frame before the race is marked as started, so they begin in the
    // state from before the start.
    RunFrames(1);
    manager_->raceStarted = true;
    if (auto* stats = racer_->GetComponent<game::Statistics>()) {
        // The marker stands in for the target that the statistics would otherwise move along the
        // route. Disabling the component keeps it there, while tests can still write fields such
        // as knockedOut.
        stats->target = marker_;
        stats->SetEnabled(false);  // no laps or wrong-way checks in these tests
    }
    Aim({0.0f, 0.5f, 30.0f});
}

GameObject* OpponentFixture::Box(const std::string& name, Vector3 p, Vector3 size, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(p);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

GameObject* OpponentFixture::OtherRacer(Vector3 p) {
    GameObject* go = GameObject::Create("Other");
    go->transform().SetPosition(p);
    auto* body = go->AddComponent<eng::Rigidbody>();
    // A kinematic body stays where it is put until a test teleports it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    GameObject* shape = GameObject::Create("Body", &go->transform());
    auto* box = shape->AddComponent<eng::BoxCollider>();
    box->SetCenter({0.0f, 1.0f, 0.0f});
    box->SetSize({2.0f, 1.0f, 4.0f});
    // It carries Statistics as the tested racer does, disabled so that its own updates do not run.
    go->AddComponent<game::Statistics>()->SetEnabled(false);
    return go;
}

void OpponentFixture::Aim(Vector3 p, Vector3 facing) {
    // The facing becomes the marker's forward axis and must not be zero, since a zero vector gives
    // no direction to look in.
    marker_->transform().SetPositionAndRotation(p, eng::Quaternion::LookRotation(facing));
}

void OpponentFixture::Teleport(GameObject& go, Vector3 p) {
    go.transform().SetPosition(p);
}

GameObject& OpponentFixture::node(int i) {
    // Valid indexes are 0 to 9, in the order Build created the nodes.
    return route_->transform().GetChild(i)->gameObject();
}

}  // namespace aifix
