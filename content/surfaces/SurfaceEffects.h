#pragma once

namespace content {

// Registers what the wheels throw and leave on each ground: the particle templates
// "SkidEffects/Tarmac|Dirt|Sand|Mud|Gravel|Scrub" (rubber smoke, dust, sand, mud clods, stone
// chips, torn scrub) and the skid-mark material "Content/Skidmarks".
struct SurfaceEffects {
    static void Register();
};

}  // namespace content
