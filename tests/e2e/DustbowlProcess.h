#pragma once
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace test {

struct RunResult {
    int status = -1;
    std::string out;
    double wallSeconds = 0.0;  // measured from outside, start to exit
};

// Runs the real executable with a shell-free argument string of our own (no outside input); its
// standard error is dropped unless asked for, then it is mixed into the output.
inline RunResult RunDustbowl(const std::string& args, bool withStderr = false) {
    const std::string command =
        std::string("'") + DUSTBOWL_EXE + "' " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    RunResult r;
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Killed by a signal reads as a shell shows it: 128 + the signal.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return r;
}

// Single quotes around a scene name or path for the command line (none of ours contain one).
inline std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

}  // namespace test
