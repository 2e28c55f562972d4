/*
 * Creates a track's race cameras from its TrackInfo and hands them to one CameraManager. Build
 * settles the grid camera first, because ViewCamera copies its far clip distance, clear flags and
 * background for the player and cinematic views. Those two views and the minimap start disabled,
 * while the grid camera's enabled state is left as it was. Layer masks keep world and map apart:
 * the minimap camera draws the marker layer alone, and the other three draw everything else.
 */
#include "content/scene/RaceCameraRig.h"

#include <algorithm>

#include "content/scene/MinimapMarkers.h"
#include "content/scene/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/cameras/CameraManager.h"
#include "game/cameras/CinematicCamera.h"
#include "game/cameras/MinimapFollowTarget.h"
#include "game/cameras/PlayerCamera.h"

namespace content {

using eng::GameObject;
using eng::Vector3;

namespace {

// Every layer bit except the marker layer's, so the map's markers don't show up in the race views.
constexpr uint32_t kWorldLayers = ~(1u << MinimapMarkers::kLayer);

// With a null like, the new camera keeps its own default far plane, clear flags and background.
eng::Camera* ViewCamera(const std::string& name, const eng::Camera* like) {
    GameObject* go = GameObject::Create(name);
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<eng::Camera>();
    if (like) {
        camera->farClipPlane = like->farClipPlane;
        camera->clearFlags = like->clearFlags;
        camera->backgroundColor = like->backgroundColor;
    }
    camera->cullingMask = kWorldLayers;
    camera->SetEnabled(false);
    return camera;
}

// The plan-view size of the route, so the map shows all of it.
void RouteExtent(const GameObject* route, Vector3& centre, float& width) {
    // The bounds start inside out, so the first waypoint replaces both corners; with no waypoint
    // they collapse to the origin below.
    Vector3 lo{1e9f, 0.0f, 1e9f}, hi{-1e9f, 0.0f, -1e9f};
    bool any = false;
    if (route)
        for (const eng::Transform* w : route->transform().children()) {
            const Vector3 p = w->position();
            lo = {std::min(lo.x, p.x), 0.0f, std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), 0.0f, std::max(hi.z, p.z)};
            any = true;
        }
    if (!any) lo = hi = Vector3::zero();
    centre = (lo + hi) * 0.5f;
    // The longer side counts, at least 50, plus 12% so the route stays clear of the map's edge. A
    // route 300 by 200 gives 336, and an empty one 56.
    width = std::max({hi.x - lo.x, hi.z - lo.z, 50.0f}) * 1.12f;
}

eng::Camera* Minimap(TrackInfo& info) {
    GameObject* go = info.minimapCamera.get();
    if (!go) go = GameObject::Create("MinimapCamera");
    Vector3 centre;
    float width = 0.0f;
    RouteExtent(info.pathContainer.get(), centre, width);
    // The map is laid out above the highest ground; the lens looks down on it from just above, well
    // inside the fog's reach.
    const float plane = go->transform().position().y + 50.0f;
    // With the object at y = 60, the plane lies at 110 and the lens at 150. The near and far
    // distances below then cover heights 149 down to 70, which takes in the plane 40 under the
    // lens. The object's old height has to be read before this move.
    go->transform().SetPositionAndRotation(
        {centre.x, plane + 40.0f, centre.z},
        eng::Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
    auto* camera = go->AddComponent<eng::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = width * 0.5f;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 80.0f;
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = eng::Color(0.09f, 0.09f, 0.11f, 1.0f);
    camera->cullingMask = 1u << MinimapMarkers::kLayer;
    camera->depth = 10.0f;  // over the race view
    camera->SetEnabled(false);
    auto* follow = go->AddComponent<game::MinimapFollowTarget>();
    follow->height = plane + 40.0f;
    auto* markers = go->AddComponent<MinimapMarkers>();
    markers->route = info.pathContainer;
    markers->planeHeight = plane;
    markers->mapWidth = width;
    return camera;
}

}  // namespace

game::PlayerCamera* RaceCameraRig::Build(TrackInfo& info) {
    // The track's main camera stands where the grid is best seen.
    GameObject* main = GameObject::Find("Main Camera");
    if (!main) {
        const GameObject* spot = info.startingGridCamera.get();
        main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<eng::Camera>();
        if (spot)
            main->transform().SetPositionAndRotation(spot->transform().position(),
                                                     spot->transform().rotation());
    }
    auto* grid = main->GetComponent<eng::Camera>();
    // A main camera object found in the scene may lack the component; one created above already
    // has it.
    if (!grid) grid = main->AddComponent<eng::Camera>();
    grid->cullingMask = kWorldLayers;

    eng::Camera* player = ViewCamera("PlayerCamera", grid);
    player->fieldOfView = 62.0f;
    player->nearClipPlane = 0.1f;
    auto* chase = player->gameObject().AddComponent<game::PlayerCamera>();
    // A monster truck stands tall: the lens sits higher and further back than on a car.
    chase->distance = 7.5f;
    chase->height = 3.4f;
    chase->lookAtHeight = 1.7f;
    chase->maxTurnSpeed = 150.0f;

    eng::Camera* cinematic = ViewCamera("CinematicCamera", grid);
    auto* trackside = cinematic->gameObject().AddComponent<game::CinematicCamera>();
    trackside->CameraPositionsParent = info.cameraPositions;
    cinematic->fieldOfView = 45.0f;

    auto* manager = GameObject::Create("CameraManager")->AddComponent<game::CameraManager>();
    manager->startingGridCamera = grid;
    manager->playerCamera = player;
    manager->cinematicCamera = cinematic;
    manager->minimapCamera = Minimap(info);
    return chase;
}

}  // namespace content
