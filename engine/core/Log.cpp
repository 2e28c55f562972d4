/*
 * Counts every line by level, then sends it either to the innermost capture or to stderr. The
 * capture pointer, counters, quiet flag and set of seen keys are globals shared by all callers and
 * used without locking.
 */
#include "engine/core/Log.h"

#include <array>
#include <cstdio>
#include <set>

namespace eng {
namespace {
LogCapture* g_capture = nullptr;
std::array<uint64_t, 3> g_counts{};
bool g_quiet = false;

std::set<std::string, std::less<>>& onceKeys() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Counting comes first, so captured lines and info lines silenced by quiet mode are still
    // counted.
    ++g_counts[static_cast<size_t>(level)];
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(text)});
        return;
    }
    if (level == LogLevel::Info && g_quiet) return;
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

void Log::WarningOnce(std::string_view key, std::string_view text) {
    auto& keys = onceKeys();
    if (keys.find(key) != keys.end()) return;
    // The key stays for the rest of the run; ResetCounts does not clear it, and a warning that
    // went to a capture also uses it up.
    keys.emplace(key);
    Warning(text);
}

uint64_t Log::count(LogLevel level) { return g_counts[static_cast<size_t>(level)]; }
void Log::ResetCounts() { g_counts = {}; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

// Each capture remembers the one it replaces and puts it back when it ends, so captures must end
// in the reverse order of their creation.
LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::countOf(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_) n += line.level == level;
    return n;
}

}  // namespace eng
