#pragma once

namespace game {

// What the race screens last wrote, so a text is only rebuilt when its value changes.
struct RaceUITextCache {};

}  // namespace game
