#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class PhysicMaterial;
}  // namespace eng

namespace game {

enum class SurfaceType { OnRoad = 0, OffRoad = 1 };

// A ground texture of the terrain and what a slipping wheel does on it.
struct TerrainSurface {
    std::string surfaceName;
    SurfaceType surfaceType = SurfaceType::OnRoad;
    int texture = -1;                        // the terrain's texture layer; -1 matches nothing
    eng::Ref<eng::GameObject> skidParticle;  // template of the particle effect
    std::shared_ptr<eng::AudioClip> skidSound;
    bool allowSkidmark = false;
    bool isPenaltySurface = false;
};

// A friction material of a collider (a road, a ramp) and what a slipping wheel does on it.
struct PhysicMaterialSurface {
    std::string surfaceName;
    SurfaceType surfaceType = SurfaceType::OnRoad;
    std::shared_ptr<eng::PhysicMaterial> physicMaterial;  // matched by name
    eng::Ref<eng::GameObject> skidParticle;
    std::shared_ptr<eng::AudioClip> skidSound;
    bool allowSkidmark = false;
    bool isPenaltySurface = false;
};

// The scene's table of surfaces the wheels look up. Without one in the scene the wheels do nothing.
class SurfaceManager : public eng::Behaviour {
public:
    std::vector<TerrainSurface> terrainSurfaceTypes;
    std::vector<PhysicMaterialSurface> physicMaterialSurface;
};

}  // namespace game
