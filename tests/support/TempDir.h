#pragma once
#include <filesystem>
#include <string>

namespace test {

// A fresh directory under the system temp folder, removed with everything in it at the end.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "dustbowl-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace test
