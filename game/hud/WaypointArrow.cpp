/*
 * Looks up an arrow object once in Start, then turns it a little each frame towards the path node
 * that the racer's Statistics count as current. The arrow is visible only between the start and
 * the completion of the race, and a missing reference just skips the frame.
 */
#include "game/hud/WaypointArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace game {

namespace {

// Searches depth first and returns the first match; the starting object itself is not tested.
eng::GameObject* FindBelow(const eng::Transform& t, std::string_view name) {
    for (eng::Transform* child : t.children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (eng::GameObject* deeper = FindBelow(*child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

void WaypointArrow::Start() {
    if (!stats) stats = GetComponentInParent<Statistics>();
    if (waypointArrow) return;
    // Its own arrow first: a ghost or a second truck carries one of the same name.
    eng::GameObject* own = FindBelow(transform(), "WaypointArrow");
    waypointArrow = own ? own : eng::GameObject::Find("WaypointArrow");
}

void WaypointArrow::Update() {
    eng::GameObject* arrow = waypointArrow.get();
    const Statistics* s = stats.get();
    if (!arrow || !s || s->path.empty()) return;
    const RaceManager* race = RaceManager::instance;
    const bool on = show && race && race->raceStarted && !race->raceCompleted;
    if (arrow->activeSelf() != on) arrow->SetActive(on);
    if (!on) return;
    // Wraps round the path: number 8 on a path of 8 nodes is node 0 again.
    const size_t node = static_cast<size_t>(s->currentNodeNumber) % s->path.size();
    const eng::GameObject* next = s->path[node].get();
    if (!next) return;
    eng::Transform& t = arrow->transform();
    eng::Vector3 to = next->transform().position() - t.position();
    // The height difference is dropped, so a node up or down a hill doesn't tip the arrow.
    to.y = 0.0f;
    // Right above or below the node there is no direction to look in, so the arrow keeps its
    // heading.
    if (to.sqrMagnitude() < 1e-6f) return;
    const eng::Quaternion turned =
        eng::Quaternion::Slerp(t.rotation(), eng::Quaternion::LookRotation(to), eng::Time::deltaTime() * rotateSpeed);
    // Only the turn about the vertical axis is kept, which holds the arrow level while its truck
    // leans.
    t.SetRotation(eng::Quaternion::Euler(0.0f, turned.eulerAngles().y, 0.0f));
}

}  // namespace game
