/*
 * Places a name tag over a racer and keeps its texts and visibility current. Initialize needs the
 * target set first; it attaches the tag to the racer and finds the records that Update reads.
 * Update then decides from distance, direction, rank and race state whether the tag's children
 * show, and rewrites a text only when its value changed.
 */
#include "game/hud/RacerName.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextMesh.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace game {

void RacerName::Initialize() {
    eng::GameObject* racer = target.get();
    if (!racer) return;
    eng::Transform& t = racer->transform();
    const eng::Vector3 f = t.forward();
    // Only the heading is taken, so the tag starts upright even if the racer is pitched or rolled.
    // A forward of (1, 0, 0) gives 90 degrees.
    const float yaw = std::atan2(f.x, f.z) * eng::Mathf::Rad2Deg;
    transform().SetPositionAndRotation(t.position() + positionOffset, eng::Quaternion::Euler(0.0f, yaw, 0.0f));
    transform().SetParent(&t, true);
    target_stats = racer->GetComponent<Statistics>();
    player = eng::GameObject::FindWithTag("Player");
}

void RacerName::ShowChildren(bool show) {
    // The first call passes whatever shown_ holds, because the children's real state is not yet
    // known.
    if (known_ && show == shown_) return;
    known_ = true;
    shown_ = show;
    for (eng::Transform* child : transform().children()) child->gameObject().SetActive(show);
}

void RacerName::Update() {
    eng::GameObject* me = player.get();
    eng::GameObject* racer = target.get();
    if (!me || !racer) {
        if (!racer) ShowChildren(false);
        return;
    }
    const eng::Transform& eye = me->transform();
    const float d = eng::Vector3::Distance(transform().position(), eye.position());
    // In the player's local space a negative z lies behind the player.
    const bool behind = eye.InverseTransformPoint(racer->transform().position()).z < 0.0f;
    const Statistics* theirs = target_stats.get();
    bool visible = d <= visibleDistance && !behind;
    if (visible && displayMode == DisplayMode::OnlyRankAhead) {
        const auto* mine = me->GetComponent<Statistics>();
        // A player in 4th sees only the tag of the racer in 3rd.
        visible = mine && theirs && mine->rank == theirs->rank + 1;
    }
    if (visible) {
        const int rank = theirs ? theirs->rank : 0;
        // The cached rank changes only when the text exists, so a widget assigned later still gets
        // its first value.
        if (rank != rank_ && racerPosition) {
            rank_ = rank;
            std::snprintf(buffer_, sizeof buffer_, "%d", rank);
            racerPosition->SetText(buffer_);
        }
        if (racerName && theirs && racerName->text() != theirs->racerDetails.racerName)
            racerName->SetText(theirs->racerDetails.racerName);
        // Rounded down to whole metres: 12.7 shows as 12M, and the text stays untouched until the
        // number changes.
        const int metres = static_cast<int>(std::floor(d));
        if (metres != metres_ && racerDistance) {
            metres_ = metres;
            std::snprintf(buffer_, sizeof buffer_, "%dM", metres);
            racerDistance->SetText(buffer_);
        }
    }
    const RaceManager* race = RaceManager::instance;
    ShowChildren(visible && race && race->raceState == RaceManager::RaceState::Racing);
}

}  // namespace game
