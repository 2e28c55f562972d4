#pragma once
#include <memory>
#include <string>

#include "content/kit/SurfaceLayer.h"

namespace eng {
class Material;
class PhysicMaterial;
}  // namespace eng

namespace content {

// The shared materials every content scene and truck draws with, registered as named assets:
// the vertex-coloured world material, lamps and neon, the truck paints, decals, rims and tyres
// under the names the catalogue and the car configuration load ("PlayerDefaultMaterial/
// BuggyMaterial0", "RimMaterials/Chrome", "TyreMaterials/Buggy2", ...), the paint patterns
// ("PaintTextures/Flames") and the friction materials of the surfaces ("PhysicMaterials/Mud").
struct ContentMaterials {
    static void Register();

    static std::shared_ptr<eng::Material> World();        // white, coloured by the vertices
    static std::shared_ptr<eng::Material> BrakeLight();   // red, its emission switched by the truck
    static std::shared_ptr<eng::Material> Lamp();         // glowing warm white
    static std::shared_ptr<eng::Material> Glow();         // glowing orange (fire pits, nitro)
    static std::shared_ptr<eng::Material> Neon();         // a gate's tubes, tinted per gate
    static std::shared_ptr<eng::Material> Paint(int truck);
    static std::shared_ptr<eng::Material> Decal(int truck);
    static std::shared_ptr<eng::Material> DefaultRim(int truck);
    static std::shared_ptr<eng::Material> Tyre(int truck);
    static std::shared_ptr<eng::Material> Named(const std::string& name);
    static std::shared_ptr<eng::PhysicMaterial> Surface(SurfaceLayer layer);
    static std::shared_ptr<eng::PhysicMaterial> Concrete();
};

}  // namespace content
