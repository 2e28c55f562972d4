#pragma once
#include <memory>

namespace eng {
class Sprite;
}

namespace game {

// A catalogue item's icon; empty for an item drawn without one.
using CatalogueIcon = std::shared_ptr<eng::Sprite>;

}  // namespace game
