#pragma once

#include <string>
#include <vector>

#include "tests/support/process.h"

namespace eng::test {

/// The stacktumble executable of this build.
inline ProcessResult runGame(const std::vector<std::string>& args) { return runProcess(ST_EXECUTABLE, args); }

}  // namespace eng::test
