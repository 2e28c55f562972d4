/*
 * Builds a complete race scene from a few options and gives tests the means to place and drive
 * racers in it. The shape of the route is computed from its width and depth, and the waypoints,
 * grid slots, gates, finish line and time trial start are all set by distance along that shape.
 * LoadRaceScene has to come first, because the later helpers find the route and the racers by
 * searching the scene. PlaceOnRoute and DriveAlong take their points from the scene's
 * WaypointCircuit and not from the computed shape, so they follow the same route object that the
 * race manager is given.
 */
#include "tests/game/race/RaceFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/DataLoader.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/race/route/WaypointCircuit.h"
#include "game/race/track/CheckpointContainer.h"
#include "game/race/track/SpawnpointContainer.h"

namespace racefix {

using eng::GameObject;
using eng::Vector3;

// Kept twice: the bare value for checking the countdown alone, and the formatted call for checking
// its order among the other screen calls. A value of "3" gives "3" and "SetCountDownText(3)".
void FakeScreens::SetCountDownText(const std::string& value) {
    countdowns.push_back(value);
    calls.push_back("SetCountDownText(" + value + ")");
}
// The time and colour are dropped, so a test can check only the text.
void FakeScreens::RaceInfo(const std::string& info, float, eng::Color) {
    infos.push_back(info);
    calls.push_back("RaceInfo(" + info + ")");
}
void FakeScreens::SetFailRace(const std::string& title, const std::string& reason) {
    calls.push_back("SetFailRace(" + title + ", " + reason + ")");
}
void FakeScreens::SetRewardText(const std::string& currency, const std::string& vehicle,
                                const std::string& track) {
    calls.push_back("SetRewardText(" + currency + ", " + vehicle + ", " + track + ")");
}

namespace {

// The fixture's route: a rectangle with rounded corners around the origin, driven anticlockwise
// seen from above, starting in the middle of the near straight heading +x.
struct Loop {
    // The radius must be above zero, since At divides by it, and no larger than a or b, or the
    // straights would get a negative length.
    float a, b, r;  // half width, half depth, corner radius
    // Two long straights of 2(a - r), two sides of 2(b - r), and four quarter corners that make
    // one full circle. The default 120 by 60 route has a = 60, b = 30, r = 15, so 180 + 60 + 94.25
    // = about 334.25.
    float Length() const { return 4.0f * (a - r) + 4.0f * (b - r) + 2.0f * 3.14159265f * r; }
    Vector3 At(float s) const {
        const float L = Length();
        // Wraps any distance into one lap. fmod keeps the sign of s, so a negative result needs
        // one lap added: -8 on the default route becomes about 326.25, which is 8 before the line.
        s = std::fmod(s, L);
        if (s < 0.0f) s += L;
        const float sx = 2.0f * (a - r), sz = 2.0f * (b - r), arc = 0.5f * 3.14159265f * r;
        // Pieces: half straight, corner, side, corner, straight, corner, side, corner, half straight.
        struct Piece {
            float len;
            int kind;  // 0 straight, 1 corner
        };
        // The lengths add up to exactly one lap. The long straight holding the line is split in
        // two, because distance 0 lies in its middle.
        const Piece pieces[] = {{sx / 2, 0}, {arc, 1}, {sz, 0},  {arc, 1},   {sx, 0},
                                {arc, 1},    {sz, 0},  {arc, 1}, {sx / 2, 0}};
        // The height of 0.5 puts the route half a unit above the top of the ground box.
        Vector3 p{0.0f, 0.5f, -b};
        float heading = 0.0f;  // radians from +x, turning towards +z
        for (const Piece& piece : pieces) {
            // Uses up whole pieces until the distance left fits inside one, then goes only that
            // far into it.
            const float t = std::min(s, piece.len);
            if (piece.kind == 0) {
                p += Vector3{std::cos(heading), 0.0f, std::sin(heading)} * t;
            } else {
                const float turn = t / r;
                // The centre lies one radius to the left of the heading, and the new point is
                // found by turning around it. On the default route the first corner starts at x
                // 45, z -30 with its centre at 45, -15; a quarter turn ends at 60, -15, heading
                // +z.
                const Vector3 centre = p + Vector3{-std::sin(heading), 0.0f, std::cos(heading)} * r;
                const float h2 = heading + turn;
                p = centre + Vector3{std::sin(h2), 0.0f, -std::cos(h2)} * r;
                heading = h2;
            }
            s -= t;
            if (s <= 0.0f) break;
        }
        return p;
    }
};

Loop LoopOf(const RaceSceneOptions& o) {
    const float a = o.width / 2, b = o.depth / 2;
    // Half of the smaller half extent always leaves some straight on every side: 60 and 30 give a
    // radius of 15.
    return {a, b, std::min(a, b) * 0.5f};
}

GameObject* MakeRacer(const std::string& name, const std::string& tag, bool secondCollider) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    auto* body = go->AddComponent<eng::Rigidbody>();
    // The tests move racers through their transforms, so physics must not push or drop them.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    GameObject* shape = GameObject::Create("Body", &go->transform());
    shape->AddComponent<eng::BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
    // Both shapes hang under the same rigidbody, so one racer can meet a trigger with two
    // colliders.
    if (secondCollider) {
        GameObject* cab = GameObject::Create("BodyMesh", &go->transform());
        cab->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        cab->AddComponent<eng::BoxCollider>()->SetSize({1.8f, 0.8f, 2.0f});
    }
    go->AddComponent<TestDrive>();
    go->AddComponent<game::Statistics>();
    go->AddComponent<game::ProgressTracker>();
    return go;
}

GameObject* MakeTrigger(const std::string& name, Vector3 at, Vector3 along, eng::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPositionAndRotation(at, eng::Quaternion::LookRotation(along));
    auto* box = go->AddComponent<eng::BoxCollider>();
    // After LookRotation the box's z axis runs along the road, so the trigger is 24 wide across it
    // and only 2 deep. A racer well off the centre line still passes through.
    box->SetSize({24.0f, 6.0f, 2.0f});
    box->SetIsTrigger(true);
    return go;
}

}  // namespace

RaceFixture::RaceFixture() {
    eng::PreferenceStore::Open(dir.path());
    game::RaceLinks::screens = nullptr;
}

// The screens link may point at a member of this fixture, so it is cleared before that member is
// destroyed. The other links and the time scale are reset too, in case a test has set them.
RaceFixture::~RaceFixture() {
    game::RaceLinks::screens = nullptr;
    game::RaceLinks::cameras = nullptr;
    game::RaceLinks::replay = nullptr;
    game::RaceLinks::sounds = nullptr;
    game::RaceLinks::analytics = nullptr;
    eng::Time::SetTimeScale(1.0f);
    eng::PreferenceStore::Close();
}

game::RaceManager& RaceFixture::LoadRaceScene(const RaceSceneOptions& o) {
    // Copied out of the options, because the template functions may run after this call, when a
    // temporary options object is already gone.
    const bool second = o.secondCollider;
    eng::Resources::RegisterTemplate("Test/Player",
                                     [second] { return MakeRacer("Player", "Player", second); });
    // Eight opponent names are registered, 0 to 7, so opponentTemplates can go up to 8. The index
    // is captured by value, giving each template its own name.
    for (int i = 0; i < 8; ++i)
        eng::Resources::RegisterTemplate("Test/Opponent" + std::to_string(i), [i, second] {
            return MakeRacer("Opponent" + std::to_string(i), "Opponent", second);
        });
    if (o.screens) game::RaceLinks::screens = &screens;

    const Loop loop = LoopOf(o);
    const float L = loop.Length();
    // Takes the heading from two points one unit apart around s. At wraps its distance, so this
    // also works at the line, where one point lies at the end of the lap.
    auto direction = [&](float s) { return (loop.At(s + 0.5f) - loop.At(s - 0.5f)).normalized(); };
    game::RaceManager* manager = nullptr;
    LoadScene([&](eng::Scene&) {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(eng::LayerMask::Ground);
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        // The ground reaches 100 beyond the route on every side.
        ground->AddComponent<eng::BoxCollider>()->SetSize({o.width + 200.0f, 1.0f, o.depth + 200.0f});

        GameObject* route = GameObject::Create("Route");
        for (int i = 0; i < o.waypoints; ++i) {
            GameObject* w = GameObject::Create("Waypoint " + std::to_string(i + 1), &route->transform());
            // Waypoints are evenly spaced from the line and the last one stops short of it, so no
            // point is doubled. Forty on the default route lie about 8.36 apart.
            w->transform().SetPosition(
                loop.At(L * static_cast<float>(i) / static_cast<float>(std::max(1, o.waypoints))));
        }
        // Added after the waypoints, so they are already its children when it comes into being.
        route->AddComponent<game::WaypointCircuit>();

        GameObject* grid = GameObject::Create("SpawnPoints");
        auto* container = grid->AddComponent<game::SpawnpointContainer>();
        for (int i = 0; i < o.slots; ++i) {
            GameObject* slot = GameObject::Create("Slot " + std::to_string(i + 1), &grid->transform());
            // Integer division puts two slots in each row: slots 0 and 1 are 8 behind the line, 2
            // and 3 are 13 behind, 3 to either side. All face +x, which fits only while the rows
            // stay on the near straight. By default that reaches 45 back, enough for eight rows.
            const float back = 8.0f + 5.0f * static_cast<float>(i / 2);
            const float side = (i % 2 == 0) ? -3.0f : 3.0f;
            slot->transform().SetPositionAndRotation(loop.At(-back) + Vector3{0.0f, 0.0f, side},
                                                     eng::Quaternion::LookRotation({1.0f, 0.0f, 0.0f}));
            container->spawnpoints.emplace_back(slot);
        }

        GameObject* gates = GameObject::Create("Checkpoints");
        gates->AddComponent<game::CheckpointContainer>();
        for (size_t i = 0; i < o.gates.size(); ++i) {
            // A fraction of 0.5 is the middle of the far straight, about 167 from the line on the
            // default route.
            const float s = L * o.gates[i].fraction;
            GameObject* g =
                MakeTrigger("Gate " + std::to_string(i + 1), loop.At(s), direction(s), &gates->transform());
            auto* checkpoint = g->AddComponent<game::Checkpoint>();
            checkpoint->checkpointType = o.gates[i].kind;
            checkpoint->timeToAdd = o.gates[i].timeToAdd;
        }
        GameObject* line = MakeTrigger("FinishLine", loop.At(0.0f), direction(0.0f), nullptr);
        line->SetTag("FinishLine");
        GameObject* start = GameObject::Create("TimeTrialStartPoint");
        // On the default route 40 back is still on the straight, but on a smaller one it can fall
        // in a corner, so the heading is computed.
        start->transform().SetPositionAndRotation(loop.At(-40.0f),
                                                  eng::Quaternion::LookRotation(direction(-40.0f)));

        GameObject* holder = GameObject::Create("RaceManager");
        manager = holder->AddComponent<game::RaceManager>();
        if (o.dataLoader) holder->AddComponent<game::DataLoader>();
        manager->pathContainer = route;
        manager->spawnpointContainer = grid;
        manager->checkpointContainer = gates;
        manager->timeTrialStartPoint = start;
        if (o.playerTemplate) manager->playerCar = eng::Resources::Load("Test/Player");
        for (int i = 0; i < o.opponentTemplates; ++i)
            manager->opponentCars.emplace_back(eng::Resources::Load("Test/Opponent" + std::to_string(i)));
        manager->totalRacers = o.slots;
        // Runs after the defaults above, so a test can override any of them, totalRacers included.
        if (o.settings) o.settings(*manager);
        if (o.rankManager) GameObject::Create("RankManager")->AddComponent<game::RankManager>();
    });
    return *manager;
}

float RaceFixture::RouteLength() const {
    auto* route = GameObject::FindObjectOfType<game::WaypointCircuit>();
    return route ? route->Length() : 0.0f;
}

void RaceFixture::PlaceOnRoute(GameObject& racer, float distance, float lateral, bool reversed) {
    auto* route = GameObject::FindObjectOfType<game::WaypointCircuit>();
    if (!route) return;
    const game::RoutePoint p = route->GetRoutePoint(distance);
    // Up crossed with the direction points to the right of travel, so a positive lateral is to the
    // right. Reversed turns only the facing; the side stays the same.
    const Vector3 right = Vector3::Cross(Vector3::up(), p.direction).normalized();
    const Vector3 at = p.position + right * lateral;
    racer.transform().SetPositionAndRotation(
        at, eng::Quaternion::LookRotation(reversed ? -p.direction : p.direction));
    // Without this the tracker's last position would still be the old place, and the jump could
    // count as distance driven.
    if (auto* tracker = racer.GetComponent<game::ProgressTracker>()) tracker->lastPosition = at;
}

void RaceFixture::DriveAlong(GameObject& racer, float metresPerSecond, float seconds) {
    auto* route = GameObject::FindObjectOfType<game::WaypointCircuit>();
    auto* tracker = racer.GetComponent<game::ProgressTracker>();
    if (!route || !tracker) return;
    // The racer's own distance along the route, started from its progress.
    float s = tracker->progressDistance;
    const Vector3 start = racer.transform().position();
    // Begin from the nearest route point ahead of the progress point within 60 m.
    float best = 1e9f;
    for (float x = s - 20.0f; x <= s + 60.0f; x += 0.5f) {
        const float d = Vector3::Distance(route->GetRoutePoint(x).position, start);
        // Only a strictly smaller distance replaces the best, so among equally near points the
        // earliest is kept.
        if (d < best) {
            best = d;
            s = x;
        }
    }
    // The drive's speed is in km/h, so 10 m/s is set as 36.
    if (auto* drive = racer.GetComponent<TestDrive>()) drive->testSpeed = metresPerSecond * 3.6f;
    // Rounded, because the division can land just below a whole number and cutting it off would
    // lose a frame. 8 seconds give 400 frames.
    const int frames = static_cast<int>(std::lround(seconds / 0.02));
    for (int i = 0; i < frames; ++i) {
        // At 10 m/s each frame moves 0.2, so 400 frames cover 80. The racer is moved before the
        // frame runs and is put on the centre line, which drops any sideways offset. lastPosition
        // is left alone here, so the tracker can measure the movement.
        s += metresPerSecond * 0.02f;
        const game::RoutePoint p = route->GetRoutePoint(s);
        racer.transform().SetPositionAndRotation(p.position, eng::Quaternion::LookRotation(p.direction));
        RunFrames(1);
    }
}

void RaceFixture::StartNow() {
    auto* manager = game::RaceManager::instance;
    if (!manager) return;
    // The state changes to Racing before StartRace is called. Without a manager in the scene
    // nothing happens.
    manager->SwitchRaceState(game::RaceManager::RaceState::Racing);
    manager->StartRace();
}

GameObject* RaceFixture::Racer(const std::string& name) const {
    return GameObject::Find(name);
}

GameObject* RaceFixture::Player() const {
    return GameObject::FindWithTag("Player");
}

// Nothing here sorts the result, so find a particular racer by name and not by index.
std::vector<game::Statistics*> RaceFixture::Racers() {
    std::vector<game::Statistics*> out;
    GameObject::FindObjectsOfType(out);
    return out;
}

}  // namespace racefix
