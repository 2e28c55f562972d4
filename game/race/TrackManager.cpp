#include "game/race/TrackManager.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Format.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

eng::GameObject* Part(eng::GameObject& gate, const char* name) {
    eng::Transform* t = gate.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void TrackManager::Awake() {
    if (transform().childCount() == 0) gameObject().SetActive(false);
}

void TrackManager::Start() {
    waypointArray.clear();
    for (eng::Transform* child : transform().children()) waypointArray.emplace_back(&child->gameObject());
    // The detector objects go, not just their triggers: an inactive object is out of the world.
    // Every gate starts unlit, whatever colour it was built with, so the lit ones stand out.
    for (auto& gate : waypointArray)
        if (gate) SetGate(*gate, false, inactiveWaypointColor);
    waypointCounter = 0;
    if (!waypointArray.empty()) ActivateWaypoint(0);
}

void TrackManager::SetGate(eng::GameObject& gate, bool detector, eng::Color c) {
    if (eng::GameObject* d = Part(gate, "Detector")) d->SetActive(detector);
    if (eng::GameObject* pipes = Part(gate, "NeonPipes"))
        if (auto* r = pipes->GetComponent<eng::Renderer>())
            if (auto m = r->material()) {
                m->SetColor("_Color", c);
                m->SetColor("_EmissionColor", c);
            }
    if (eng::GameObject* lights = Part(gate, "lights"))
        for (eng::Light* l : lights->GetComponentsInChildren<eng::Light>(true)) l->color = c;
}

void TrackManager::ActivateWaypoint(int i) {
    int n = static_cast<int>(waypointArray.size());
    if (i < 0 || i >= n) return;
    if (waypointArray[i]) SetGate(*waypointArray[i], true, activeWaypointColor);
    // With a single gate the next one is the active one itself: announcing it would switch its
    // detector straight off again and the course could never be passed.
    int next = (i + 1) % n;
    if (next != i && waypointArray[next]) SetGate(*waypointArray[next], false, nextWaypointColor);
}

void TrackManager::PassedThroughThisPoint(eng::GameObject&) {
    int n = static_cast<int>(waypointArray.size());
    if (n == 0) return;
    if (waypointCounter >= 0 && waypointCounter < n && waypointArray[waypointCounter])
        SetGate(*waypointArray[waypointCounter], false, inactiveWaypointColor);
    waypointCounter = (waypointCounter + 1) % n;
    if (waypointCounter == 0) {
        if (onTrackManagerFinished) onTrackManagerFinished();
        bool lapRan = static_cast<bool>(timer_);
        if (timer_) StopRoutine(timer_);
        timer_ = {};
        if (lapRan && lapTime < bestLapTime) {
            bestLapTime = lapTime;
            if (bestLapTime_UI) bestLapTime_UI->SetText(eng::Format::Fixed(lapTime, 2) + " sec");
        }
    } else if (waypointCounter == 1) {
        if (timer_) StopRoutine(timer_);
        timer_ = StartRoutine(LapTimer());
    }
    ActivateWaypoint(waypointCounter);
}

eng::Routine TrackManager::LapTimer() {
    lapTime = 0;
    while (true) {
        co_await eng::EndOfFrame{};
        lapTime += eng::Time::deltaTime();
        if (lapTime_UI) lapTime_UI->SetText(eng::Format::Fixed(lapTime, 2) + " sec");
    }
}

}  // namespace game
