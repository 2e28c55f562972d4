#include "content/menu/LoadingOverlay.h"

namespace content {

eng::GameObject* LoadingOverlay::Build(game::LoadingScreen&) {
    return nullptr;
}

}  // namespace content
