#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/race/track/Checkpoint.h"
#include "game/race/track/CheckpointContainer.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "tests/game/race/StandInDriver.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace statstest {

// Race info texts and default sounds as a race screen and a sound manager would receive them.
struct RecordingScreens : game::RaceLinks::Screens {
    struct Info {
        std::string text;
        float time;
        eng::Color colour;
    };
    std::vector<Info> infos;
    std::vector<std::string> fails;
    int Count(const std::string& text) const {
        int n = 0;
        for (const Info& i : infos) n += i.text == text;
        return n;
    }
    void SetCountDownText(const std::string&) override {}
    void RaceInfo(const std::string& info, float time, eng::Color colour) override {
        infos.push_back({info, time, colour});
    }
    void RefreshInRaceStandings() override {}
    void UpdateUIPanels() override {}
    void SetFailRace(const std::string& title, const std::string&) override { fails.push_back(title); }
    void SetRewardText(const std::string&, const std::string&, const std::string&) override {}
    void DisableRacePanelChildren() override {}
    void SetFinishedText(const std::string&) override {}
    void ScreenFadeOut(float) override {}
};

struct RecordingSounds : game::RaceLinks::Sounds {
    std::vector<DefaultSound> played;
    MusicStart musicStart() const override { return MusicStart::Immediate; }
    void SetMusicStart(MusicStart) override {}
    void StartMusic() override {}
    void PlayDefaultSound(DefaultSound s) override { played.push_back(s); }
};

// Moves a racer along the fixture's closed route at a set speed (negative: backwards), in the
// physics step, with its progress marker a little ahead on the route facing along it.
class RouteMover : public eng::Behaviour {
public:
    std::vector<eng::Vector3> points;  // closed polyline
    float distance = 0.0f;             // along the route from node 0 (the line)
    float metresPerSecond = 0.0f;
    float lookAhead = 5.0f;
    float yawOffset = 0.0f;  // the racer's heading from the route's (180: it faces back)
    eng::Ref<eng::GameObject> marker;

    float Length() const {
        float l = 0;
        for (size_t i = 0; i < points.size(); ++i)
            l += eng::Vector3::Distance(points[i], points[(i + 1) % points.size()]);
        return l;
    }
    void At(float d, eng::Vector3& position, eng::Vector3& direction) const {
        const float l = Length();
        d = std::fmod(d, l);
        if (d < 0) d += l;
        for (size_t i = 0; i < points.size(); ++i) {
            const eng::Vector3 a = points[i], b = points[(i + 1) % points.size()];
            const float seg = eng::Vector3::Distance(a, b);
            if (d <= seg) {
                direction = (b - a).normalized();
                position = a + direction * d;
                return;
            }
            d -= seg;
        }
        position = points.front();
        direction = {0, 0, 1};
    }
    // Puts the racer and its marker at a distance at once (no sweep through what lies between).
    void Teleport(float d) {
        distance = d;
        eng::Vector3 p, dir;
        At(d, p, dir);
        gameObject().transform().SetPosition(p);
        gameObject().transform().SetRotation(Facing(dir));
        PlaceMarker();
    }
    void FixedUpdate() override {
        distance += metresPerSecond * eng::Time::deltaTime();
        eng::Vector3 p, dir;
        At(distance, p, dir);
        if (auto* body = GetComponent<eng::Rigidbody>()) {
            body->MovePosition(p);
            body->MoveRotation(Facing(dir));
        } else {
            gameObject().transform().SetPosition(p);
            gameObject().transform().SetRotation(Facing(dir));
        }
        PlaceMarker();
    }

private:
    eng::Quaternion Facing(eng::Vector3 dir) const {
        return eng::Quaternion::LookRotation(dir) * eng::Quaternion::Euler(0, yawOffset, 0);
    }
    void PlaceMarker() {
        eng::GameObject* m = marker.get();
        if (!m) return;
        eng::Vector3 p, dir;
        At(distance + lookAhead, p, dir);
        m->transform().SetPosition(p);
        m->transform().SetRotation(eng::Quaternion::LookRotation(dir));
    }
};

struct Gate {
    game::Checkpoint::CheckpointType kind;
    float distance;  // along the route
    float timeToAdd = 10.0f;
    bool active = true;
};

struct RacerOptions {
    std::string name = "Racer";
    std::string tag = "Player";
    float startDistance = -20.0f;  // behind the line, node 0 out of the marker's reach
    bool body = true;
    int colliders = 1;       // boxes on children, as the trucks have
    float lookAhead = 5.0f;  // of the marker, along the route
};

// A race scene without the grid spawn: a manager (held back from spawning), a rectangular route of
// waypoints every 10 m with the finish line at node 0, optional gates, and racers placed by hand
// with a Statistics, a marker and a mover. A real store in a temporary folder.
class StatisticsFixture : public test::EngineTest {
protected:
    StatisticsFixture() {
        eng::Log::SetQuiet(true);
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
        ResetShared();
    }
    ~StatisticsFixture() override {
        if (game::RaceManager::instance == manager) game::RaceManager::instance = nullptr;
        ResetShared();
        eng::PreferenceStore::Close();
        eng::Log::SetQuiet(false);
    }
    static void ResetShared() {
        game::RaceLinks::screens = nullptr;
        game::RaceLinks::sounds = nullptr;
        game::RaceLinks::addOpponentDriver = [](eng::GameObject& go) { go.AddComponent<racefix::StandInDriver>(); };
        game::VehicleDriveSettings::units = game::VehicleDriveSettings::Units::KMH;
    }

    // The route: a 100 m by 40 m rectangle starting at the origin heading +Z, nodes every 10 m.
    static std::vector<eng::Vector3> Corners() {
        return {{0, 0.5f, 0}, {0, 0.5f, 100}, {40, 0.5f, 100}, {40, 0.5f, 0}};
    }
    static std::vector<eng::Vector3> Nodes() {
        std::vector<eng::Vector3> nodes;
        const auto c = Corners();
        for (size_t i = 0; i < c.size(); ++i) {
            const eng::Vector3 a = c[i], b = c[(i + 1) % c.size()];
            const int steps = static_cast<int>(std::lround(eng::Vector3::Distance(a, b) / 10.0f));
            for (int k = 0; k < steps; ++k) nodes.push_back(eng::Vector3::Lerp(a, b, float(k) / steps));
        }
        return nodes;
    }
    static constexpr float kLap = 280.0f;

    // Builds the scene; `configure` adjusts the manager before any racer exists.
    void Build(const std::function<void(game::RaceManager&)>& configure, std::vector<RacerOptions> racers,
               std::vector<Gate> gates = {}, int nodeCount = -1, std::string sceneName = "Oval") {
        LoadScene(
            [&](eng::Scene&) {
                eng::GameObject* rmObject = eng::GameObject::Create("RaceManager");
                manager = rmObject->AddComponent<game::RaceManager>();
                manager->SetEnabled(false);  // the racers are placed here, not spawned
                game::RaceManager::instance = manager;

                eng::GameObject* route = eng::GameObject::Create("Route");
                std::vector<eng::Vector3> nodes = Nodes();
                if (nodeCount >= 0) nodes.resize(std::min<size_t>(nodes.size(), size_t(nodeCount)));
                for (size_t i = 0; i < nodes.size(); ++i) {
                    eng::GameObject* w =
                        eng::GameObject::Create("Waypoint " + std::to_string(i + 1), &route->transform());
                    w->transform().SetPosition(nodes[i]);
                }
                manager->pathContainer = route;

                eng::GameObject* line = eng::GameObject::Create("FinishLine");
                line->SetTag("FinishLine");
                line->transform().SetPosition({0, 1, 0});
                auto* lineBox = line->AddComponent<eng::BoxCollider>();
                lineBox->SetSize({12, 6, 2});
                lineBox->SetIsTrigger(true);

                eng::GameObject* holder = eng::GameObject::Create("Checkpoints");
                holder->AddComponent<game::CheckpointContainer>();
                manager->checkpointContainer = holder;
                RouteMover probe;
                probe.points = Corners();
                for (size_t i = 0; i < gates.size(); ++i) {
                    eng::GameObject* g =
                        eng::GameObject::Create("Gate " + std::to_string(i + 1), &holder->transform());
                    eng::Vector3 p, d;
                    probe.At(gates[i].distance, p, d);
                    g->transform().SetPosition(p + eng::Vector3{0, 0.5f, 0});
                    g->transform().SetRotation(eng::Quaternion::LookRotation(d));
                    auto* box = g->AddComponent<eng::BoxCollider>();
                    box->SetSize({12, 6, 2});
                    box->SetIsTrigger(true);
                    auto* cp = g->AddComponent<game::Checkpoint>();
                    cp->checkpointType = gates[i].kind;
                    cp->timeToAdd = gates[i].timeToAdd;
                    g->SetActive(gates[i].active);
                    gateObjects.push_back(g);
                }

                if (configure) configure(*manager);

                for (const RacerOptions& o : racers) {
                    eng::GameObject* racer = eng::GameObject::Create(o.name);
                    racer->SetTag(o.tag);
                    if (o.body) {
                        auto* body = racer->AddComponent<eng::Rigidbody>();
                        body->SetIsKinematic(true);
                        body->SetUseGravity(false);
                    }
                    for (int c = 0; c < o.colliders; ++c) {
                        eng::GameObject* part =
                            eng::GameObject::Create(c == 0 ? "Body" : "BodyMesh", &racer->transform());
                        part->transform().SetLocalPosition(
                            {0, 0.2f * c, 0});  // same front: both meet the line in one step
                        part->AddComponent<eng::BoxCollider>()->SetSize({2, 1.5f, 4});
                    }
                    auto* stats = racer->AddComponent<game::Statistics>();
                    stats->racerDetails.racerName = o.name;
                    eng::GameObject* marker = eng::GameObject::Create(o.name + " Progress Tracker");
                    stats->target = marker;
                    auto* mover = racer->AddComponent<RouteMover>();
                    mover->points = Corners();
                    mover->marker = marker;
                    mover->lookAhead = o.lookAhead;
                    mover->Teleport(o.startDistance);
                    this->racers.push_back(stats);
                    movers.push_back(mover);
                }
            },
            std::move(sceneName));
        RunFrames(1);
    }

    void Drive(int racer, float metresPerSecond) { movers[racer]->metresPerSecond = metresPerSecond; }
    // Drives a racer on at speed until it has covered the given distance along the route.
    void DriveTo(int racer, float distance, float metresPerSecond = 30.0f) {
        RouteMover* m = movers[racer];
        m->metresPerSecond = metresPerSecond;
        for (int guard = 0; guard < 100000 && m->distance < distance; ++guard) RunFrames(1);
        m->metresPerSecond = 0;
    }

    game::Statistics& S(int i = 0) { return *racers[i]; }

    test::TempDir dir;
    game::RaceManager* manager = nullptr;
    std::vector<game::Statistics*> racers;
    std::vector<RouteMover*> movers;
    std::vector<eng::GameObject*> gateObjects;
};

}  // namespace statstest
