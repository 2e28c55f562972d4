/*
 * Draws the route once as a fixed ribbon and then keeps one arrow per racer hanging above the map
 * plane, over the racer's place and turned to its heading. Start makes the ribbon; LateUpdate
 * searches for racers until it finds some, then only moves the arrows. The arrows are made in that
 * one successful search, so a racer that appears later gets none.
 */
#include "content/scene/MinimapMarkers.h"

#include <cmath>
#include <memory>

#include "content/geometry/MeshData.h"
#include "content/hud/RacerLabelTemplates.h"
#include "content/kit/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "game/race/Statistics.h"
#include "game/ui/GameTheme.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::Vector3;

void MinimapMarkers::Start() {
    BuildRibbon();
    PlaceViewport();
}

void MinimapMarkers::BuildRibbon() {
    const GameObject* holder = route.get();
    if (!holder) return;
    std::vector<Vector3> points;
    for (const eng::Transform* w : holder->transform().children()) {
        const Vector3 p = w->position();
        points.push_back({p.x, planeHeight, p.z});
    }
    // Fewer than three points enclose nothing, and the ribbon is drawn as a closed loop.
    if (points.size() < 3) return;
    // Half the ribbon's width, tied to the map so it looks equally wide on screen: a 400 m map
    // gives about 3.6 m, a ribbon of some 7.3 m.
    const float half = mapWidth / 110.0f;
    MeshData m;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last waypoint back to the first.
        const Vector3 a = points[i], b = points[(i + 1) % n];
        Vector3 along = b - a;
        // Waypoints less than a millimetre apart give no direction to build a piece along.
        if (along.sqrMagnitude() < 1e-6f) continue;
        along = along.normalized();
        // The direction turned a quarter turn in the level plane: heading along +z, the side
        // points along +x.
        const Vector3 side{along.z * half, 0.0f, -along.x * half};
        // Each piece runs a little past its ends, so the bends have no gaps.
        const Vector3 a0 = a - along * half, b0 = b + along * half;
        SceneKit::TwoSided(m, a0 - side, a0 + side, b0 + side);
        SceneKit::TwoSided(m, a0 - side, b0 + side, b0 - side);
    }
    GameObject* ribbon = SceneKit::Drawn("MinimapRoute", nullptr, m,
                                         {SceneKit::Flat(Color(0.78f, 0.74f, 0.66f, 1.0f), "MinimapRoute")}, false);
    ribbon->SetLayer(kLayer);
}

void MinimapMarkers::FindRacers() {
    searched_ = true;
    // The search already counts as done here, so switching the arrows on later has no effect.
    if (!drawRacerArrows) return;
    std::vector<game::Statistics*> racers;
    GameObject::FindObjectsOfType(racers);
    if (racers.empty()) {
        searched_ = false;  // not spawned yet: look again next frame
        return;
    }
    const float size = mapWidth / 16.0f;
    auto opponent = SceneKit::Flat(Color(0.93f, 0.95f, 0.97f, 1.0f), "MinimapOpponent");
    auto player = SceneKit::Flat(game::GameTheme::primary, "MinimapPlayer");
    auto edge = SceneKit::Flat(Color(0.02f, 0.02f, 0.03f, 1.0f), "MinimapEdge");
    const MeshData arrow = RacerLabelTemplates::MapArrow(size), outline = RacerLabelTemplates::MapArrow(size * 1.45f);
    for (game::Statistics* s : racers) {
        const bool isPlayer = s->gameObject().CompareTag("Player");
        const float scale = isPlayer ? 1.35f : 1.0f;
        GameObject* mark = GameObject::Create("MinimapMarker " + s->gameObject().name());
        mark->transform().SetLocalScale(Vector3::one() * scale);
        GameObject* fill =
            SceneKit::Drawn("Fill", &mark->transform(), arrow, {isPlayer ? player : opponent}, false);
        GameObject* rim = SceneKit::Drawn("Edge", &mark->transform(), outline, {edge}, false);
        // Below the fill, so that from above only the part of the larger arrow that sticks out
        // shows, as a rim.
        rim->transform().SetLocalPosition({0.0f, -0.5f, -size * 0.08f});
        for (GameObject* go : {mark, fill, rim}) go->SetLayer(kLayer);
        markers_.push_back({&s->transform(), mark, isPlayer});
    }
}

void MinimapMarkers::PlaceViewport() {
    auto* camera = GetComponent<eng::Camera>();
    const int w = eng::Screen::width(), h = eng::Screen::height();
    if (!camera || w <= 0 || h <= 0) return;
    const float side = std::floor(h * screenShare);
    // Shares of the screen, counted from the bottom left. At 1920 by 1080 the side is 324 px and
    // the corner lies at 1580, 740; dividing the side by width and height separately keeps it
    // square in pixels.
    camera->rect = eng::Rect((w - margin - side) / w, (h - margin - side) / h, side / w, side / h);
}

void MinimapMarkers::LateUpdate() {
    if (!searched_) FindRacers();
    // Repeated each frame so the map stays in its corner when the screen size changes.
    PlaceViewport();
    for (const Marker& m : markers_) {
        GameObject* arrow = m.arrow.get();
        if (!arrow) continue;
        const eng::Transform* racer = m.racer.get();
        // The arrow of a racer that is gone is hidden, but its entry stays, so markerCount does
        // not drop.
        if (!racer) {
            if (arrow->activeSelf()) arrow->SetActive(false);
            continue;
        }
        const Vector3 at = racer->position();
        const Vector3 f = racer->forward();
        const float yaw = std::atan2(f.x, f.z) * eng::Mathf::Rad2Deg;
        // The player's arrow a little higher: nearer the lens, so drawn over a pack.
        const float lift = m.player ? 4.0f : 2.0f;
        arrow->transform().SetPositionAndRotation({at.x, planeHeight + lift, at.z},
                                                  eng::Quaternion::Euler(0.0f, yaw, 0.0f));
    }
}

}  // namespace content
