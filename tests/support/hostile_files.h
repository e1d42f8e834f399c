#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

namespace eng::test {

/// Makes a named pipe at `file` with no writer: a blocking open for reading waits on it for ever.
inline bool makeFifo(const std::filesystem::path& file) { return ::mkfifo(file.c_str(), 0644) == 0; }

/// Runs `body` in a child process and says whether it returned by itself; a child still stuck after
/// `graceSeconds` (waiting on a pipe, say) is killed. Only a hang guard: a body that works returns at
/// once, so the grace time is never what passes or fails a test.
inline bool returnsWithoutHanging(const std::function<void()>& body, unsigned graceSeconds = 20) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(graceSeconds);
        body();
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Limits how large this process may make a file, so writes past `bytes` fail with EFBIG (even for
/// root, unlike permissions); restores the limit when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace eng::test
