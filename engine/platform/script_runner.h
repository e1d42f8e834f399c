#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/script.h"

namespace eng {

class Engine;

/// Plays an input script against an engine, one frame at a time: before each frame it carries
/// out the commands that are due (taps and keys land in that frame; waits let frames pass).
class ScriptRunner {
public:
    enum class Status { Running, Quit, Finished, Failed };

    ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands, float frameSeconds);

    /// Call before every frame; Running means: run the frame.
    Status beforeFrame();
    /// "line N: ..." after Failed.
    const std::string& error() const { return error_; }

private:
    Status fail(const ScriptCommand& c, const std::string& message);
    /// Running, after asking the renderer for this frame's picture if a screenshot follows it.
    Status running();

    Engine& engine_;
    std::vector<ScriptCommand> commands_;
    float frameSeconds_;
    std::size_t next_ = 0;
    long waitFrames_ = 0;
    // Frames a wait-for has waited so far.
    long waitedFor_ = 0;
    bool releasePending_ = false;
    // Where the pending release goes: where its press went down. In a window the desktop's pointer
    // may move meanwhile (it enters the window when it opens), and a release there would miss.
    Vec2 releaseAt_;
    std::string error_;
};

}  // namespace eng
