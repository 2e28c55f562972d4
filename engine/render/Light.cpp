/*
 * Adds a light to the current engine's RenderSystem when enabled in a scene that runs hooks, and
 * removes it again when disabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void Light::OnEnable() {
    if (gameObject().scene() && gameObject().scene()->runsHooks()) Engine::current().GetSystem<RenderSystem>().AddLight(this);
}

void Light::OnDisable() {
    if (auto* rs = Engine::current().FindSystem<RenderSystem>()) rs->RemoveLight(this);
}

}  // namespace eng
