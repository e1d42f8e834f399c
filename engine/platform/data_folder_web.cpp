#include "engine/platform/data_folder.h"

namespace eng {

// The browser's file system has no flock, and the page reads the folder from its storage once, at
// its start: there is no second process on it to keep out.
DataFolderLock DataFolderLock::take(const std::string& dir) {
    (void)dir;
    DataFolderLock lock;
    lock.state_ = State::Held;
    return lock;
}

}  // namespace eng
