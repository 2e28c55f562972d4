/*
 * Plays a gate's sound and reports the gate to the TrackManager when the player enters its
 * trigger. Awake looks up both references, and either may stay null, in which case that step is
 * skipped.
 */
#include "game/race/GateDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

void GateDetector::Awake() {
    eng::GameObject* holder = eng::GameObject::Find("TrackManager");
    manager = holder ? holder->GetComponent<TrackManager>() : nullptr;
    if (!manager)
        eng::Log::Warning("Did not found TrackManager by name, try checking your track manager name. ->");
    eng::Transform* gate = transform().parent();
    eng::Transform* s = gate ? gate->Find("sound") : nullptr;
    sound = s ? s->gameObject().GetComponent<eng::AudioSource>() : nullptr;
    if (!sound) eng::Log::Warning("Did not found sound gameobject. -> ");
}

void GateDetector::OnTriggerEnter(eng::Collider& other) {
    // The tag is checked on the root object, so a collider deep inside the player's hierarchy
    // counts too.
    if (!other.transform().root().gameObject().CompareTag("Player")) return;
    if (sound) sound->Play();
    eng::Transform* gate = transform().parent();
    if (manager && gate) manager->PassedThroughThisPoint(gate->gameObject());
}

}  // namespace game
