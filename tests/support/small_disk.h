#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace eng::test {

/// A small file system of a test's own: a tmpfs mounted on a folder in a mount namespace that only
/// a child process (and the programs it starts) sees, so a full or read-only disk is real and
/// nothing of it outlives the child. As root the child takes a mount namespace; otherwise a user
/// namespace with one too (unprivileged, as `unshare -rm` does).
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path folder, std::size_t bytes)
        : folder_(std::move(folder)), bytes_(bytes) {}

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path operator/(const std::string& rel) const { return folder_ / rel; }

    /// Writes the file "fill" until no byte more fits. False when the disk did not fill up.
    bool fill() const {
        int fd = ::open((folder_ / "fill").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        char block[4096] = {};
        ssize_t n;
        // Blocks first, then single bytes, so not even a byte is left.
        while ((n = ::write(fd, block, sizeof block)) > 0) {
        }
        while ((n = ::write(fd, block, 1)) > 0) {
        }
        const int err = errno;
        ::close(fd);
        return n < 0 && err == ENOSPC;
    }
    /// Removes the fill, so what it took is free again.
    bool free() const {
        std::error_code ec;
        return std::filesystem::remove(folder_ / "fill", ec);
    }
    /// Remounts the disk read-only or writable again, as a disk that went read-only would be.
    bool setReadOnly(bool readOnly) const {
        unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount(nullptr, folder_.c_str(), nullptr, flags, sizeOption(bytes_).c_str()) == 0;
    }

    /// Runs `body` in a child process with a disk of `bytes` mounted on `folder` (an empty folder
    /// that exists).
    /// The child's failed expectations print as usual and make the result false; `skipped` gets why
    /// when the disk cannot be mounted here (then `body` never runs).
    static bool run(const std::filesystem::path& folder, std::size_t bytes,
                    const std::function<void(const SmallDisk&)>& body, std::string& skipped) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            skipped = std::string("no pipe: ") + std::strerror(errno);
            return false;
        }
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            std::string why;
            if (!mountAt(folder, bytes, why)) {
                (void)!::write(pipeFds[1], why.data(), why.size());
                std::_Exit(kUnavailable);
            }
            ::close(pipeFds[1]);
            body(SmallDisk(folder, bytes));
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        ::close(pipeFds[1]);
        std::string why;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            why.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kUnavailable) {
            skipped = why;
            return false;
        }
        skipped.clear();
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    static constexpr int kUnavailable = 77;

    static std::string sizeOption(std::size_t bytes) { return "size=" + std::to_string(bytes); }

    static bool writeTo(const char* file, const std::string& text) {
        int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return ok;
    }

    // In the child: a mount namespace of its own, the tmpfs on `folder`.
    static bool mountAt(const std::filesystem::path& folder, std::size_t bytes, std::string& why) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        bool entered = uid == 0 && ::unshare(CLONE_NEWNS) == 0;
        if (!entered) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                why = std::string("cannot make a mount namespace (not root, and no user namespaces: ") +
                      std::strerror(errno) + ")";
                return false;
            }
            // Root in the new namespace is this user outside it.
            writeTo("/proc/self/setgroups", "deny");
            if (!writeTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !writeTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
                why = "cannot map this user into a user namespace";
                return false;
            }
        }
        // Nothing mounted here reaches the namespace the test runs in.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why = std::string("cannot make the mounts private: ") + std::strerror(errno);
            return false;
        }
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, sizeOption(bytes).c_str()) != 0) {
            why = "cannot mount a tmpfs on " + folder.string() + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }

    std::filesystem::path folder_;
    std::size_t bytes_;
};

}  // namespace eng::test
