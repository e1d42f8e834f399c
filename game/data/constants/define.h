#pragma once

namespace st {

struct Define {
    /// The unit shown after a score.
    static constexpr const char* SCORE_UNIT = "";
};

}  // namespace st
