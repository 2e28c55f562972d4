#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel : uint8_t { Info, Warning, Error };

// The game's one log. Lines go to stderr unless a capture is installed; counts are kept per level
// so that a headless run can report them.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Logs a warning only the first time `key` is seen, for bad input that repeats every frame.
    static void WarningOnce(std::string_view key, std::string_view text);

    static uint64_t count(LogLevel level);
    static void ResetCounts();
    // Quiet info lines on stderr (warnings and errors still print).
    static void SetQuiet(bool quiet);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// While alive, every log line is recorded here instead of printed. Captures nest; the innermost wins.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;  // any line containing text
    int countOf(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* previous_ = nullptr;
};

}  // namespace eng
