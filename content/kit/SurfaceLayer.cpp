/*
 * Maps each ground layer to its text name.
 */
#include "content/kit/SurfaceLayer.h"

namespace content {

const char* SurfaceLayerName(SurfaceLayer layer) {
    switch (layer) {
        case SurfaceLayer::Asphalt: return "Asphalt";
        case SurfaceLayer::Dirt: return "Dirt";
        case SurfaceLayer::Sand: return "Sand";
        case SurfaceLayer::Grass: return "Grass";
        case SurfaceLayer::Mud: return "Mud";
        case SurfaceLayer::Gravel: return "Gravel";
    }
    // Reached only by a value outside the enum, such as a bad cast from an integer.
    return "Dirt";
}

}  // namespace content
