#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/replay/VehicleState.h"

namespace game {

// What a replay or ghost file says about the race it holds.
struct ReplayHeader {
    int version = 1;
    float fixedStep = 0.02f;
    int frames = 0;
    uint32_t seed = 0;
    int raceType = 0;
    int laps = 0;
    std::string track;
    struct Entry {
        std::string templateName, racerName;
        bool player = false, chassis = false;
    };
    std::vector<Entry> racers;
    float lapTime = 0;        // ghost files
    std::vector<int> splits;  // ghost files
};

struct ReplayData {
    ReplayHeader header;
    std::vector<std::vector<VehicleState>> states;            // [racer][frame]
    std::vector<std::vector<MotorbikeChassisState>> chassis;  // empty for a racer without one
};

// Recorded races and best laps on disk. Reading never trusts the bytes: a refusal names its reason.
class ReplayFile {
public:
    enum class Kind { Replay, Ghost };
    static std::vector<uint8_t> Encode(const ReplayData& data, Kind kind);
    static bool Decode(std::span<const uint8_t> bytes, Kind kind, ReplayData& out, std::string& why);
    static bool ReadHeader(const std::filesystem::path& file, Kind kind, ReplayHeader& out, std::string& why);
    static bool Save(const std::filesystem::path& file, const ReplayData& data, Kind kind, std::string& why);
    static bool Load(const std::filesystem::path& file, Kind kind, ReplayData& out, std::string& why);
    static std::filesystem::path DataFolder();  // beside the preferences; empty when they live in memory
    static std::string SafeName(std::string_view name);  // letters, digits, '_' and '-'; others '_'
    static inline std::filesystem::path pending;         // the replay to watch, checked at start
};

}  // namespace game
