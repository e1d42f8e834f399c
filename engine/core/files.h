#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

enum class FileRead { Ok, Missing, Failed };

/// Reads `file` whole into `out`, stopping after `limit` + 1 bytes so the caller can tell a file
/// that is too large. Failed, with `error` saying why, for a folder, a special file or a read error;
/// a named pipe or device is refused without waiting for it.
FileRead readWholeFile(const std::filesystem::path& file, std::string& out, std::string& error,
                       std::uint64_t limit);

/// Why writeFileAtomically would refuse to replace `file`: "" when nothing is there, or a regular
/// file, or a link to one or to nothing (the rename replaces the link itself, never what it points
/// to); else what is there: "it is a named pipe", "it is a device", "it is a folder", "it is a
/// socket", "it is a link to a named pipe", ... Looks without opening, so nothing waits on a pipe.
std::string whyNotReplaceable(const std::filesystem::path& file);

/// Why AppendFile would refuse to add to `file`: "" when nothing is there or it is a regular file;
/// "it is a link" for any link (an append would go through it), else as whyNotReplaceable.
std::string whyNotAppendable(const std::filesystem::path& file);

/// Replaces `file` with `bytes` so that a crash or power cut leaves either the old file or the new
/// one, whole: writes a new "<file>.tmp-XXXXXXXXXXXX" beside it (a random name, created exclusively,
/// never through a link), syncs it, renames it over `file` and syncs the folder. Anything at `file`
/// that whyNotReplaceable refuses (a named pipe, a device, a folder, a link to one) is left as it
/// is: false, with `error` that reason, and nothing is written; so an output never turns a pipe or
/// a device into a file.
/// On failure returns false with `error` naming the step and the reason ("writing '<file>.tmp-…': No
/// space left on device"), removes the temporary file and leaves `file` as it was; except when only
/// the folder could not be synced: then `file` holds the new bytes (`replaced`, when given, says so)
/// and `error` reads "cannot sync its folder: <reason>". `cause`, when given, gets the system's error
/// number of the step that failed (ENOSPC, EROFS, ...), so a caller can tell the reasons apart.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& bytes, std::string& error,
                         bool* replaced = nullptr, int* cause = nullptr);

/// How many files writeFileAtomically has replaced in this process: a browser copies the data folder
/// to its own storage when this moves.
std::uint64_t filesReplaced();

/// Notes that a content file was read (an asset, the picture behind an atlas); safe from any thread.
void noteContentRead(const std::filesystem::path& file);
/// Every file noted so far, each once, sorted.
std::vector<std::filesystem::path> contentFilesRead();

/// Moves a damaged `file` out of the way, never over an earlier copy: to
/// "<file>.corrupt-YYYYMMDD-HHMMSS" (local time), with "-2", "-3", ... added when that name is taken.
/// `aside` is the name chosen; false, with `error` set, when the file cannot be moved.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error);

}  // namespace eng
