/*
 * Writes go through one descriptor, with size_ counted alongside so that the cap can be checked
 * without asking the file system. append opens on demand and rotates before it writes; open and
 * rotate both go through openFile, which alone sets fd_. A failure leaves fd_ at -1, so the next
 * append starts over with open.
 */
#include "engine/core/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng {

AppendFile::AppendFile(std::filesystem::path file, std::uint64_t capBytes)
    : file_(std::move(file)), cap_(capBytes) {}

AppendFile::~AppendFile() { close(); }

std::filesystem::path AppendFile::olderFile() const {
    std::filesystem::path older = file_;
    older += ".1";
    return older;
}

void AppendFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool AppendFile::openFile(std::string& error) {
    // Looked at first, so a device is never even opened; the checks after the open close the gap
    // in which something else could be put there.
    if (std::string why = whyNotAppendable(file_); !why.empty()) {
        error = why;
        return false;
    }
    // O_NONBLOCK keeps a pipe without a reader from blocking here, and O_NOFOLLOW makes a link as
    // the last path part fail.
    int fd = ::open(file_.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved first, since whyNotAppendable may overwrite errno.
        int err = errno;
        std::string why = whyNotAppendable(file_);
        error = why.empty() ? std::strerror(err) : why;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::string why = whyNotAppendable(file_);
        error = why.empty() ? "it is not a regular file" : why;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool AppendFile::rotate(std::string& error) {
    close();
    const std::filesystem::path older = olderFile();
    // ENOENT means there is nothing to move, so openFile just makes a new file.
    if (std::rename(file_.c_str(), older.c_str()) != 0 && errno != ENOENT) {
        error = "cannot move it to " + inQuotes(older.string()) + ": " + std::strerror(errno);
        return false;
    }
    return openFile(error);
}

bool AppendFile::open(std::string& error) {
    close();
    if (!openFile(error)) return false;
    return size_ == 0 || size_ < cap_ || rotate(error);
}

bool AppendFile::append(std::string_view bytes, std::string& error) {
    if (fd_ < 0 && !open(error)) return false;
    // With a cap of 100 and 90 bytes held, 10 more still fit, while 11 rotate first.
    if (size_ > 0 && size_ + bytes.size() > cap_ && !rotate(error)) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, or the loop could spin without progress.
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing could be written";
            // Bytes already written stay in the file; reopening counts them again through fstat.
            close();
            return false;
        }
        done += static_cast<std::size_t>(n);
        size_ += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace eng
