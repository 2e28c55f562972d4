#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

enum class StoredType : uint8_t { Int = 1, Float = 2, String = 3 };

// The SQLite file behind PreferenceStore: one table, cached statements, each write its own commit.
// Keys and values are always bound parameters. Used only by PreferenceStore.
class PreferenceDatabase {
public:
    enum class OpenResult : uint8_t {
        Ok,
        Damaged,  // not a usable preference file: corrupt, not SQLite, another schema, in the way
        Failed,   // the disk could not be used (busy, no permission, I/O error); the file is kept
    };
    // One stored row: `number` holds an int's value or a float's bit pattern, `text` a string.
    using RowVisitor =
        std::function<void(std::string_view key, StoredType type, int64_t number, std::string_view text)>;

    PreferenceDatabase() = default;
    ~PreferenceDatabase() { Close(); }
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Opens or creates the file and hands every stored row to visit. On failure `reason` says why
    // and the database is closed again.
    OpenResult Open(const std::filesystem::path& file, const RowVisitor& visit, std::string& reason);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    // Each returns false, logged once per kind of failure, when the change did not reach the file.
    bool WriteNumber(std::string_view key, StoredType type, int64_t number);
    bool WriteText(std::string_view key, std::string_view text);
    bool Delete(std::string_view key);
    bool DeleteAll();

    void LimitGrowth();
    static uint64_t committedWrites() { return committed_; }

private:
    OpenResult Prepare(std::string& reason);
    OpenResult LoadRows(const RowVisitor& visit, std::string& reason);
    OpenResult Fail(int code, std::string& reason);
    bool Run(sqlite3_stmt* statement);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string fileName_;            // for log lines
    std::set<int> reportedFailures_;  // primary result codes already logged for this file
    inline static uint64_t committed_ = 0;
};

}  // namespace eng
