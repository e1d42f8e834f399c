#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// How a play ended, as flags a switcher targets.
enum class ResultType : std::int32_t { GameOver = 1, AllClear = 2, Clear = 4 };

/// Turns the components of its object and of its active descendants on or off by how the play
/// ended and the project's game type.
class ResultUISwitcher : public eng::Component {
public:
    /// Flags of ResultType.
    std::int32_t _targetResultType = 0;
    /// Flags of GameType.
    std::int32_t _targetGameType = 0;

    static void reflect(eng::FieldBinder<ResultUISwitcher>& f) {
        f.field("_targetResultType", &ResultUISwitcher::_targetResultType)
            .field("_targetGameType", &ResultUISwitcher::_targetGameType);
    }

    void onStart() override { UpdateState(); }
    void UpdateState();

    /// The result of the last play: a loss, the last stage cleared (or any clear of a single-stage
    /// game), or a clear with stages to go.
    static ResultType CurrentResultType();
    /// Whether every bit of `value` is set in `flags` (an empty value is in every set).
    static bool Contains(std::int32_t flags, std::int32_t value) { return (flags & value) == value; }
};

}  // namespace st
