#pragma once
#include "engine/store/PreferenceStore.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace storetest {

namespace fs = std::filesystem;

// A fresh temp directory for one test. The store is closed before and after, so that no test hands
// an open file to the next and the directory is removed with nothing open in it.
class StoreTestDir {
public:
    StoreTestDir() : dir_("dustbowl-store") { eng::PreferenceStore::Close(); }
    ~StoreTestDir() { eng::PreferenceStore::Close(); }
    StoreTestDir(const StoreTestDir&) = delete;
    StoreTestDir& operator=(const StoreTestDir&) = delete;

    const fs::path& path() const { return dir_.path(); }
    fs::path file() const { return path() / "preferences.db"; }

    bool Reopen() const {
        eng::PreferenceStore::Close();
        return eng::PreferenceStore::Open(path());
    }

private:
    test::TempDir dir_;
};

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that are certainly not a database, the same on every run.
inline std::string garbage(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

// Files the store moved aside in dir, companions (-wal, -shm) left out.
inline std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("preferences.db.corrupt-") && !companion) found.push_back(entry.path());
    }
    return found;
}

}  // namespace storetest
