#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Debug lines reach the sinks (captures) always, stderr and the log file only with ST_DEBUG set.
enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

/// 'text': how messages name a value or a file.
inline std::string inQuotes(std::string_view text) { return "'" + std::string(text) + "'"; }

struct LogRecord {
    LogLevel level;
    std::string message;
};

/// Process-wide log. Messages go to every sink; by default one sink writes `LEVEL message` to
/// stderr. Only the main thread logs.
class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);
    /// Whether timing lines are wanted: the environment variable ST_TIMING is set and not "0". Off
    /// by default; read once.
    static bool timingWanted();
    /// Whether debug lines are written out: ST_DEBUG is set and not "0". Read once.
    static bool debugWanted();
    /// An info line "timing: MESSAGE" when timing lines are wanted.
    static void timing(std::string_view message) {
        if (timingWanted()) info("timing: " + std::string(message));
    }

    /// Adds a sink; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    static void setStderr(bool enabled);
    /// The log file's size before it is started anew: the older part is kept as "<file>.1", so
    /// a log never holds much more than twice this (AppendFile).
    static constexpr std::uint64_t kFileCapBytes = 1u << 20;

    /// Appends every later message to a file (the data folder's log in real runs), one write a
    /// line, moving it to "<path>.1" whenever it would pass `capBytes`. False, at once, with
    /// `error` saying why, when `path` cannot be opened or is not a regular file (a folder, a named
    /// pipe, a link). A line that cannot be written later closes the file, with one warning on
    /// the other sinks.
    static bool openFile(const std::string& path, std::string& error, std::uint64_t capBytes = kFileCapBytes);
    static bool openFile(const std::string& path) {
        std::string error;
        return openFile(path, error);
    }
    static void closeFile();
};

/// Collects every message written while it lives and keeps stderr quiet; tests assert on it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    bool contains(LogLevel level, std::string_view text) const;
    int count(LogLevel level, std::string_view text) const;
    void clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
    int sink_;
};

}  // namespace eng
