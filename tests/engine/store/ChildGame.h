#pragma once
#include "engine/core/Log.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace storetest {

// Another game on the same data folder: a real process forked from the test, running `body` with its
// log captured. The test steers it step by step (Go / AwaitTold) and gets back its exit code and log
// lines. A child whose test went away exits; a child still running when the test ends is killed.
// Fork only while the test itself has no store open, so that no SQLite connection crosses the fork.
class ChildGame {
public:
    using Body = std::function<int(ChildGame&)>;

    explicit ChildGame(const Body& body) {
        signal(SIGPIPE, SIG_IGN);  // a child that died is seen as a closed pipe, not a killed test
        int toChild[2], toTest[2];
        if (pipe(toChild) != 0) return;
        if (pipe(toTest) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // Nothing of the test's other children stays open here, so each sees its test go away.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != toChild[0] && fd != toTest[1]) close(fd);
            commands_ = toChild[0];
            reports_ = toTest[1];
            RunChild(body);
        }
        close(toChild[0]);
        close(toTest[1]);
        commands_ = toChild[1];
        reports_ = toTest[0];
        if (pid_ < 0) Close();
    }
    ~ChildGame() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Reap();
        }
        Close();
    }
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    // In the child: blocks until the test calls Go; false when the test is gone.
    bool AwaitGo() {
        char byte = 0;
        return readFully(commands_, &byte, 1);
    }
    // In the child: tells the test one step is done.
    void Tell() { writeFully(reports_, "T", 1); }

    // In the test.
    void Go() { writeFully(commands_, "G", 1); }
    // False when the child exited (or died) instead.
    bool AwaitTold() {
        char byte = 0;
        return readFully(reports_, &byte, 1) && byte == 'T';
    }
    // Waits for the child to end: its exit code, or 128 + the signal that ended it.
    int Finish() {
        for (;;) {
            char kind = 0;
            if (!readFully(reports_, &kind, 1)) break;
            if (kind != 'L') continue;
            uint8_t level = 0;
            uint32_t size = 0;
            if (!readFully(reports_, &level, 1) || !readFully(reports_, &size, sizeof size)) break;
            std::string text(size, '\0');
            if (!readFully(reports_, text.data(), size)) break;
            lines_.push_back({static_cast<eng::LogLevel>(level), std::move(text)});
        }
        return pid_ > 0 ? Reap() : -1;
    }
    const std::vector<eng::LogLine>& lines() const { return lines_; }
    std::string linesText() const {
        std::string all;
        for (const auto& line : lines_) all += line.text + "\n";
        return all;
    }

private:
    [[noreturn]] void RunChild(const Body& body) {
        int code = 0;
        std::vector<eng::LogLine> lines;
        {
            eng::LogCapture log;
            code = body(*this);
            lines = log.lines();
        }
        for (const auto& line : lines) {
            const auto level = static_cast<uint8_t>(line.level);
            const auto size = static_cast<uint32_t>(line.text.size());
            writeFully(reports_, "L", 1);
            writeFully(reports_, &level, 1);
            writeFully(reports_, &size, sizeof size);
            writeFully(reports_, line.text.data(), size);
        }
        _exit(code);
    }

    int Reap() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }

    void Close() {
        for (int* fd : {&commands_, &reports_}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
    }

    static bool readFully(int fd, void* data, size_t size) {
        auto* bytes = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t got = read(fd, bytes, size);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            bytes += got;
            size -= static_cast<size_t>(got);
        }
        return true;
    }
    static void writeFully(int fd, const void* data, size_t size) {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t put = write(fd, bytes, size);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return;
            bytes += put;
            size -= static_cast<size_t>(put);
        }
    }

    pid_t pid_ = -1;
    int commands_ = -1;  // test -> child
    int reports_ = -1;   // child -> test
    std::vector<eng::LogLine> lines_;
};

}  // namespace storetest
