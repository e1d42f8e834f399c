#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

/// A file that is only ever added to (the run's log, the desktop's analytics events), kept to a
/// bounded size. It is opened without following a link and without waiting (a link, a named pipe
/// or a device in its place is refused at once, see whyNotAppendable). When a write would take it
/// past `capBytes`, the file is first renamed to "<file>.1" (replacing an older one) and started
/// anew; so the two hold at most about twice the cap, always the newest lines.
class AppendFile {
public:
    AppendFile(std::filesystem::path file, std::uint64_t capBytes);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    /// Opens the file, making it when missing; one already holding the cap or more is moved to
    /// "<file>.1" first. False, with `error` saying why ("it is a named pipe", "it is a link",
    /// "cannot move it to '<file>.1': ..."), when it cannot be.
    bool open(std::string& error);
    /// Appends `bytes` in one write, opening the file first when it is not open. When they would
    /// take a file that is not empty past the cap, the file is moved to "<file>.1" first (a
    /// single write larger than the cap fills a new file alone). False, with `error` set and the
    /// file closed, when they could not be written whole; the next call tries to open it again.
    bool append(std::string_view bytes, std::string& error);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    /// The bytes the open file holds, as counted from its size at opening and the writes since.
    std::uint64_t size() const { return size_; }
    std::uint64_t capBytes() const { return cap_; }
    const std::filesystem::path& file() const { return file_; }
    /// "<file>.1": where the older part goes.
    std::filesystem::path olderFile() const;

private:
    bool openFile(std::string& error);
    bool rotate(std::string& error);

    std::filesystem::path file_;
    std::uint64_t cap_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace eng
