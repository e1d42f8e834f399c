#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng::test {

/// The user and group a test's child drops to when it must run without root's rights (nobody).
inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

/// Makes this process an ordinary user, so permissions hold for it: as root it becomes nobody, any
/// other user stays as it is. False when root's rights cannot be dropped. For a forked child only.
inline bool dropRootRights() {
    if (::geteuid() != 0) return true;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGroup) != 0 || ::setuid(kUnprivilegedUser) != 0)
        return false;
    return ::geteuid() != 0;
}

/// Whether a child process can run without root's rights (dropRootRights works here).
inline bool canRunUnprivileged() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(dropRootRights() ? 0 : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace eng::test
