#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levels/solver.h"

namespace st::levels {

/// Plays a mission's script in the whole game: the real "Game" scene with its managers, its
/// interface and a fresh player (in memory), entered with no scene before it so the play begins in
/// its first frame. Cleared when the stage is judged cleared, Failed when the play ends otherwise
/// or a line of the script cannot be carried out (`error` says which), Running when neither
/// happened in the script and a few seconds after it.
RunStatus replayThroughGame(const std::vector<std::filesystem::path>& roots, int stage,
                            const std::string& scriptText, std::string* error = nullptr);

}  // namespace st::levels
