#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

// Makes one running game the owner of a data folder: an exclusive flock on a file beside the
// database. The kernel drops it when the game ends in any way, so a crash never leaves it behind.
// Used only by PreferenceStore.
class DataFolderLock {
public:
    enum class Result : uint8_t {
        Owned,          // this game owns the folder until Release
        HeldByAnother,  // another running game owns it
        ReadOnly,       // the lock file cannot be created: the folder cannot be written
        Failed,         // the lock file cannot be opened or locked for another reason
    };

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock on `file` without waiting, creating the file if needed. Unless Owned, `reason`
    // says why.
    Result Take(const std::filesystem::path& file, std::string& reason);
    void Release();

private:
    int fd_ = -1;
};

}  // namespace eng
