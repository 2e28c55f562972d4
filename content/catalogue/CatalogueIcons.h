#pragma once
#include <memory>
#include <vector>

#include "game/profile/CatalogueIcon.h"

namespace eng {
class Texture2D;
}

namespace content {

// The catalogue's icons, drawn in code into one atlas: one list per item kind, in catalogue order.
// Built once, on first use.
class CatalogueIcons {
public:
    static constexpr int kIconSize = 96;

    std::vector<game::CatalogueIcon> trucks, steeringWheels, rims, paints, props, nos, endParticles, decals;
    std::shared_ptr<eng::Texture2D> atlas;

    static const CatalogueIcons& Get();
};

}  // namespace content
