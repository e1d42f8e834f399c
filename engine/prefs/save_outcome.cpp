/*
 * Maps a system error number to one of a few reasons for a failed save, and each reason to fixed
 * text.
 */
#include "engine/prefs/save_outcome.h"

#include <cerrno>

namespace eng {

SaveFailure saveFailureOf(int cause) {
    switch (cause) {
        case ENOSPC:
        case EDQUOT: return SaveFailure::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM: return SaveFailure::ReadOnly;
        default: return SaveFailure::Other;
    }
}

const char* saveFailureName(SaveFailure failure) {
    switch (failure) {
        case SaveFailure::None: return "none";
        case SaveFailure::DiskFull: return "disk full";
        case SaveFailure::ReadOnly: return "read-only";
        case SaveFailure::Other: return "other";
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn about
    // an unnamed reason.
    return "other";
}

}  // namespace eng
