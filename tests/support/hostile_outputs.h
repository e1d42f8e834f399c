#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace eng::test {

/// What is at `file`, without following a link or opening it: "missing", "file", "link", "named
/// pipe", "device", "folder" or "other".
inline std::string kindAt(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return "missing";
    if (S_ISREG(st.st_mode)) return "file";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISFIFO(st.st_mode)) return "named pipe";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "device";
    if (S_ISDIR(st.st_mode)) return "folder";
    return "other";
}

/// A character device to aim an output at, like /dev/null (minor 3) or /dev/full (minor 7): made
/// in `dir` when the test may (as root), so a fault can only ever replace this copy; otherwise the
/// system's own, which only root could replace.
inline std::filesystem::path makeDevice(const TempDir& dir, const std::string& name, unsigned minor) {
    const std::filesystem::path made = dir / name;
    if (::geteuid() == 0 && ::mknod(made.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return made;
    return minor == 7 ? "/dev/full" : "/dev/null";
}

/// `program` run with `args`, killed if it has not ended within `seconds` (exit code 124, as
/// timeout(1) reports it): for runs that must not wait on a pipe. The limit only stops a hang; a
/// run that works ends long before it.
inline ProcessResult runWithin(const std::string& program, unsigned seconds,
                               const std::vector<std::string>& args) {
    std::vector<std::string> all = {"-k", "5", std::to_string(seconds), program};
    all.insert(all.end(), args.begin(), args.end());
    return runProcess("/usr/bin/timeout", all);
}

}  // namespace eng::test
