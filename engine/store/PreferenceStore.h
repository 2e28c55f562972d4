#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The game's persistent key-value store: int32, float and string values under string keys, kept in
// one SQLite file in the player's data directory. Reads come from memory; every changed write is
// committed before the call returns, so there is no save step and a killed process loses nothing.
// Each key has one type: reading it as another type gives the caller's default, and writing it with
// another type replaces it. Main thread only.
class PreferenceStore {
public:
    // Opens or creates "preferences.db" in dataDir (creating the directory). A corrupt or unreadable
    // file is moved aside with one log line and a fresh store is started. One running game owns a
    // data folder: a second game on it, or any game on a read-only folder, loads the profile and
    // keeps its changes in memory, with one log line saying so. Returns true when changes are saved;
    // otherwise values live in memory for the session (logged on one line).
    static bool Open(const std::filesystem::path& dataDir);
    // A store with no file at all, for tests and benchmarks that need no disk.
    static void OpenInMemory();
    static void Close();
    // True between Open/OpenInMemory and Close, also when Open fell back to memory.
    static bool isOpen();
    // The database file; empty when the values live in memory only.
    static std::filesystem::path path();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);  // true whatever the key's type
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // --data-dir wins, then DUSTBOWL_DATA_DIR, then $XDG_DATA_HOME/dustbowl, else
    // $HOME/.local/share/dustbowl.
    static std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLine);

    // Statements that reached the database since the process started (tests and benchmarks).
    static uint64_t committedWrites();
    // Stops the open file from growing, so that a write needing new pages fails as on a full disk.
    static void LimitFileGrowthForTests();
};

}  // namespace eng
