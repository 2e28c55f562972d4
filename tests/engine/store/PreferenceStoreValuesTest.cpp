/*
 * Checks that values and keys come back exactly from the preference store, first from memory and
 * then after a reopen that has to read the file. The `Stored` variant lets one table mix ints,
 * floats and strings; `set` picks the setter from the type held, and `readsBack` picks the getter.
 * Other tests cover reads as the wrong type, deletes, keys that resemble SQL, writes that change
 * nothing, and use without a file. The store is reached through static calls and shared by the
 * whole process, so a test first puts it into the state it needs.
 */
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "tests/engine/store/StoreTestDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <variant>

using eng::PreferenceStore;
using storetest::StoreTestDir;
namespace fs = std::filesystem;

namespace {

using Stored = std::variant<int32_t, float, std::string>;

// A variant holds one alternative at a time, so exactly one of the three branches runs. The type
// held matters as much as the value: int32_t{0} goes to SetInt and 0.0f to SetFloat.
void set(std::string_view key, const Stored& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) PreferenceStore::SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) PreferenceStore::SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) PreferenceStore::SetString(key, *s);
}

// Reads the key with the type of `want`; a float compares by bits so NaN and -0 are checked exactly.
::testing::AssertionResult readsBack(std::string_view key, const Stored& want) {
    if (const auto* i = std::get_if<int32_t>(&want)) {
        // The default must differ from the wanted value, or a missing key would pass. Wanting 0
        // gives the default 1, and wanting 7 gives 0.
        const int32_t got = PreferenceStore::GetInt(key, *i == 0 ? 1 : 0);
        if (got == *i) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "int " << got << " instead of " << *i;
    }
    if (const auto* f = std::get_if<float>(&want)) {
        const float got = PreferenceStore::GetFloat(key, 12345.0f);
        // With `==`, NaN would never match itself, while 0.0f (bits 0x00000000) would match -0.0f
        // (bits 0x80000000).
        if (std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(*f)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "float bits " << std::hex << std::bit_cast<uint32_t>(got)
                                             << " instead of " << std::bit_cast<uint32_t>(*f);
    }
    const std::string& s = std::get<std::string>(want);
    const std::string got = PreferenceStore::GetString(key, "<default>");
    if (got == s) return ::testing::AssertionSuccess();
    // Reports sizes only, as one of the strings is 100000 bytes long.
    return ::testing::AssertionFailure() << "string of " << got.size() << " bytes instead of " << s.size();
}

}  // namespace

TEST(PreferenceStoreValues, EveryTypeRoundTripsExactlyAcrossReopen) {
    struct Case {
        const char* key;
        Stored value;
    };
    // The values are ones a database can bend. In an SQLite column with numeric affinity the text
    // "0123" would become 123 and "12.50" would become 12.5, and a NaN bound as a REAL is stored
    // as NULL. The string with a zero byte passes its length, 3, because the constructor would
    // otherwise stop after "a".
    const Case cases[] = {
        {"int zero", int32_t{0}},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"int minus one", int32_t{-1}},
        {"float tenth", 0.1f},
        {"float negative zero", -0.0f},
        {"float smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", FLT_MAX},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float NaN with payload", std::bit_cast<float>(0x7fc01234u)},
        {"string empty", std::string()},
        {"string that looks like a number", std::string("0123")},
        {"string that looks like a float", std::string("12.50")},
        {"string unicode", std::string("Grüße, 東京 🚚")},
        {"string with a zero byte", std::string("a\0b", 3)},
        {"string long", std::string(100000, 'q')},
        {"string with quotes", std::string("it's \"quoted\"")},
    };
    StoreTestDir dir;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    // All the keys are written before the first is read, so a write that disturbed another key
    // would show.
    for (const Case& c : cases) set(c.key, c.value);
    for (const Case& c : cases) EXPECT_TRUE(readsBack(c.key, c.value)) << c.key << " before reopening";

    ASSERT_TRUE(dir.Reopen());
    for (const Case& c : cases) EXPECT_TRUE(readsBack(c.key, c.value)) << c.key << " after reopening";
}

TEST(PreferenceStoreValues, ReadingAsAnotherTypeGivesTheDefault) {
    StoreTestDir dir;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    PreferenceStore::SetInt("i", 7);
    PreferenceStore::SetFloat("f", 7.0f);
    PreferenceStore::SetString("s", "7");
    // Pass 0 reads what was just set; the Reopen at the end of the loop body makes pass 1 read
    // what the file gave back.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
        // The defaults differ from 7, so a conversion would be noticed: the int 7 must give -1.5
        // here, not 7.0.
        EXPECT_EQ(PreferenceStore::GetFloat("i", -1.5f), -1.5f);
        EXPECT_EQ(PreferenceStore::GetString("i", "d"), "d");
        EXPECT_EQ(PreferenceStore::GetInt("f", -2), -2);
        EXPECT_EQ(PreferenceStore::GetString("f", "d"), "d");
        // The string "7" is not parsed into a number either.
        EXPECT_EQ(PreferenceStore::GetInt("s", -3), -3);
        EXPECT_EQ(PreferenceStore::GetFloat("s", -3.5f), -3.5f);
        EXPECT_EQ(PreferenceStore::GetInt("never written", 42), 42);
        EXPECT_EQ(PreferenceStore::GetString("never written", "fallback"), "fallback");
        // A read with the wrong type must leave the key in place.
        for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(PreferenceStore::HasKey(key)) << key;
        EXPECT_FALSE(PreferenceStore::HasKey("never written"));
        ASSERT_TRUE(dir.Reopen());
    }
}

TEST(PreferenceStoreValues, WritingAnotherTypeReplacesTheKey) {
    StoreTestDir dir;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    PreferenceStore::SetInt("k", 5);
    PreferenceStore::SetString("k", "five");
    PreferenceStore::SetFloat("other", 1.0f);
    PreferenceStore::SetInt("other", 1);
    ASSERT_TRUE(dir.Reopen());
    EXPECT_EQ(PreferenceStore::GetString("k"), "five");
    // A key has one value whatever its type, so the int 5 is gone, and -1 shows that it did not
    // survive beside the string "five".
    EXPECT_EQ(PreferenceStore::GetInt("k", -1), -1);
    EXPECT_EQ(PreferenceStore::GetInt("other"), 1);
    EXPECT_EQ(PreferenceStore::GetFloat("other", -1.0f), -1.0f);
}

TEST(PreferenceStoreValues, DeleteKeyAndDeleteAllPersist) {
    StoreTestDir dir;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    PreferenceStore::SetInt("gone", 1);
    PreferenceStore::SetFloat("kept", 2.0f);
    PreferenceStore::DeleteKey("gone");
    // Deleting a key that does not exist must do nothing, and the later read of `kept` checks that
    // it took no other key along.
    PreferenceStore::DeleteKey("never there");
    EXPECT_FALSE(PreferenceStore::HasKey("gone"));
    ASSERT_TRUE(dir.Reopen());
    EXPECT_FALSE(PreferenceStore::HasKey("gone"));
    EXPECT_EQ(PreferenceStore::GetFloat("kept"), 2.0f);

    PreferenceStore::SetString("also", "x");
    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("kept"));
    // HasKey has just shown that memory is empty; the reopen shows that the file is empty too.
    ASSERT_TRUE(dir.Reopen());
    EXPECT_FALSE(PreferenceStore::HasKey("kept"));
    EXPECT_FALSE(PreferenceStore::HasKey("also"));
    PreferenceStore::SetInt("after", 3);  // the table survived DeleteAll
    ASSERT_TRUE(dir.Reopen());
    EXPECT_EQ(PreferenceStore::GetInt("after"), 3);
}

// Keys come from content names and player input; each one must reach the file as data, not SQL.
TEST(PreferenceStoreValues, KeysThatLookLikeSqlRoundTripAsData) {
    const std::string keys[] = {
        "freeButtonUpdate;3",
        "Pos 1",
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE preferences; --",
        "\" OR 1=1 --",
        "-- comment",
        "?1",
        "%_*",
        "Ünïcödé 車 🚚",
        std::string("zero\0byte", 9),
        "",
        std::string(2000, 'k'),
    };
    StoreTestDir dir;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    // Never deleted by the test, so it shows whether one of the keys acted as SQL and dropped the
    // table or matched other rows.
    PreferenceStore::SetInt("witness", 99);
    int n = 0;
    // The value holds the key and its position, so two keys that got mixed up would show: "it's"
    // is number 2 and gets "it's=2", and the empty key gets "=11".
    for (const std::string& key : keys) PreferenceStore::SetString(key, key + "=" + std::to_string(n++));
    ASSERT_TRUE(dir.Reopen());
    // Counting starts again so that the same order of keys gives the same suffixes.
    n = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(PreferenceStore::GetString(key), key + "=" + std::to_string(n++)) << key;
    }
    EXPECT_EQ(PreferenceStore::GetInt("witness"), 99);
    EXPECT_FALSE(PreferenceStore::HasKey("zero"));  // the key was not cut at its zero byte

    for (const std::string& key : keys) PreferenceStore::DeleteKey(key);
    ASSERT_TRUE(dir.Reopen());
    for (const std::string& key : keys) EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
    // If `%_*` were taken as a pattern, or `OR 1=1` as a condition, the deletes would have removed
    // this key as well.
    EXPECT_EQ(PreferenceStore::GetInt("witness"), 99);
}

TEST(PreferenceStoreValues, OnlyChangedWritesReachTheFile) {
    struct Case {
        const char* name;
        Stored first, second;
        bool changed;
    };
    // Whether a write counts as changed depends on the type and the exact bits. A plain float
    // comparison would call 0.0f and -0.0f equal and two identical NaNs different; comparing only
    // the bits would miss the step from int 0 to float 0.0f.
    const Case cases[] = {
        {"same int", int32_t{1}, int32_t{1}, false},
        {"same float", 0.5f, 0.5f, false},
        {"same NaN bits", std::bit_cast<float>(0x7fc00001u), std::bit_cast<float>(0x7fc00001u), false},
        {"same string", std::string("x"), std::string("x"), false},
        {"other int", int32_t{1}, int32_t{2}, true},
        {"zero to negative zero", 0.0f, -0.0f, true},
        {"other NaN bits", std::bit_cast<float>(0x7fc00001u), std::bit_cast<float>(0x7fc00002u), true},
        {"longer string", std::string("x"), std::string("x "), true},
        {"int to float with the same bits", int32_t{0}, 0.0f, true},
        {"empty string to zero int", std::string(), int32_t{0}, true},
    };
    StoreTestDir dir;
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    const fs::path wal = dir.file().string() + "-wal";
    for (const Case& c : cases) {
        set(c.name, c.first);
        // Both marks are taken after the first value is stored, so only the writes of the second
        // value are measured.
        const uint64_t commits = PreferenceStore::committedWrites();
        const auto walSize = fs::file_size(wal);
        // In a changed case the first of the 100 writes commits and the other 99 find the value
        // already there, which gives a count of 1. In an unchanged case all 100 are skipped.
        for (int i = 0; i < 100; ++i) set(c.name, c.second);
        EXPECT_EQ(PreferenceStore::committedWrites() - commits, c.changed ? 1u : 0u) << c.name;
        // SQLite appends a commit to the log, so the file size confirms the counter independently.
        EXPECT_EQ(fs::file_size(wal) > walSize, c.changed) << c.name;
        EXPECT_TRUE(readsBack(c.name, c.second)) << c.name;
    }
    ASSERT_TRUE(dir.Reopen());
    for (const Case& c : cases) EXPECT_TRUE(readsBack(c.name, c.second)) << c.name << " after reopening";
}

TEST(PreferenceStoreValues, UseBeforeOpenWorksInMemoryWithOneWarning) {
    // An earlier test may have left the store open, and this one needs it closed.
    PreferenceStore::Close();
    eng::LogCapture log;
    EXPECT_FALSE(PreferenceStore::isOpen());
    EXPECT_EQ(PreferenceStore::GetInt("early", 5), 5);
    PreferenceStore::SetInt("early", 2);
    PreferenceStore::SetString("early text", "t");
    EXPECT_EQ(PreferenceStore::GetInt("early"), 2);
    EXPECT_EQ(PreferenceStore::GetString("early text"), "t");
    // Five calls went to the unopened store, yet only one warning may appear.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.countOf(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(PreferenceStore::path().empty());
    PreferenceStore::Close();
}

TEST(PreferenceStoreValues, InMemoryStoreTouchesNoDisk) {
    eng::LogCapture log;
    PreferenceStore::OpenInMemory();
    // The counter is compared with its own earlier value, not with 0, so commits counted before
    // this test do not matter.
    const uint64_t commits = PreferenceStore::committedWrites();
    PreferenceStore::SetFloat("volume", 0.25f);
    PreferenceStore::DeleteAll();
    PreferenceStore::SetInt("laps", 3);
    EXPECT_TRUE(PreferenceStore::isOpen());
    EXPECT_TRUE(PreferenceStore::path().empty());
    EXPECT_EQ(PreferenceStore::GetInt("laps"), 3);
    EXPECT_FALSE(PreferenceStore::HasKey("volume"));
    EXPECT_EQ(PreferenceStore::committedWrites(), commits);
    // Unlike use before an open, a store that was asked to stay in memory gives no warning.
    EXPECT_TRUE(log.lines().empty());
    PreferenceStore::Close();
    EXPECT_FALSE(PreferenceStore::isOpen());
}
