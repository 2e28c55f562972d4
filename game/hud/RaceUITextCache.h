#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class LightDrive;
class Motorbike_Controller;
class VehicleDrive;

// What the race screens last wrote, so a text is only rebuilt when its value changes. Each text has
// a key made from the widget and the values it shows; a frame whose key matches writes nothing.
struct RaceUITextCache {
    enum Slot {
        Rank,
        Lap,
        CurrentLap,
        Total,
        PreviousLap,
        Best,
        DriftTotal,
        DriftCurrent,
        DriftMultiplier,
        WrongWay,
        Speed,
        Gear,
        Speed3D,
        Gear3D,
        Needle,
        Nitro,
        kSlots
    };

    // Mixes one more value into a key (FNV-1a over its bytes).
    static constexpr std::uint64_t kSeed = 1469598103934665603ull;
    static std::uint64_t Mix(std::uint64_t key, std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            key ^= (value >> (8 * i)) & 0xffu;
            key *= 1099511628211ull;
        }
        return key;
    }
    static std::uint64_t Mix(std::uint64_t key, std::string_view text) {
        for (unsigned char c : text) {
            key ^= c;
            key *= 1099511628211ull;
        }
        return Mix(key, text.size());
    }
    static std::uint64_t Mix(std::uint64_t key, const void* p) {
        return Mix(key, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
    }

    // True (and remembered) when the key differs from the one last written in that place.
    bool Changed(Slot s, std::uint64_t key) {
        if (known[s] && keys[s] == key) return false;
        keys[s] = key;
        known[s] = true;
        return true;
    }
    bool RowChanged(std::vector<std::uint64_t>& rows, std::size_t i, std::uint64_t key) {
        if (rows.size() <= i) rows.resize(i + 1, 0);  // sized once, at the first frame of a list
        if (rows[i] == key) return false;
        rows[i] = key;
        return true;
    }
    void Forget() {
        known.fill(false);
        gridRows.assign(gridRows.size(), 0);
        standingRows.assign(standingRows.size(), 0);
    }

    std::array<std::uint64_t, kSlots> keys{};
    std::array<bool, kSlots> known{};
    std::vector<std::uint64_t> gridRows, standingRows;

    // Scratch for the texts being built; every HUD text fits.
    char line[128];
    char number[40];

    // The stored best lap: its key, built once, and the text read when the player's lap or best changes.
    std::string bestKey, bestStored;
    bool bestKnown = false;
    int bestReadLap = -1;
    float bestReadCounter = -1.0f;

    // The player's drive, found with the player.
    eng::Ref<LightDrive> light;
    eng::Ref<Motorbike_Controller> bike;
    eng::Ref<VehicleDrive> drive;

    // The next time the named 3-D texts may be looked up while absent.
    float next3DLookup = 0.0f;

    // The info and drift sequences under way, and the countdown's pop.
    bool infoRunning = false;
    eng::RoutineHandle driftRoutine{}, popRoutine{};
};

}  // namespace game
