#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/process.h"

namespace eng::test {

/// The stacktumble executable of this build.
inline ProcessResult runGame(const std::vector<std::string>& args) { return runProcess(ST_EXECUTABLE, args); }

/// Starts the executable in the background with its output thrown away, for a test that kills it or runs
/// another game beside it; the caller reaps the process.
inline pid_t spawnGame(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::vector<char*> argv{const_cast<char*>(ST_EXECUTABLE)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ST_EXECUTABLE, argv.data());
        _exit(127);
    }
    return pid;
}

}  // namespace eng::test
