/*
 * Runs several games on one preference folder as forked processes and checks that one owns it,
 * that the others read the profile but keep their changes to themselves, and that ownership ends
 * with the process. Parent and children move in steps: a child waits in AwaitGo for the parent's
 * Go, and the parent waits in AwaitTold for the child's Tell. Exit codes and captured log lines
 * carry the results back. Two tests look at SQLite's own locking instead, with many connections
 * creating one file and with a connection that holds the write lock.
 */
#include "engine/core/Log.h"
#include "engine/store/PreferenceDatabase.h"
#include "engine/store/PreferenceStore.h"
#include "tests/engine/store/ChildGame.h"
#include "tests/engine/store/StoreTestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

using eng::LogCapture;
using eng::LogLevel;
using eng::PreferenceStore;
using storetest::ChildGame;
using storetest::StoreTestDir;
namespace fs = std::filesystem;

namespace {

constexpr int kOwner = 0;
constexpr int kReader = 1;
// Exit code of a child whose AwaitGo returned false, kept apart from the small codes that the test
// bodies return.
constexpr int kTestGone = 90;

// An empty `text` is found in any string, so it matches every line of that level; the test below
// uses this to rule out errors of any kind.
bool hasLineWith(const std::vector<eng::LogLine>& lines, LogLevel level, std::string_view text) {
    for (const auto& line : lines)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

// Forks `count` games running body(i, game); each first waits for Go, which all get at the same moment.
std::vector<std::unique_ptr<ChildGame>> StartTogether(int count,
                                                      const std::function<int(int, ChildGame&)>& body) {
    std::vector<std::unique_ptr<ChildGame>> games;
    // `i` is captured by value because the loop changes it. Holding the games by pointer keeps
    // each ChildGame at one address while the vector grows.
    for (int i = 0; i < count; ++i)
        games.push_back(std::make_unique<ChildGame>([&body, i](ChildGame& me) { return body(i, me); }));
    // Released only after the last fork, so that the time spent forking does not spread the
    // starts.
    for (auto& game : games) game->Go();
    return games;
}

}  // namespace

TEST(PreferenceStoreSharing, GamesStartingTogetherOnANewFolderGetOneOwnerAndNoErrors) {
    constexpr int kGames = 12;
    StoreTestDir dir;
    const fs::path folder = dir.path() / "new";  // not there yet: the games create it
    auto games = StartTogether(kGames, [&folder](int i, ChildGame& me) {
        if (!me.AwaitGo()) return kTestGone;
        const bool owner = PreferenceStore::Open(folder);
        me.Tell();
        // Holds the store open until all games have opened it. Without this wait the owner could
        // close early, and a later game would rightly become a second owner.
        if (!me.AwaitGo()) return kTestGone;
        PreferenceStore::SetInt("written by", i);  // reaches the file only from the owner
        PreferenceStore::Close();
        return owner ? kOwner : kReader;
    });
    for (auto& game : games) ASSERT_TRUE(game->AwaitTold()) << "a game ended before it opened the store";
    for (auto& game : games) game->Go();

    int owner = -1, readers = 0;
    for (int i = 0; i < kGames; ++i) {
        ChildGame& game = *games[i];
        const int code = game.Finish();
        SCOPED_TRACE("game " + std::to_string(i) + ":\n" + game.linesText());
        // The owner starts silently; a reader logs its one warning and nothing else.
        EXPECT_EQ(game.lines().size(), code == kOwner ? 0u : 1u);
        EXPECT_FALSE(hasLineWith(game.lines(), LogLevel::Error, ""));
        if (code == kOwner) {
            // `owner` stays -1 until the first owner is found, so a second one fails here.
            EXPECT_EQ(owner, -1) << "two games own the folder";
            owner = i;
        } else {
            EXPECT_EQ(code, kReader);
            EXPECT_TRUE(hasLineWith(game.lines(), LogLevel::Warning, "another running game owns"));
            ++readers;
        }
    }
    EXPECT_EQ(readers, kGames - 1);
    ASSERT_NE(owner, -1);

    LogCapture log;
    ASSERT_TRUE(PreferenceStore::Open(folder));
    EXPECT_TRUE(log.lines().empty());
    // Each game wrote its own index, so the value in the file names the writer: if game 5 was the
    // owner, 5 must come back. The default -1 would mean that no write arrived.
    EXPECT_EQ(PreferenceStore::GetInt("written by", -1), owner);
}

// Both games start from the same profile; each keeps what it read in memory. Without an owner the
// second game's writes land in the file, and the first game's write of the value it still holds in
// memory is skipped as unchanged, so the file keeps the second game's value.
TEST(PreferenceStoreSharing, ASecondGameReadsTheProfileAndNeverWritesOverTheOwner) {
    StoreTestDir dir;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    PreferenceStore::SetInt("Currency", 10);
    PreferenceStore::SetString("PlayerName", "Rusty");
    // Closed before the first child opens the folder, as otherwise the test itself would still own
    // it.
    PreferenceStore::Close();

    ChildGame first([&dir](ChildGame& me) {
        if (!PreferenceStore::Open(dir.path())) return 2;
        me.Tell();
        if (!me.AwaitGo()) return kTestGone;
        PreferenceStore::SetInt("Currency", 10);
        // A new key, written after the second game has finished, shows that the owner can still
        // save.
        PreferenceStore::SetInt("Trophies", 3);
        me.Tell();
        if (!me.AwaitGo()) return kTestGone;
        raise(SIGKILL);  // a crash: the folder must not stay owned
        return 3;
    });
    ASSERT_TRUE(first.AwaitTold()) << "the first game could not open the store:\n" << first.linesText();

    ChildGame second([&dir](ChildGame&) {
        if (PreferenceStore::Open(dir.path())) return 2;  // claims it saves
        if (PreferenceStore::GetInt("Currency") != 10 || PreferenceStore::GetString("PlayerName") != "Rusty")
            return 3;
        PreferenceStore::SetInt("Currency", 25);
        PreferenceStore::SetString("PlayerName", "Second");
        PreferenceStore::SetString("only in the second game", "x");
        if (PreferenceStore::GetInt("Currency") != 25 || !PreferenceStore::HasKey("only in the second game"))
            return 4;
        // Run by a game that does not own the folder, so it must clear only this game's memory;
        // the final reads would find no Currency if it reached the file.
        PreferenceStore::DeleteAll();
        PreferenceStore::Close();
        return 0;
    });
    EXPECT_EQ(second.Finish(), 0) << second.linesText();
    ASSERT_EQ(second.lines().size(), 1u) << second.linesText();
    EXPECT_EQ(second.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(
        hasLineWith(second.lines(), LogLevel::Warning, "another running game owns " + dir.path().string()));

    // The first Go lets the owner write once the second game is done, and the next one, sent after
    // those writes are reported, lets it kill itself.
    first.Go();
    ASSERT_TRUE(first.AwaitTold());
    first.Go();
    EXPECT_EQ(first.Finish(), 128 + SIGKILL) << first.linesText();
    EXPECT_TRUE(first.lines().empty());

    LogCapture log;
    ASSERT_TRUE(PreferenceStore::Open(dir.path())) << "the folder stayed owned after its game died";
    EXPECT_TRUE(log.lines().empty());
    // 10 and not 25: the second game's value never reached the file. Trophies was written without
    // a Close, so it must survive the kill.
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 10);
    EXPECT_EQ(PreferenceStore::GetInt("Trophies"), 3);
    EXPECT_EQ(PreferenceStore::GetString("PlayerName"), "Rusty");
    EXPECT_FALSE(PreferenceStore::HasKey("only in the second game"));
}

// The database alone, without the folder lock: games creating one new file at the same moment must
// all end up on the one table. A few rounds, as one round may happen to go in turn.
TEST(PreferenceDatabaseCreation, FilesCreatedAtTheSameMomentAllOpen) {
    constexpr int kRounds = 4, kGames = 16;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        StoreTestDir dir;
        auto games = StartTogether(kGames, [&dir](int i, ChildGame& me) {
            if (!me.AwaitGo()) return kTestGone;
            eng::PreferenceDatabase database;
            std::string reason;
            const auto result = database.Open(
                dir.file(), [](auto...) {}, reason);
            if (result != eng::PreferenceDatabase::OpenResult::Ok) {
                eng::Log::Error("open failed: " + reason);
                return 2;
            }
            // Each game writes a key of its own, which needs the table to exist whichever game
            // created it.
            if (!database.WriteNumber("game " + std::to_string(i), eng::StoredType::Int, i)) return 3;
            return 0;
        });
        for (int i = 0; i < kGames; ++i) {
            ChildGame& game = *games[i];
            EXPECT_EQ(game.Finish(), 0) << "game " << i << ":\n" << game.linesText();
            EXPECT_TRUE(game.lines().empty()) << "game " << i << ":\n" << game.linesText();
        }
        ASSERT_TRUE(PreferenceStore::Open(dir.path()));
        for (int i = 0; i < kGames; ++i)
            EXPECT_EQ(PreferenceStore::GetInt("game " + std::to_string(i), -1), i);
        PreferenceStore::Close();
    }
}

// A new file another connection keeps busy for longer than the open waits.
TEST(PreferenceStoreSharing, ANewFileKeptBusyFailsWithSqlitesReason) {
    StoreTestDir dir;
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file().c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, not at the first write, so the store cannot
    // set up its table. This raw connection does not own the folder in the store's sense, so the
    // open gets as far as SQLite.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode = WAL; BEGIN IMMEDIATE;", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(holder);
    {
        LogCapture log;
        EXPECT_FALSE(PreferenceStore::Open(dir.path()));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.contains("(database is locked)")) << log.lines()[0].text;
        // "not an error" is SQLite's text for SQLITE_OK; it would show up if the message were read
        // after the failed call's error had been replaced.
        EXPECT_FALSE(log.contains("not an error")) << log.lines()[0].text;
        // A busy file is not a damaged one, so it has to stay where it is.
        EXPECT_TRUE(storetest::movedAside(dir.path()).empty());
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    LogCapture log;
    ASSERT_TRUE(dir.Reopen());
    EXPECT_TRUE(log.lines().empty());
    PreferenceStore::SetInt("saved", 1);
    // The second reopen makes the value come from the file and not from memory.
    ASSERT_TRUE(dir.Reopen());
    EXPECT_EQ(PreferenceStore::GetInt("saved"), 1);
}
