/*
 * Opens a preference folder that the process may not write, and checks that the store still loads
 * it, keeps changes in memory, logs one warning and leaves the saved data alone. For each case the
 * parent builds the folder, takes the write modes away and records the contents; then a child
 * process without root's override capabilities opens and changes the store. The child answers
 * through its exit code and log lines. The parent then compares the contents, gives the modes back
 * and opens the folder itself.
 */
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "tests/engine/store/ChildGame.h"
#include "tests/engine/store/StoreTestDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <map>

using eng::LogLevel;
using eng::PreferenceStore;
using storetest::ChildGame;
using storetest::StoreTestDir;
namespace fs = std::filesystem;

namespace {

// Exit code of a child that the file modes do not bind. It lies apart from 0 and the failure codes
// 2 to 5, so the parent can skip instead of fail.
constexpr int kCannotTest = 77;

// Drops what lets root write anywhere, so that file modes bind this process as they bind a player.
bool dropOverridePermissions() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // A capability is one bit in an array of 32-bit words: CAP_DAC_OVERRIDE is number 1, so
        // word 0 loses bit 1. Both sets must lose it, as capset refuses an effective bit that is
        // not permitted, and a bit left permitted could be raised again.
        data[capability / 32].effective &= ~(1u << (capability % 32));
        data[capability / 32].permitted &= ~(1u << (capability % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}

// Tries a real create instead of reading mode bits, since capabilities can override those. O_EXCL
// makes an existing `probe` count as a failure.
bool canCreateIn(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

// Opens without O_CREAT or O_TRUNC, so a missing file gives false and an existing one keeps its
// bytes.
bool canWrite(const fs::path& file) {
    const int fd = open(file.c_str(), O_WRONLY);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

std::map<std::string, std::string> contentsOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = storetest::readBytes(entry.path());
    return files;
}

void setModes(const fs::path& folder, fs::perms files, fs::perms self) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::permissions(entry.path(), files);
    fs::permissions(folder, self);
}

void saveProfile() {
    PreferenceStore::SetInt("Currency", 10);
    PreferenceStore::SetFloat("MasterVolume", 0.75f);
    PreferenceStore::SetString("PlayerName", "Rusty");
}

}  // namespace

TEST(PreferenceStoreReadOnly, AProfileThatCannotBeWrittenIsLoadedAndLeftAsItIs) {
    struct Case {
        const char* name;
        bool profile;         // a game saved a profile there before
        bool killed;          // that game was killed, leaving its log of writes beside the file
        bool folderReadOnly;  // else only the files are
    };
    const Case cases[] = {
        {"a read-only folder", true, false, true},
        {"a read-only folder after a game was killed", true, true, true},
        {"a read-only file in a writable folder", true, false, false},
        {"a read-only folder with no profile", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTestDir dir;
        // Left unescaped in a URI, `#` would end the path at `saved `.
        const fs::path folder = dir.path() / "saved #1 100% done?";  // characters an SQLite URI escapes
        fs::create_directory(folder);
        if (c.profile && c.killed) {
            ChildGame saver([&folder](ChildGame&) {
                if (!PreferenceStore::Open(folder)) return 2;
                saveProfile();
                // SIGKILL ends the process before Close or a destructor can run, so the writes
                // stay in the `-wal` file.
                raise(SIGKILL);
                return 3;
            });
            ASSERT_EQ(saver.Finish(), 128 + SIGKILL) << saver.linesText();
            ASSERT_TRUE(fs::exists(folder / "preferences.db-wal"));
        } else if (c.profile) {
            ASSERT_TRUE(PreferenceStore::Open(folder));
            saveProfile();
            PreferenceStore::Close();
        }
        // The folder keeps its search bit so that files in it can be opened by name; without the
        // write bit SQLite cannot create `-wal` or `-shm` there.
        setModes(folder, fs::perms::owner_read,
                 c.folderReadOnly ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
        const auto before = contentsOf(folder);

        ChildGame player([&](ChildGame&) {
            if (!dropOverridePermissions()) return kCannotTest;
            if (c.folderReadOnly ? canCreateIn(folder) : canWrite(folder / "preferences.db"))
                return kCannotTest;
            if (PreferenceStore::Open(folder)) return 2;  // claims to save
            if (c.profile && (PreferenceStore::GetInt("Currency") != 10 ||
                              PreferenceStore::GetFloat("MasterVolume") != 0.75f ||
                              PreferenceStore::GetString("PlayerName") != "Rusty"))
                return 3;
            if (!c.profile && PreferenceStore::HasKey("Currency")) return 4;
            PreferenceStore::SetInt("Currency", 99);
            PreferenceStore::DeleteKey("PlayerName");
            if (PreferenceStore::GetInt("Currency") != 99 || PreferenceStore::HasKey("PlayerName")) return 5;
            PreferenceStore::Close();
            return 0;
        });
        const int code = player.Finish();
        // GTEST_SKIP returns from the whole test, so the modes go back first and the remaining
        // cases do not run.
        if (code == kCannotTest) {
            setModes(folder, fs::perms::owner_read | fs::perms::owner_write, fs::perms::owner_all);
            GTEST_SKIP() << "this process cannot make a folder read-only for itself";
        }
        EXPECT_EQ(code, 0) << player.linesText();
        ASSERT_EQ(player.lines().size(), 1u) << player.linesText();
        EXPECT_EQ(player.lines()[0].level, LogLevel::Warning);
        const std::string& line = player.lines()[0].text;
        EXPECT_NE(line.find("changes will not be saved"), std::string::npos) << line;
        EXPECT_NE(line.find(c.profile ? "loaded the profile" : "there is no profile yet"), std::string::npos)
            << line;

        const auto after = contentsOf(folder);
        for (const auto& [name, bytes] : before) {
            ASSERT_TRUE(after.count(name)) << name << " is gone";
            // `-shm` is SQLite's index into the log and can be rebuilt from it, so its bytes may
            // differ without loss of data.
            if (!name.ends_with("-shm")) {
                EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
            }
        }

        // Writable again, the profile is still there as it was.
        setModes(folder, fs::perms::owner_read | fs::perms::owner_write, fs::perms::owner_all);
        eng::LogCapture log;
        ASSERT_TRUE(PreferenceStore::Open(folder));
        EXPECT_TRUE(log.lines().empty());
        // 10 shows that the child's 99 stayed in its memory.
        EXPECT_EQ(PreferenceStore::GetInt("Currency", -1), c.profile ? 10 : -1);
        EXPECT_EQ(PreferenceStore::HasKey("PlayerName"), c.profile);
        PreferenceStore::Close();
    }
}
