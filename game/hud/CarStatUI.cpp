/*
 * Keeps a 3-D text showing the player's speed. Update first finds the player and then the text, at
 * most one search a second through the shared nextLookup_, and after that rewrites the text only
 * when the shown figure changes.
 */
#include "game/hud/CarStatUI.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/MonsterTruckController.h"

namespace game {

// Rounds down before doubling, so the figure moves in steps of two: 10 gives 16.09, then 16, then
// 32.
int CarStatUI::ShownSpeed(float metresPerSecond) {
    return 2 * static_cast<int>(std::floor(metresPerSecond * 1.60934f));
}

void CarStatUI::Awake() { instance = this; }

void CarStatUI::OnDestroy() {
    // A newer instance that has taken the slot keeps it.
    if (instance == this) instance = nullptr;
}

void CarStatUI::Update() {
    const float now = eng::Time::realtimeSinceStartup();
    if (!player) {
        // Searching the whole scene every frame would cost a race dearly: once a second is plenty.
        if (now < nextLookup_) return;
        nextLookup_ = now + 1.0f;
        eng::GameObject* go = eng::GameObject::FindWithTag("Player");
        // A tagged object without either drive component is not kept, so the search repeats a
        // second later.
        if (!go || !(go->GetComponent<MonsterTruckController>() || go->GetComponent<CarDrive>())) return;
        player = go;
        playerRB = go->GetComponent<eng::Rigidbody>();
    }
    eng::TextMesh* text = SpeedText.get();
    if (!text) {
        if (now < nextLookup_) return;
        nextLookup_ = now + 1.0f;
        if (eng::GameObject* go = eng::GameObject::FindWithTag("Time")) SpeedText = go->GetComponent<eng::TextMesh>();
        return;
    }
    const eng::Rigidbody* body = playerRB.get();
    if (!body) return;
    const int shown = ShownSpeed(body->speed());
    // ShownSpeed yields even numbers, so the starting -1 never matches and the first figure is
    // written, even 0.
    if (shown == shown_) return;
    shown_ = shown;
    std::snprintf(buffer_, sizeof buffer_, "%d KMH", shown);
    text->SetText(buffer_);
}

}  // namespace game
