/*
 * Tests what the preference store leaves on disk and how it copes with a killed process, damaged
 * or foreign files, failed writes and unusable folders. A test prepares a StoreTestDir, opens the
 * store on it, and then checks values, log lines and the files that were moved aside. The store is
 * static state shared by the whole process, so tests close or reopen it where a value must be
 * shown to come from the file and not from memory.
 */
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "tests/engine/store/StoreTestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <functional>

using eng::LogCapture;
using eng::LogLevel;
using eng::PreferenceStore;
using storetest::StoreTestDir;
namespace fs = std::filesystem;

namespace {

// Builds a SQLite file by hand, for files the store did not write.
void makeSqliteFile(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store of many values whose pages after the first are then overwritten.
void makeDamagedStore(const StoreTestDir& dir) {
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    // 400 values of 100 characters come to 40,000 bytes of text, enough to spread the store over
    // many pages.
    for (int i = 0; i < 400; ++i)
        PreferenceStore::SetString("key" + std::to_string(i), std::string(100, 'v'));
    // Closing the last connection folds the write-ahead log into the main file, so the bytes read
    // next are the complete store.
    PreferenceStore::Close();
    std::string bytes = storetest::readBytes(dir.file());
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes keep the SQLite header, so the file still looks valid until later pages
    // are read. A file of 49,152 bytes would get 45,056 bytes of noise and keep its length. The
    // fixed seed makes the damage the same in each run.
    const std::string noise = storetest::garbage(bytes.size() - 4096, 7);
    bytes.replace(4096, noise.size(), noise);
    storetest::writeBytes(dir.file(), bytes);
}

}  // namespace

TEST(PreferenceStoreDurability, ValuesWrittenBeforeAKillSurviveIt) {
    StoreTestDir dir;
    // The parent opens the store only after the child has ended, because a SQLite connection must
    // not be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit skips the exit handlers and static destructors inherited from the test process.
        // Code 3 means the store did not open, and code 4 that the kill had no effect.
        if (!PreferenceStore::Open(dir.path())) _exit(3);
        for (int i = 0; i < 20; ++i) PreferenceStore::SetInt("Pos " + std::to_string(i), i * 7);
        PreferenceStore::SetFloat("volume", 0.3f);
        PreferenceStore::SetString("PlayerName", "Rusty");
        PreferenceStore::SetInt("Pos 3", -1);  // an overwrite
        PreferenceStore::DeleteKey("Pos 4");
        // SIGKILL cannot be caught, so no destructor or Close runs and only what the calls above
        // had already written can survive.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // SQLite removes this log when the last connection closes cleanly, so finding it proves that
    // the child did not get that far.
    EXPECT_TRUE(fs::exists(dir.file().string() + "-wal")) << "the child never closed the store";

    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    for (int i = 0; i < 20; ++i) {
        if (i == 3 || i == 4) continue;
        // The stored values run from 0 to 133, so the default of -99 cannot pass for one of them.
        EXPECT_EQ(PreferenceStore::GetInt("Pos " + std::to_string(i), -99), i * 7) << i;
    }
    EXPECT_EQ(PreferenceStore::GetInt("Pos 3"), -1);
    EXPECT_FALSE(PreferenceStore::HasKey("Pos 4"));
    EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.3f);
    EXPECT_EQ(PreferenceStore::GetString("PlayerName"), "Rusty");
}

TEST(PreferenceStoreRecovery, AnUnreadableFileIsMovedAsideIntactAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const StoreTestDir&)> make;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const StoreTestDir& dir) {
             storetest::writeBytes(dir.file(), storetest::garbage(8192, 1));
             // A write-ahead log belongs to its database by name. Left behind, it would lie beside
             // the fresh file as if it were that file's log.
             storetest::writeBytes(dir.file().string() + "-wal", storetest::garbage(3000, 2));
         }},
        {"another program's database",
         [](const StoreTestDir& dir) {
             makeSqliteFile(dir.file(), "CREATE TABLE scores (x); INSERT INTO scores VALUES (1);");
         }},
        {"a preferences table of another layout",
         [](const StoreTestDir& dir) {
             // The id and version are set so that the column layout is what gives this file away.
             makeSqliteFile(dir.file(),
                            "CREATE TABLE preferences (key TEXT, value TEXT);"
                            "PRAGMA application_id = 1145198412; PRAGMA user_version = 1;");
         }},
        {"damaged pages", makeDamagedStore},
        {"a directory in the way",
         [](const StoreTestDir& dir) {
             fs::create_directory(dir.file());
             storetest::writeBytes(dir.file() / "inside", "kept");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTestDir dir;
        c.make(dir);
        // A failed ASSERT inside a make function returns from that function only, so the test has
        // to stop itself here.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const bool isDirectory = fs::is_directory(dir.file());
        // The bytes are taken before Open so that the moved file can be compared with them. A
        // directory has none, and the file inside it is checked instead.
        const std::string original = isDirectory ? "" : storetest::readBytes(dir.file());
        const fs::path wal = dir.file().string() + "-wal";
        const std::string originalWal = fs::exists(wal) ? storetest::readBytes(wal) : "";

        LogCapture log;
        // Open succeeds in all these cases, because a fresh store takes the place of the
        // unreadable one.
        ASSERT_TRUE(PreferenceStore::Open(dir.path()));
        const auto moved = storetest::movedAside(dir.path());
        ASSERT_EQ(moved.size(), 1u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.contains(moved[0].string())) << log.lines()[0].text;
        EXPECT_EQ(log.lines()[0].text.find_first_of("\r\n"), std::string::npos) << log.lines()[0].text;
        if (isDirectory) {
            EXPECT_EQ(storetest::readBytes(moved[0] / "inside"), "kept");
        } else {
            // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of raw bytes.
            EXPECT_TRUE(storetest::readBytes(moved[0]) == original) << "the moved file changed";
        }
        if (!originalWal.empty()) {
            EXPECT_TRUE(storetest::readBytes(moved[0].string() + "-wal") == originalWal);
        }

        PreferenceStore::SetInt("fresh", 1);
        ASSERT_TRUE(dir.Reopen());
        EXPECT_EQ(PreferenceStore::GetInt("fresh"), 1);
        // Reopening the fresh store adds no message, so the line logged for the damage is still
        // the only one.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(PreferenceStoreRecovery, RepeatedDamageKeepsEveryMovedFile) {
    StoreTestDir dir;
    LogCapture log;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // The store has to let go of the file before it is overwritten.
        PreferenceStore::Close();
        storetest::writeBytes(dir.file(), storetest::garbage(5000, seed));
        ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    }
    const auto moved = storetest::movedAside(dir.path());
    ASSERT_EQ(moved.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& file : moved) contents.push_back(storetest::readBytes(file));
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // Each seed gives its own bytes, so a count of 1 for each shows that no moved file
        // replaced an earlier one, whatever names they were given.
        EXPECT_EQ(std::count(contents.begin(), contents.end(), storetest::garbage(5000, seed)), 1) << seed;
    }
}

TEST(PreferenceStoreRecovery, AnEmptyFileBecomesTheStoreInPlace) {
    StoreTestDir dir;
    // SQLite treats a file of zero length as an empty database, so there is nothing to rescue or
    // report.
    storetest::writeBytes(dir.file(), "");
    LogCapture log;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(storetest::movedAside(dir.path()).empty());
    EXPECT_EQ(PreferenceStore::path(), dir.file());
    PreferenceStore::SetString("k", "v");
    ASSERT_TRUE(dir.Reopen());
    EXPECT_EQ(PreferenceStore::GetString("k"), "v");
}

TEST(PreferenceStoreRecovery, AFileFromANewerGameIsLeftAloneAndValuesStayInMemory) {
    StoreTestDir dir;
    // Here user_version 2 marks the file as newer. Open then returns false, and the values set
    // below live in memory only.
    makeSqliteFile(dir.file(),
                   "CREATE TABLE preferences (key TEXT PRIMARY KEY, type INTEGER, value ANY);"
                   "PRAGMA application_id = 1145198412; PRAGMA user_version = 2;");
    const std::string original = storetest::readBytes(dir.file());
    LogCapture log;
    EXPECT_FALSE(PreferenceStore::Open(dir.path()));
    EXPECT_EQ(log.countOf(LogLevel::Error), 1);
    EXPECT_TRUE(storetest::movedAside(dir.path()).empty());
    PreferenceStore::SetInt("session", 4);
    EXPECT_EQ(PreferenceStore::GetInt("session"), 4);
    PreferenceStore::Close();
    // Checked after Close, so it covers opening, writing and closing together.
    EXPECT_TRUE(storetest::readBytes(dir.file()) == original);
}

TEST(PreferenceStoreFailures, AFailedWriteIsLoggedOnceAndKeptForTheSession) {
    StoreTestDir dir;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    PreferenceStore::SetInt("saved", 1);
    PreferenceStore::LimitFileGrowthForTests();  // the next write needing new pages fails as on a full disk

    LogCapture log;
    // 200,000 bytes cannot fit in the pages the file already has, so this write must grow it and
    // meets the limit.
    const std::string big(200000, 'b');
    PreferenceStore::SetString("big", big);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.contains(dir.file().string()));
    EXPECT_EQ(PreferenceStore::GetString("big"), big);

    PreferenceStore::SetString("bigger", big + big);  // the same kind of failure is not logged again
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(PreferenceStore::GetString("bigger"), big + big);
    EXPECT_EQ(PreferenceStore::GetInt("saved"), 1);

    ASSERT_TRUE(dir.Reopen());
    // Reopening drops what was held in memory, so a value whose write failed is gone while the
    // earlier one is still read from disk.
    EXPECT_FALSE(PreferenceStore::HasKey("big")) << "the write should really have failed";
    EXPECT_EQ(PreferenceStore::GetInt("saved"), 1);
    PreferenceStore::SetString("big", big);  // a reopened store writes again
    ASSERT_TRUE(dir.Reopen());
    EXPECT_EQ(PreferenceStore::GetString("big"), big);
}

TEST(PreferenceStoreFailures, NoUsableDirectoryMeansAMemoryStoreForTheSession) {
    StoreTestDir dir;
    storetest::writeBytes(dir.path() / "a file", "x");
    LogCapture log;
    // No directory can be created below a regular file, whatever rights the user has, so this
    // fails on any account.
    EXPECT_FALSE(PreferenceStore::Open(dir.path() / "a file" / "data"));
    EXPECT_EQ(log.countOf(LogLevel::Error), 1);
    EXPECT_TRUE(PreferenceStore::isOpen());
    // An empty path tells a memory store from one with a file, as isOpen is true for both.
    EXPECT_TRUE(PreferenceStore::path().empty());
    PreferenceStore::SetFloat("volume", 0.5f);
    EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.5f);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(PreferenceStoreFailures, OpenCreatesMissingDirectories) {
    StoreTestDir dir;
    const fs::path nested = dir.path() / "one" / "two";
    ASSERT_TRUE(PreferenceStore::Open(nested));
    EXPECT_EQ(PreferenceStore::path(), nested / "preferences.db");
    PreferenceStore::SetInt("x", 1);
    PreferenceStore::Close();
    EXPECT_TRUE(fs::is_regular_file(nested / "preferences.db"));
}

TEST(PreferenceStoreRecovery, UnreadableRowsAreSkippedAndTheRestLoads) {
    StoreTestDir dir;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    PreferenceStore::SetInt("good", 8);
    PreferenceStore::Close();
    // The rows hold text under type 1, a type of 9, and 4294967296, which is 2 to the power of 32
    // and too large for a 32-bit int.
    makeSqliteFile(dir.file(),
                   "INSERT INTO preferences VALUES ('int holding text', 1, 'x');"
                   "INSERT INTO preferences VALUES ('unknown type', 9, 1);"
                   "INSERT INTO preferences VALUES ('int too wide', 1, 4294967296);");
    LogCapture log;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    // The three rows share one warning that gives their number.
    EXPECT_EQ(log.countOf(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("skipped 3"));
    EXPECT_EQ(PreferenceStore::GetInt("good"), 8);
    EXPECT_FALSE(PreferenceStore::HasKey("int holding text"));
    EXPECT_TRUE(storetest::movedAside(dir.path()).empty());
    // The skipped row still holds this key in the file, so the new value has to take its place to
    // load after the reopen.
    PreferenceStore::SetInt("unknown type", 2);  // a write replaces the bad row
    ASSERT_TRUE(dir.Reopen());
    EXPECT_EQ(PreferenceStore::GetInt("unknown type"), 2);
}
