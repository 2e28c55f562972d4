#pragma once

namespace content {

// The look of the land around a track or an arena.
enum class TrackTheme { Desert, Canyon, MudFlats, Hills };

}  // namespace content
