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
        Damaged,     // not a usable preference file: corrupt, not SQLite, another schema, in the way
        Failed,      // the disk could not be used (busy, I/O error, a newer game's file); the file is kept
        Unwritable,  // the file or its folder cannot be written; Read may still load it
    };
    // One stored row: `number` holds an int's value or a float's bit pattern, `text` a string.
    using RowVisitor =
        std::function<void(std::string_view key, StoredType type, int64_t number, std::string_view text)>;

    PreferenceDatabase() = default;
    ~PreferenceDatabase() { Close(); }
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Opens or creates the file for reading and writing and hands every stored row to visit. Another
    // process busy with the file is waited out for a while. On failure `reason` says why and the
    // database is closed again.
    OpenResult Open(const std::filesystem::path& file, const RowVisitor& visit, std::string& reason);
    // Hands every stored row to visit without writing to the file or beside it, then closes the file
    // again. A missing or empty file has no rows.
    OpenResult Read(const std::filesystem::path& file, const RowVisitor& visit, std::string& reason);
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
    enum class Access : uint8_t { ReadWrite, ReadOnly, Immutable };

    OpenResult WhileBusy(const std::function<OpenResult()>& attempt);
    OpenResult Attempt(const std::filesystem::path& file, Access access, const RowVisitor& visit,
                       std::string& reason);
    OpenResult CreateSchema(std::string& reason);
    OpenResult Prepare(std::string& reason);
    OpenResult LoadRows(const RowVisitor& visit, std::string& reason);
    OpenResult Fail(int code, std::string& reason);
    OpenResult Fail(int code, std::string message, std::string& reason);
    bool Run(sqlite3_stmt* statement);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string fileName_;            // for log lines
    std::set<int> reportedFailures_;  // primary result codes already logged for this file
    int lastFailure_ = 0;             // the SQLite result code behind the last failed attempt
    inline static uint64_t committed_ = 0;
};

}  // namespace eng
