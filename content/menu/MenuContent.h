#pragma once
#include <string>
#include <vector>

#include "game/menu/MenuRecords.h"

namespace content {

// The menu's data: the six trucks, the track list (tracks, free drive, arenas) with pictures and
// lengths, and the paint and rim colours with a texture for each truck. The display trucks and
// their materials are the scene's to fill in.
struct MenuContent {
    // The rim swatch textures ("MenuRimTextures/<name>").
    static void Register();
    static std::vector<game::MenuVehicle> Vehicles();
    static std::vector<game::MenuTrack> Tracks();
    static std::vector<game::VisualUpgrade> BodyColors();
    static std::vector<game::VisualUpgrade> Rims();
    // Names used as store keys that would clash with the game's own keys or read as numbers;
    // each is logged.
    static std::vector<std::string> KeyClashes(const std::vector<game::MenuVehicle>& vehicles,
                                               const std::vector<game::MenuTrack>& tracks);
};

}  // namespace content
