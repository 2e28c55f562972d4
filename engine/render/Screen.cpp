/*
 * Answers size queries from the running RenderSystem, or with default sizes when there is no
 * engine or no such system.
 */
#include "engine/render/Screen.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {
const RenderSystem* System() {
    Engine* e = Engine::currentOrNull();
    return e ? e->FindSystem<RenderSystem>() : nullptr;
}
}  // namespace

int Screen::width() {
    const RenderSystem* rs = System();
    return rs ? rs->screenWidth() : RenderSystem::kDefaultWidth;
}

int Screen::height() {
    const RenderSystem* rs = System();
    return rs ? rs->screenHeight() : RenderSystem::kDefaultHeight;
}

// With a handler set, fullScreen_ stays as it was here; SetFullScreenState records the outcome.
void Screen::SetFullScreen(bool on) {
    if (handler_)
        handler_(on);
    else
        fullScreen_ = on;
}

void Screen::SetDisplayInfo(float dpi, int refreshRate) {
    // Values that carry no information leave the earlier ones in place.
    if (dpi > 1.0f) dpi_ = dpi;
    if (refreshRate > 0) refreshRate_ = refreshRate;
}

}  // namespace eng
