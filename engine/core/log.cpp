/*
 * Log::write hands each message in turn to stderr, to the open log file and to the registered
 * sinks. All three destinations are kept in one state object that the static Log functions and
 * LogCapture share without locking. A LogCapture is a sink that also raises a counter, which keeps
 * stderr quiet until the capture is destroyed.
 */
#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace eng {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStderr = true;
    int quietStderr = 0;  // open captures silence stderr
    std::FILE* file = nullptr;
};

// Built on first use, so logging from another file's static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    if (s.toStderr && s.quietStderr == 0)
        std::fprintf(stderr, "%s %.*s\n", logLevelName(level), static_cast<int>(message.size()),
                     message.data());
    if (s.file) {
        std::fprintf(s.file, "%s %.*s\n", logLevelName(level), static_cast<int>(message.size()),
                     message.data());
        // Flushed per message, so lines already written survive a crash of the process.
        std::fflush(s.file);
    }
    if (s.sinks.empty()) return;
    LogRecord record{level, std::string(message)};
    auto sinks = s.sinks;  // a sink may add or remove sinks
    // The loop runs over the copy: a sink removed on the way still gets this record, and one added
    // gets only later ones.
    for (auto& [id, sink] : sinks) sink(record);
}

bool Log::timingWanted() {
    static const bool wanted = [] {
        const char* v = std::getenv("ST_TIMING");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return wanted;
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer sink.
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }

void Log::setStderr(bool enabled) { state().toStderr = enabled; }

bool Log::openFile(const std::string& path) {
    // The previous file is closed first, so a failed open leaves no log file at all.
    closeFile();
    // Without blocking and without following a link: a named pipe or a link put in the log's place
    // must neither stall the start nor have us append to some other file.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    // fdopen comes last because on success the FILE owns fd; when any of the three tests fails, fd
    // is still ours to close.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(state().file = ::fdopen(fd, "a"))) {
        ::close(fd);
        return false;
    }
    return true;
}

void Log::closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

LogCapture::LogCapture() {
    // A counter, not a flag, so overlapping captures each keep stderr quiet and the setStderr
    // choice stays untouched.
    state().quietStderr++;
    // The sink holds this, so the destructor has to remove it before records_ goes away.
    sink_ = Log::addSink([this](const LogRecord& r) { records_.push_back(r); });
}

LogCapture::~LogCapture() {
    Log::removeSink(sink_);
    state().quietStderr--;
}

int LogCapture::count(LogLevel level, std::string_view text) const {
    int n = 0;
    // An empty text matches every record of the level.
    for (const auto& r : records_)
        if (r.level == level && r.message.find(text) != std::string::npos) n++;
    return n;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const { return count(level, text) > 0; }

}  // namespace eng
