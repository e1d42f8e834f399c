/*
 * Sends a message to stderr, the log file and the registered sinks, in that order, through one
 * process-wide state that has no lock. Debug messages skip the first two unless ST_DEBUG asks for
 * them. A capture is itself a sink that also silences stderr while it lives.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "engine/core/append_file.h"

namespace eng {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStderr = true;
    int quietStderr = 0;  // open captures silence stderr
    std::unique_ptr<AppendFile> file;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    const bool out = level != LogLevel::Debug || debugWanted();
    if (out && s.toStderr && s.quietStderr == 0)
        std::fprintf(stderr, "%s %.*s\n", logLevelName(level), static_cast<int>(message.size()),
                     message.data());
    if (out && s.file) {
        std::string line = std::string(logLevelName(level)) + " " + std::string(message) + "\n";
        if (std::string error; !s.file->append(line, error)) {
            // Dropped before the warning, which then goes to the other sinks only.
            std::string path = s.file->file().string();
            s.file.reset();
            // The recursion goes no deeper because the file is already gone. Sinks get this
            // warning before the message that could not be written, which reaches them only below.
            write(LogLevel::Warning,
                  "cannot write the log file " + inQuotes(path) + ": " + error + "; it is closed");
        }
    }
    if (s.sinks.empty()) return;
    LogRecord record{level, std::string(message)};
    auto sinks = s.sinks;  // a sink may add or remove sinks
    for (auto& [id, sink] : sinks) sink(record);
}

bool Log::debugWanted() {
    // Unset, empty and "0" all mean off; changing the variable after the first call has no effect.
    static const bool wanted = [] {
        const char* v = std::getenv("ST_DEBUG");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return wanted;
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
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }

void Log::setStderr(bool enabled) { state().toStderr = enabled; }

bool Log::openFile(const std::string& path, std::string& error, std::uint64_t capBytes) {
    // The old file is closed first, so a failed open leaves no log file at all.
    closeFile();
    // AppendFile neither waits on a named pipe put in the log's place nor follows a link to some
    // other file.
    auto file = std::make_unique<AppendFile>(path, capBytes);
    if (!file->open(error)) return false;
    state().file = std::move(file);
    return true;
}

void Log::closeFile() { state().file.reset(); }

LogCapture::LogCapture() {
    // A count rather than a flag: with two captures nested, stderr stays quiet until both are
    // gone.
    state().quietStderr++;
    // The sink holds this capture's address, so the destructor has to remove it before the records
    // go.
    sink_ = Log::addSink([this](const LogRecord& r) { records_.push_back(r); });
}

LogCapture::~LogCapture() {
    Log::removeSink(sink_);
    state().quietStderr--;
}

// Matches by substring, so an empty text counts every record of the level.
int LogCapture::count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& r : records_)
        if (r.level == level && r.message.find(text) != std::string::npos) n++;
    return n;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const { return count(level, text) > 0; }

}  // namespace eng
