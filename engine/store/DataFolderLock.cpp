#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

DataFolderLock::Result DataFolderLock::Take(const std::filesystem::path& file, std::string& reason) {
    Release();
    // Read-only is enough for flock, so a lock file left read-only by someone still works. The lock
    // stays out of any program the game starts.
    int fd = -1;
    do {
        fd = open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        reason = std::strerror(error);
        const bool readOnly = error == EACCES || error == EROFS || error == EPERM;
        return readOnly ? Result::ReadOnly : Result::Failed;
    }
    int rc = 0;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return Result::HeldByAnother;
        reason = std::strerror(error);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Owned;
}

// Closing the file drops the lock.
void DataFolderLock::Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace eng
