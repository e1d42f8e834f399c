#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace eng {

DataFolderLock DataFolderLock::take(const std::string& dir) {
    DataFolderLock lock;
    const std::string file = (std::filesystem::path(dir) / kFileName).string();
    // Never through a link, never truncated, never waiting on a pipe put in its place: the file only
    // carries the lock, and what is there may be another game's.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A lock needs no write access: a file left by another user locks as well read-only.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        lock.reason_ = "cannot open the lock file " + inQuotes(file) + ": " + std::strerror(errno);
        return lock;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        lock.reason_ = "the lock file " + inQuotes(file) + " is not a regular file";
        return lock;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            lock.state_ = State::InUse;
        } else {
            lock.reason_ = "cannot lock " + inQuotes(file) + ": " + std::strerror(err);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

}  // namespace eng
