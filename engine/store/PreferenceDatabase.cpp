#include "engine/store/PreferenceDatabase.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <thread>
#include <vector>

namespace eng {
namespace {

constexpr int kApplicationId = 0x4442574C;  // "DBWL", marks the file as ours
constexpr int kSchemaVersion = 1;
// How long an open waits for another process on the file, and each statement for a lock.
constexpr int kBusyMilliseconds = 1000;
constexpr size_t kShownFindings = 8;  // integrity findings named in the log line

// STRICT with ANY keeps every value exactly as bound: no affinity turns the text "0123" into a number.
// It ends the transaction CreateSchema began.
constexpr const char* kCreateSchema =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value ANY)"
    " STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1145198412;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1145198412 && kSchemaVersion == 1, "update kCreateSchema");

constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";
constexpr const char* kSelectAll = "SELECT key, type, value FROM preferences";

// Result codes that say the file itself is unusable, as opposed to the disk or another process.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Another process holds the file for now: worth trying again.
bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The file or its folder cannot be written by this process (read-only file, folder or disk).
bool isUnwritable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// A file name as an SQLite URI, every byte outside the plain path characters escaped.
std::string uriOf(const std::string& file) {
    std::string uri = "file:";
    for (const char c : file) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '.' || c == '-' || c == '_' ||
                           c == '~';
        if (plain) {
            uri += c;
        } else {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri;
}

// A default-constructed string_view has no data pointer, and SQLite would bind that as NULL.
const char* bytesOf(std::string_view text) {
    return text.data() ? text.data() : "";
}

// Runs a statement that yields one row and returns its first column as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        out = text ? text : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Runs the quick integrity check: "ok", or its findings on one line. SQLite may put several findings,
// one per line, into one row.
int queryCheck(sqlite3* db, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::vector<std::string> findings;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string_view rest = text ? text : "";
        while (!rest.empty()) {
            const size_t end = rest.find_first_of("\r\n");
            std::string_view finding = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            while (!finding.empty() && (finding.front() == ' ' || finding.front() == '\t'))
                finding.remove_prefix(1);
            while (!finding.empty() && (finding.back() == ' ' || finding.back() == '\t'))
                finding.remove_suffix(1);
            if (!finding.empty() && !finding.starts_with("*** in database")) findings.emplace_back(finding);
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return rc;
    out.clear();
    for (size_t i = 0; i < findings.size() && i < kShownFindings; ++i) out += (i ? "; " : "") + findings[i];
    if (findings.size() > kShownFindings)
        out += "; and " + std::to_string(findings.size() - kShownFindings) + " more";
    if (findings.empty()) out = "no findings";
    return SQLITE_OK;
}

// What the file holds and whose it is, read at one moment: another game may be creating it.
int queryIdentity(sqlite3* db, int& objects, int& applicationId, int& version) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT (SELECT count(*) FROM sqlite_schema),"
                                " (SELECT application_id FROM pragma_application_id),"
                                " (SELECT user_version FROM pragma_user_version)",
                                -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        objects = sqlite3_column_int(statement, 0);
        applicationId = sqlite3_column_int(statement, 1);
        version = sqlite3_column_int(statement, 2);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

int queryInt(sqlite3* db, const char* sql, int& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    out = rc == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(statement);
    return rc;
}

}  // namespace

PreferenceDatabase::OpenResult PreferenceDatabase::Open(const std::filesystem::path& file,
                                                        const RowVisitor& visit, std::string& reason) {
    Close();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        reason = "it is not a regular file";
        return OpenResult::Damaged;
    }
    fileName_ = file.string();
    return WhileBusy([&] { return Attempt(file, Access::ReadWrite, visit, reason); });
}

PreferenceDatabase::OpenResult PreferenceDatabase::Read(const std::filesystem::path& file,
                                                        const RowVisitor& visit, std::string& reason) {
    Close();
    fileName_ = file.string();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return OpenResult::Ok;
    if (ec) {
        reason = ec.message();
        return OpenResult::Failed;
    }
    if (!std::filesystem::is_regular_file(status)) {
        reason = "it is not a regular file";
        return OpenResult::Damaged;
    }
    if (std::filesystem::file_size(file, ec) == 0 && !ec) return OpenResult::Ok;
    OpenResult result = WhileBusy([&] { return Attempt(file, Access::ReadOnly, visit, reason); });
    // A WAL file needs a shared-memory file beside it, which a read-only folder cannot take. With none
    // there no game is writing the file (a writer keeps one), so it can be read as unchanging.
    if (result == OpenResult::Unwritable && !std::filesystem::exists(fileName_ + "-shm", ec))
        result = Attempt(file, Access::Immutable, visit, reason);
    Close();
    return result;
}

// Tries again while another process holds the file, until kBusyMilliseconds have passed. SQLite's own
// busy wait does not cover every case, such as finding the file created by another game meanwhile.
PreferenceDatabase::OpenResult PreferenceDatabase::WhileBusy(const std::function<OpenResult()>& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
    for (;;) {
        lastFailure_ = SQLITE_OK;
        const OpenResult result = attempt();
        if (result != OpenResult::Failed || !isBusy(lastFailure_) ||
            std::chrono::steady_clock::now() >= deadline)
            return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

PreferenceDatabase::OpenResult PreferenceDatabase::Attempt(const std::filesystem::path& file, Access access,
                                                           const RowVisitor& visit, std::string& reason) {
    Close();
    reportedFailures_.clear();
    std::string name = file.string();
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (access == Access::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    } else {
        flags |= SQLITE_OPEN_READONLY;
    }
    if (access == Access::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = uriOf(name) + "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // Closing would otherwise fold the WAL into the main file and delete it, which must not happen
    // to a file that turns out to be damaged: it is moved aside exactly as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 1)
        return Fail(SQLITE_READONLY, "no write permission", reason);

    // Look before touching anything, so that a file which is not ours is moved aside unchanged.
    std::string check;
    rc = queryCheck(db_, check);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    if (check != "ok") {
        reason = "integrity check: " + check;
        Close();
        return OpenResult::Damaged;
    }
    int objects = 0, applicationId = 0, version = 0;
    rc = queryIdentity(db_, objects, applicationId, version);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    const bool empty = objects == 0 && applicationId == 0 && version == 0;
    if (!empty && applicationId == kApplicationId && version > kSchemaVersion) {
        // A newer game wrote it: leave the file alone rather than move the player's progress aside.
        reason = "it was written by a newer version of the game";
        Close();
        return OpenResult::Failed;
    }
    if (!empty && (applicationId != kApplicationId || version != kSchemaVersion)) {
        reason = "it is not a preference file of this game";
        Close();
        return OpenResult::Damaged;
    }
    if (access != Access::ReadWrite) return empty ? OpenResult::Ok : LoadRows(visit, reason);

    if (!empty) {
        const OpenResult prepared = Prepare(reason);
        if (prepared != OpenResult::Ok) return prepared;
    }
    // WAL makes a commit one append to the log. With synchronous=NORMAL the log is synced at
    // checkpoints only: a killed process loses no committed write, a power cut may lose the last
    // few but never damages the file. Worth it for thousands of commits a second.
    std::string mode;
    rc = queryText(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    const bool wal = mode == "wal";
    if (!wal) Log::Warning("PreferenceStore: no WAL journal for " + fileName_ + "; every write is synced");
    rc = sqlite3_exec(db_, wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    if (empty) {
        const OpenResult created = CreateSchema(reason);
        if (created != OpenResult::Ok) return created;
        const OpenResult prepared = Prepare(reason);
        if (prepared != OpenResult::Ok) return prepared;
    }
    const OpenResult loaded = LoadRows(visit, reason);
    if (loaded == OpenResult::Ok) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return loaded;
}

// Another game may be creating the same new file at this moment: the write lock comes first (waiting
// for it as for any busy file), then a second look, so that only one of them creates the table.
PreferenceDatabase::OpenResult PreferenceDatabase::CreateSchema(std::string& reason) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    int objects = 0;
    rc = queryInt(db_, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc == SQLITE_OK && objects != 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Fail(SQLITE_BUSY, "another process created the file meanwhile", reason);  // look again
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db_);  // the rollback would reset it
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Fail(rc, std::move(message), reason);
    }
    return OpenResult::Ok;
}

// Caches the statements every write reuses; failing to compile them means the table is not ours.
PreferenceDatabase::OpenResult PreferenceDatabase::Prepare(std::string& reason) {
    const char* sources[] = {kUpsert, kDelete, kDeleteAll};
    sqlite3_stmt** targets[] = {&upsert_, &delete_, &deleteAll_};
    for (size_t i = 0; i < std::size(sources); ++i) {
        const int rc =
            sqlite3_prepare_v3(db_, sources[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr);
        if (rc == SQLITE_ERROR) {
            reason = std::string("wrong table layout: ") + sqlite3_errmsg(db_);
            Close();
            return OpenResult::Damaged;
        }
        if (rc != SQLITE_OK) return Fail(rc, reason);
    }
    return OpenResult::Ok;
}

// Rows are handed on only once all of them were read, so a failed or repeated attempt hands on nothing.
PreferenceDatabase::OpenResult PreferenceDatabase::LoadRows(const RowVisitor& visit, std::string& reason) {
    struct Row {
        std::string key;
        StoredType type;
        int64_t number;
        std::string text;
    };
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    std::vector<Row> rows;
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyBytes = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyBytes ? keyBytes : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int type = sqlite3_column_int(select, 1);
        const int valueType = sqlite3_column_type(select, 2);
        const int64_t number = sqlite3_column_int64(select, 2);
        if (type == static_cast<int>(StoredType::Int) && valueType == SQLITE_INTEGER && number >= INT32_MIN &&
            number <= INT32_MAX) {
            rows.push_back({std::move(key), StoredType::Int, number, {}});
        } else if (type == static_cast<int>(StoredType::Float) && valueType == SQLITE_INTEGER &&
                   number >= 0 && number <= UINT32_MAX) {
            rows.push_back({std::move(key), StoredType::Float, number, {}});
        } else if (type == static_cast<int>(StoredType::String) && valueType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            rows.push_back(
                {std::move(key), StoredType::String, 0,
                 std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)))});
        } else {
            ++skipped;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return Fail(rc, reason);
    for (const Row& row : rows) visit(row.key, row.type, row.number, row.text);
    if (skipped > 0) {
        Log::Warning("PreferenceStore: skipped " + std::to_string(skipped) + " unreadable values in " +
                     fileName_);
    }
    return OpenResult::Ok;
}

PreferenceDatabase::OpenResult PreferenceDatabase::Fail(int code, std::string& reason) {
    return Fail(code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code), reason);
}

PreferenceDatabase::OpenResult PreferenceDatabase::Fail(int code, std::string message, std::string& reason) {
    reason = std::move(message);
    lastFailure_ = code;
    Close();
    if (isDamage(code)) return OpenResult::Damaged;
    return isUnwritable(code) ? OpenResult::Unwritable : OpenResult::Failed;
}

void PreferenceDatabase::Close() {
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceDatabase::WriteNumber(std::string_view key, StoredType type, int64_t number) {
    sqlite3_bind_text64(upsert_, 1, bytesOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    sqlite3_bind_int64(upsert_, 3, number);
    return Run(upsert_);
}

bool PreferenceDatabase::WriteText(std::string_view key, std::string_view text) {
    sqlite3_bind_text64(upsert_, 1, bytesOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(StoredType::String));
    sqlite3_bind_text64(upsert_, 3, bytesOf(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Run(upsert_);
}

bool PreferenceDatabase::Delete(std::string_view key) {
    sqlite3_bind_text64(delete_, 1, bytesOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Run(delete_);
}

bool PreferenceDatabase::DeleteAll() {
    return Run(deleteAll_);
}

// Each statement runs in its own implicit transaction, so it is committed when step returns DONE.
bool PreferenceDatabase::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(statement);
        ++committed_;
        return true;
    }
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (reportedFailures_.insert(rc & 0xff).second) {
        Log::Error("PreferenceStore: could not save to " + fileName_ + " (" + message +
                   "); changes are kept for this session only");
    }
    return false;
}

void PreferenceDatabase::LimitGrowth() {
    // The limit cannot go below the current size, so 1 means "no new pages".
    if (db_) sqlite3_exec(db_, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
}

}  // namespace eng
