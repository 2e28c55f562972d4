#include "content/menu/MenuLayout.h"

namespace content {

eng::GameObject* MenuLayout::Build(game::MenuManager&) {
    return nullptr;
}

}  // namespace content
