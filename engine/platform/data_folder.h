#pragma once

#include <string>

// The lock differs between the desktop and a browser: the build compiles data_folder_desktop.cpp
// or data_folder_web.cpp (the rule in CMakeLists.txt).

namespace eng {

/// What folderProblem says of a missing path or of a file that is not a folder.
inline constexpr char kNotAFolder[] = "it is not a folder";

/// Why `dir` is not a folder this process can list and open files in (and, with `write`, make files
/// in), or "" when it is: kNotAFolder, or the system's reason ("Permission denied", "Too many levels
/// of symbolic links", "File name too long"). Asks without throwing, whatever the path.
std::string folderProblem(const std::string& dir, bool write);

/// Makes the data folder when it is missing, with the folders above it. "" when the game can keep its
/// files there, else a message naming the folder and the reason.
std::string prepareDataFolder(const std::string& dir);

/// One game per data folder: an advisory lock (flock) on kFileName in the folder, held from take()
/// until the lock goes. The system drops it when the process ends, however it ends, so a game that was
/// killed never blocks the next one; the file itself stays, empty, and is never truncated. In a
/// browser the page has its storage to itself and the lock is always held, with no file.
class DataFolderLock {
public:
    enum class State {
        Held,         // this process holds the folder until the lock goes
        InUse,        // another process holds it
        Unavailable,  // it cannot be locked here (reason() says why); nobody is kept out
    };
    static constexpr char kFileName[] = "stacktumble.lock";

    /// Takes the lock of the folder `dir` (which exists) without waiting for it.
    static DataFolderLock take(const std::string& dir);
    /// What a player reads when another game holds `dir`: two lines.
    static std::string inUseMessage(const std::string& dir);

    DataFolderLock() = default;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    /// Releases the lock.
    ~DataFolderLock();

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    /// For Unavailable: a sentence naming the lock file and the cause.
    const std::string& reason() const { return reason_; }

private:
    void release();

    State state_ = State::Unavailable;
    std::string reason_;
    int fd_ = -1;
};

}  // namespace eng
