#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace {

std::string errnoText(int err) { return std::strerror(err); }

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Makes a rename in `folder` survive a power cut. Returns 0 or the error number of the failure.
int syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is as durable as they allow.
    if (rc != 0 && err != EINVAL) return err;
    return 0;
}

std::filesystem::path asideName(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = file.string() + ".corrupt-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2;
         std::filesystem::symlink_status(candidate, ec).type() != std::filesystem::file_type::not_found; ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Twelve hex digits nobody can guess, so no one can put a link or file at the name beforehand.
std::string randomSuffix() {
    unsigned char bytes[6];
    // The system's entropy: getrandom on Linux, the crypto of the page in a browser.
    const bool drawn = ::getentropy(bytes, sizeof bytes) == 0;
    if (!drawn) {
        // Still unique within this process; O_EXCL keeps an unlucky guess harmless.
        static unsigned counter = 0;
        unsigned long long mix = static_cast<unsigned long long>(::getpid()) << 32 ^
                                 static_cast<unsigned long long>(std::time(nullptr)) ^ ++counter;
        std::memcpy(bytes, &mix, sizeof bytes);
    }
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// Creates a new temporary file beside `file`: never an existing name, never through a link.
int createTemporary(const std::filesystem::path& file, std::filesystem::path& tmp) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        tmp = file.string() + ".tmp-" + randomSuffix();
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::atomic<std::uint64_t> replacedCount{0};

std::mutex readsMutex;
std::set<std::filesystem::path>& contentReads() {
    static std::set<std::filesystem::path> reads;
    return reads;
}

// What a file of `mode` is, for a message; "" for a regular file.
std::string kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

}  // namespace

std::string whyNotReplaceable(const std::filesystem::path& file) {
    struct stat st {};
    // Any other failure to look is left to the write, whose step names it.
    if (::lstat(file.c_str(), &st) != 0) return "";
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::stat(file.c_str(), &target) != 0) return "";
        std::string kind = kindOf(target.st_mode);
        return kind.empty() ? "" : "it is a link to " + kind;
    }
    std::string kind = kindOf(st.st_mode);
    return kind.empty() ? "" : "it is " + kind;
}

std::string whyNotAppendable(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return "";
    if (S_ISLNK(st.st_mode)) return "it is a link";
    std::string kind = kindOf(st.st_mode);
    return kind.empty() ? "" : "it is " + kind;
}

std::uint64_t filesReplaced() { return replacedCount.load(); }

void noteContentRead(const std::filesystem::path& file) {
    std::lock_guard<std::mutex> lock(readsMutex);
    contentReads().insert(file.lexically_normal());
}

std::vector<std::filesystem::path> contentFilesRead() {
    std::lock_guard<std::mutex> lock(readsMutex);
    return {contentReads().begin(), contentReads().end()};
}

FileRead readWholeFile(const std::filesystem::path& file, std::string& out, std::string& error,
                       std::uint64_t limit) {
    // Non-blocking, so a named pipe or a device put in place of the file cannot stall the open;
    // anything but a regular file is refused below, before a byte is read.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        error = errnoText(errno);
        return FileRead::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errnoText(errno);
        ::close(fd);
        return FileRead::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return FileRead::Failed;
    }
    std::uint64_t want = std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), limit + 1);
    out.clear();
    out.reserve(want);
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errnoText(errno);
            ::close(fd);
            return FileRead::Failed;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > limit) break;
    }
    ::close(fd);
    return FileRead::Ok;
}

bool writeFileAtomically(const std::filesystem::path& file, const std::string& bytes, std::string& error,
                         bool* replaced, int* cause) {
    if (replaced) *replaced = false;
    // A rename would put a file in place of a pipe or a device (as root, even of /dev/full).
    if (std::string why = whyNotReplaceable(file); !why.empty()) {
        error = why;
        return false;
    }
    std::filesystem::path tmp;
    auto fail = [&](const char* what, int err) {
        error = std::string(what) + " " + inQuotes(tmp.string()) + ": " + errnoText(err);
        if (cause) *cause = err;
        ::unlink(tmp.c_str());
        return false;
    };
    int fd = createTemporary(file, tmp);
    if (fd < 0) {
        // Whatever holds that name is not ours to remove.
        int err = errno;
        error = "creating " + inQuotes(tmp.string()) + ": " + errnoText(err);
        if (cause) *cause = err;
        return false;
    }
    errno = 0;
    if (!writeAll(fd, bytes)) {
        int err = errno ? errno : ENOSPC;
        ::close(fd);
        return fail("writing", err);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("syncing", err);
    }
    if (::close(fd) != 0) return fail("closing", errno);
    if (std::rename(tmp.c_str(), file.c_str()) != 0) return fail("renaming", errno);
    if (replaced) *replaced = true;
    ++replacedCount;
    if (int err = syncFolder(folderOf(file)); err != 0) {
        error = "cannot sync its folder: " + errnoText(err);
        if (cause) *cause = err;
        return false;
    }
    return true;
}

bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
    aside = asideName(file);
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        error = errnoText(errno);
        return false;
    }
    syncFolder(folderOf(file));
    return true;
}

}  // namespace eng
