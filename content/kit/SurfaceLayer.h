#pragma once

namespace content {

// The ground texture layers every terrain carries, in this order (also the surface names).
enum class SurfaceLayer { Asphalt = 0, Dirt = 1, Sand = 2, Grass = 3, Mud = 4, Gravel = 5 };
inline constexpr int kSurfaceLayerCount = 6;
const char* SurfaceLayerName(SurfaceLayer layer);

}  // namespace content
