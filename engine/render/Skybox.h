#pragma once
#include <memory>

#include "engine/core/Behaviour.h"

namespace eng {

class Material;

// A camera's own sky: on the camera's object, its material's "_SkyTopColor", "_SkyHorizonColor"
// and "_SkyGroundColor" replace the scene's sky colours for that camera (mirror cameras copy the
// viewing camera's). Without a material the scene's sky shows.
class Skybox : public Behaviour {
public:
    std::shared_ptr<Material> material;
};

}  // namespace eng
