/*
 * Turns a truck's inputs into lamp colours. Start looks up the truck and the lamp material once,
 * and Update then picks the emission colour, with full reverse taking precedence over braking.
 */
#include "game/vehicles/BrakeLightEmit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/vehicles/MonsterTruckController.h"

namespace game {

void BrakeLightEmit::Start() {
    timeelapsed = 0.0f;
    player = GetComponent<MonsterTruckController>();
    if (eng::GameObject* mesh = Mesh.get())
        if (auto* r = mesh->GetComponent<eng::Renderer>()) BrakeEmitMat = r->material();
}

void BrakeLightEmit::Show(const eng::Color& c) {
    if (eng::Material* m = BrakeEmitMat.get()) m->SetColor("_EmissionColor", c);
}

void BrakeLightEmit::Update() {
    const MonsterTruckController* truck = player.get();
    if (!truck) return;
    // Counts at double rate, so passing 1.0 takes half a second. It also counts outside full
    // reverse, so the first blink can come at once.
    timeelapsed += 2.0f * eng::Time::deltaTime();
    if (truck->verti != -1.0f) {
        const bool braking = truck->BrakeValue() > 0.2f || truck->HandBrakeValue() > 0.2f;
        Show(braking ? On : Off);
        return;
    }
    if (timeelapsed > 1.0f) {
        timeelapsed = 0.0f;
        change = !change;
        Show(change ? Reverse : Off);
    }
}

}  // namespace game
