#include "engine/platform/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace eng {

std::string folderProblem(const std::string& dir, bool write) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(dir, ec);
    // A missing path is an answer, not a failure; a loop, a name too long or a folder on the way
    // that cannot be searched is.
    if (st.type() == std::filesystem::file_type::none) return ec.message();
    if (st.type() != std::filesystem::file_type::directory) return kNotAFolder;
    if (::access(dir.c_str(), R_OK | X_OK | (write ? W_OK : 0)) != 0) return std::strerror(errno);
    return "";
}

std::string prepareDataFolder(const std::string& dir) {
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    // A folder that can be read but not written still runs: the game plays on and tells the player that
    // progress cannot be saved, as it does when the disk fills during a run.
    const std::string why = folderProblem(dir, false);
    if (why.empty()) return "";
    std::error_code ec;
    if (made && std::filesystem::symlink_status(dir, ec).type() == std::filesystem::file_type::not_found)
        return "cannot create the data folder " + inQuotes(dir) + ": " + made.message();
    return "cannot use the data folder " + inQuotes(dir) + ": " + why;
}

std::string DataFolderLock::inUseMessage(const std::string& dir) {
    return "StackTumble is already running with this data folder (" + dir +
           ").\nClose that game first: two games on one folder would save over each other's progress.";
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : state_(std::exchange(other.state_, State::Unavailable)),
      reason_(std::move(other.reason_)),
      fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        state_ = std::exchange(other.state_, State::Unavailable);
        reason_ = std::move(other.reason_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() { release(); }

void DataFolderLock::release() {
    // Closing the only descriptor of the open file drops its flock.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace eng
