#pragma once

#include <string>

namespace eng {

/// Why a save of the preferences did not reach the disk, told apart the way a player can be told.
enum class SaveFailure {
    None,      // it did
    DiskFull,  // no space or no quota left (ENOSPC, EDQUOT)
    ReadOnly,  // the folder or the file may not be written (EROFS, EACCES, EPERM)
    Other,     // anything else: an I/O error, a store without a file, a file that could not be read
};

/// The reason a failed save gives for the system's error number `cause` (errno); Other for 0 and for
/// any number not listed above. Never None: it is asked only about a save that failed.
SaveFailure saveFailureOf(int cause);

/// "disk full", "read-only", "other" or "none": for the log and the runner's summary.
const char* saveFailureName(SaveFailure failure);

/// What became of one flush of the store.
struct SaveOutcome {
    bool saved = true;
    SaveFailure failure = SaveFailure::None;
    /// The system's error number of the step that failed; 0 when the store refused by itself.
    int cause = 0;
    /// The error line logged for it; empty when saved.
    std::string error;
};

}  // namespace eng
