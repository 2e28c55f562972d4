/*
 * Checks the order in which the data folder is chosen: a non-empty command line path, then
 * DUSTBOWL_DATA_DIR, then an absolute XDG_DATA_HOME with `dustbowl` added, then HOME with
 * `.local/share/dustbowl` added. Each row of the table sets or clears all three variables through
 * EnvVar guards, which restore them before the next row, so neither other rows nor the user's
 * environment affect the result.
 */
#include "engine/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using eng::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one scope and puts the old value back after.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv may invalidate the pointer that getenv returned. An
        // empty `old_` means the variable was unset, which differs from one set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Not a copy, so the name must outlive the guard; the test passes string literals.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(PreferenceStoreDataDir, CommandLineThenEnvironmentThenUserDataFolder) {
    struct Case {
        const char* name;
        std::optional<fs::path> commandLine;
        const char* dataDir;  // DUSTBOWL_DATA_DIR; nullptr = unset
        const char* xdg;
        const char* home;
        fs::path want;
    };
    const Case cases[] = {
        {"command line wins", fs::path("/cli"), "/env", "/xdg", "/players/p", "/cli"},
        {"then the variable", std::nullopt, "/env", "/xdg", "/players/p", "/env"},
        {"an empty command line is no choice", fs::path(), "/env", "/xdg", "/players/p", "/env"},
        {"relative command line kept", fs::path("saves"), "/env", nullptr, "/players/p", "saves"},
        {"then XDG_DATA_HOME", std::nullopt, nullptr, "/xdg", "/players/p", "/xdg/dustbowl"},
        {"an empty variable is unset", std::nullopt, "", "/xdg", "/players/p", "/xdg/dustbowl"},
        {"then HOME", std::nullopt, nullptr, nullptr, "/players/p", "/players/p/.local/share/dustbowl"},
        {"an empty XDG_DATA_HOME is unset", std::nullopt, nullptr, "", "/players/p",
         "/players/p/.local/share/dustbowl"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, nullptr, "rel", "/players/p",
         "/players/p/.local/share/dustbowl"},
    };
    for (const Case& c : cases) {
        EnvVar dataDir("DUSTBOWL_DATA_DIR", c.dataDir);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(PreferenceStore::ResolveDataDir(c.commandLine), c.want) << c.name;
    }
}
