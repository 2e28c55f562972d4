#include "game/replay/ReplayFile.h"

namespace game {

std::vector<uint8_t> ReplayFile::Encode(const ReplayData&, Kind) { return {}; }

bool ReplayFile::Decode(std::span<const uint8_t>, Kind, ReplayData&, std::string&) { return false; }

bool ReplayFile::ReadHeader(const std::filesystem::path&, Kind, ReplayHeader&, std::string&) { return false; }

bool ReplayFile::Save(const std::filesystem::path&, const ReplayData&, Kind, std::string&) { return false; }

bool ReplayFile::Load(const std::filesystem::path&, Kind, ReplayData&, std::string&) { return false; }

std::filesystem::path ReplayFile::DataFolder() { return {}; }

std::string ReplayFile::SafeName(std::string_view) { return ""; }

}  // namespace game
