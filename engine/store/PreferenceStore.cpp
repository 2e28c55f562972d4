#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/PreferenceDatabase.h"

#include <bit>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <unordered_map>

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "preferences.db";
constexpr const char* kLockName = "preferences.db.lock";  // held by the game that owns the folder

// One value as read back: ints and floats share the 32 bits, floats by their bit pattern so that
// every float (NaN and -0 included) round-trips exactly and "unchanged" means bit-identical.
struct Value {
    StoredType type = StoredType::Int;
    uint32_t bits = 0;
    std::string text;
};

// Hashes string_views and strings alike, so that lookups by string_view allocate nothing.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

enum class Mode : uint8_t { Unopened, Memory, Disk };

struct State {
    Mode mode = Mode::Unopened;
    bool warnedUnopened = false;
    fs::path file;
    PreferenceDatabase database;
    DataFolderLock lock;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
};

State& state() {
    static State instance;
    return instance;
}

// Every entry point goes through here: a store used before Open still works, in memory.
State& use() {
    State& s = state();
    if (s.mode == Mode::Unopened && !s.warnedUnopened) {
        s.warnedUnopened = true;
        Log::Warning("PreferenceStore used before Open; values are kept in memory only");
    }
    return s;
}

const Value* find(std::string_view key) {
    const State& s = use();
    const auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &it->second;
}

// Stores a number in memory and, only when it changed, on disk.
void setNumber(std::string_view key, StoredType type, uint32_t bits, int64_t stored) {
    State& s = use();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        Value& value = it->second;
        if (value.type == type && value.bits == bits) return;
        value.type = type;
        value.bits = bits;
        value.text.clear();
        value.text.shrink_to_fit();
    } else {
        s.values.emplace(std::string(key), Value{type, bits, {}});
    }
    if (s.mode == Mode::Disk) s.database.WriteNumber(key, type, stored);
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames the file and its -wal/-shm/-journal companions to "<name>.corrupt-<UTC time>" (a free name, never
// over another), keeping the companions' suffixes so the moved copy still opens as it was.
fs::path moveAside(const fs::path& file, std::error_code& ec) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    std::string target = base;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path companion = file.string() + suffix;
        std::error_code ignored;
        if (fs::exists(companion, ignored)) fs::rename(companion, target + suffix, ignored);
    }
    return target;
}

void loadRow(std::string_view key, StoredType type, int64_t number, std::string_view text) {
    Value value{type, static_cast<uint32_t>(number), std::string(text)};
    state().values.insert_or_assign(std::string(key), std::move(value));
}

// Text from SQLite or the system for a log line: line breaks become "; " so it stays one line.
std::string oneLine(std::string_view text) {
    std::string line;
    bool lineBreak = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            lineBreak = true;
            continue;
        }
        if (lineBreak && !line.empty()) line += "; ";
        lineBreak = false;
        line += c;
    }
    return line;
}

// Loads the profile for a game that must not write it (`why` says why); its changes stay in memory.
void openReadOnly(State& s, const fs::path& file, const std::string& why) {
    std::string reason;
    s.values.clear();
    const auto result = s.database.Read(file, loadRow, reason);
    if (result == PreferenceDatabase::OpenResult::Ok) {
        std::error_code ec;
        const char* found = fs::exists(file, ec) ? "loaded the profile" : "there is no profile yet";
        Log::Warning("PreferenceStore: " + why + "; " + found + ", changes will not be saved");
        return;
    }
    s.values.clear();
    Log::Error("PreferenceStore: cannot read " + file.string() + " (" + oneLine(reason) + "); " + why +
               ", so preferences are kept in memory for this session");
}

}  // namespace

bool PreferenceStore::Open(const fs::path& dataDir) {
    Close();
    State& s = state();
    s.mode = Mode::Memory;  // until a file is open
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("PreferenceStore: cannot create " + dataDir.string() + " (" + oneLine(ec.message()) +
                   "); preferences are kept in memory for this session");
        return false;
    }
    const fs::path file = dataDir / kFileName;
    std::string readOnlyBecause;  // why this game may only read the file, if it may
    std::string lockReason;
    switch (s.lock.Take(dataDir / kLockName, lockReason)) {
        case DataFolderLock::Result::Owned:
            break;
        case DataFolderLock::Result::HeldByAnother:
            readOnlyBecause = "another running game owns " + dataDir.string();
            break;
        case DataFolderLock::Result::ReadOnly:
            readOnlyBecause = dataDir.string() + " is read-only (" + oneLine(lockReason) + ")";
            break;
        case DataFolderLock::Result::Failed:
            readOnlyBecause =
                "cannot lock " + (dataDir / kLockName).string() + " (" + oneLine(lockReason) + ")";
            break;
    }
    for (int attempt = 0; attempt < 2 && readOnlyBecause.empty(); ++attempt) {
        std::string reason;
        s.values.clear();
        const auto result = s.database.Open(file, loadRow, reason);
        if (result == PreferenceDatabase::OpenResult::Ok) {
            s.mode = Mode::Disk;
            s.file = file;
            return true;
        }
        s.values.clear();
        if (result == PreferenceDatabase::OpenResult::Unwritable) {
            readOnlyBecause = file.string() + " is read-only (" + oneLine(reason) + ")";
            break;
        }
        if (result == PreferenceDatabase::OpenResult::Damaged && attempt == 0) {
            const fs::path moved = moveAside(file, ec);
            if (!moved.empty()) {
                Log::Error("PreferenceStore: " + file.string() + " was unreadable (" + oneLine(reason) +
                           "); moved it to " + moved.string() + " and started fresh preferences");
                continue;
            }
            reason += "; moving it aside failed: " + ec.message();
        }
        Log::Error("PreferenceStore: cannot open " + file.string() + " (" + oneLine(reason) +
                   "); preferences are kept in memory for this session");
        s.lock.Release();
        return false;
    }
    s.lock.Release();  // a game that cannot write has nothing to guard
    if (!readOnlyBecause.empty()) openReadOnly(s, file, readOnlyBecause);
    return false;
}

void PreferenceStore::OpenInMemory() {
    Close();
    state().mode = Mode::Memory;
}

void PreferenceStore::Close() {
    State& s = state();
    s.database.Close();
    s.lock.Release();  // after the file, so that the next owner finds it closed
    s.values.clear();
    s.file.clear();
    s.mode = Mode::Unopened;
    s.warnedUnopened = false;
}

bool PreferenceStore::isOpen() {
    return state().mode != Mode::Unopened;
}
fs::path PreferenceStore::path() {
    return state().file;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
    const Value* value = find(key);
    return value && value->type == StoredType::Int ? std::bit_cast<int32_t>(value->bits) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    const Value* value = find(key);
    return value && value->type == StoredType::Float ? std::bit_cast<float>(value->bits) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* value = find(key);
    return std::string(value && value->type == StoredType::String ? std::string_view(value->text)
                                                                  : defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    setNumber(key, StoredType::Int, std::bit_cast<uint32_t>(value), value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    setNumber(key, StoredType::Float, bits, bits);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    State& s = use();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        Value& stored = it->second;
        if (stored.type == StoredType::String && stored.text == value) return;
        stored.type = StoredType::String;
        stored.bits = 0;
        stored.text.assign(value);
    } else {
        s.values.emplace(std::string(key), Value{StoredType::String, 0, std::string(value)});
    }
    if (s.mode == Mode::Disk) s.database.WriteText(key, value);
}

bool PreferenceStore::HasKey(std::string_view key) {
    return find(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    State& s = use();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (s.mode == Mode::Disk) s.database.Delete(key);
}

void PreferenceStore::DeleteAll() {
    State& s = use();
    s.values.clear();
    if (s.mode == Mode::Disk) s.database.DeleteAll();  // also clears rows that could not be read
}

fs::path PreferenceStore::ResolveDataDir(const std::optional<fs::path>& commandLine) {
    if (commandLine && !commandLine->empty()) return *commandLine;
    const auto variable = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    if (const auto dir = variable("DUSTBOWL_DATA_DIR"); !dir.empty()) return fs::path(dir);
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules ask.
    if (const fs::path xdg(variable("XDG_DATA_HOME")); xdg.is_absolute()) return xdg / "dustbowl";
    if (const auto home = variable("HOME"); !home.empty())
        return fs::path(home) / ".local" / "share" / "dustbowl";
    Log::Warning("PreferenceStore: no HOME set; keeping preferences in ./dustbowl-data");
    return fs::path("dustbowl-data");
}

uint64_t PreferenceStore::committedWrites() {
    return PreferenceDatabase::committedWrites();
}

void PreferenceStore::LimitFileGrowthForTests() {
    state().database.LimitGrowth();
}

}  // namespace eng
