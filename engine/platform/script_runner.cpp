#include "engine/platform/script_runner.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/platform/snapshot.h"
#include "engine/render/render_module.h"

namespace eng {

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands, float frameSeconds)
    : engine_(engine), commands_(std::move(commands)), frameSeconds_(frameSeconds) {}

ScriptRunner::Status ScriptRunner::fail(const ScriptCommand& c, const std::string& message) {
    error_ = "line " + std::to_string(c.line) + ": " + message;
    return Status::Failed;
}

// Expects next_ to point already at the command that follows the coming frame. While a wait has
// frames left, the coming frame is not the last one before that command, so no picture is asked
// for.
ScriptRunner::Status ScriptRunner::running() {
    if (waitFrames_ > 0) return Status::Running;
    // A screenshot right after this frame must show this frame as drawn, not the scene after its
    // destruction and loads: a headless renderer draws only frames asked for.
    using K = ScriptCommand::Kind;
    for (std::size_t i = next_; i < commands_.size(); i++) {
        const ScriptCommand& c = commands_[i];
        if (c.kind == K::Screenshot) {
            if (auto* renderer = engine_.module<RenderModule>()) renderer->requestPicture();
            break;
        }
        // A wait-for may end before any frame, so what follows it is looked at too.
        bool instant = c.kind == K::WaitFor || c.kind == K::Snapshot || c.kind == K::Background ||
                       c.kind == K::Foreground || (c.kind == K::Wait && c.frames <= 0) ||
                       (c.kind == K::WaitSeconds && std::ceil(c.seconds / frameSeconds_ - 1e-6) <= 0);
        // Other commands let a frame pass or end the script, so a screenshot after them cannot
        // show the coming frame. For "tap, snapshot, screenshot" the picture is asked for when the
        // tap returns.
        if (!instant) break;
    }
    return Status::Running;
}

ScriptRunner::Status ScriptRunner::beforeFrame() {
    Input& input = engine_.input();
    if (releasePending_) {
        input.release(releaseAt_);
        releasePending_ = false;
    }
    if (waitFrames_ > 0) {
        waitFrames_--;
        return running();
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& c = commands_[next_++];
        using K = ScriptCommand::Kind;
        switch (c.kind) {
            case K::Wait:
            case K::WaitSeconds: {
                long frames = c.frames;
                if (c.kind == K::WaitSeconds) {
                    // Saturated: casting a count beyond a long is undefined (it came out negative, and
                    // the wait was skipped).
                    double wanted = std::ceil(c.seconds / frameSeconds_ - 1e-6);
                    frames = wanted >= static_cast<double>(std::numeric_limits<long>::max())
                                 ? std::numeric_limits<long>::max()
                                 : static_cast<long>(wanted);
                }
                if (frames <= 0) break;
                waitFrames_ = frames - 1;  // this frame is the first of them
                return running();
            }
            case K::Tap:
                releaseAt_ = engine_.screen().fromReference({c.x, c.y});
                input.press(releaseAt_);
                releasePending_ = true;
                return running();
            case K::TapObject: {
                SceneObject* o = engine_.find(c.text);
                if (!o) return fail(c, "tap-object: no object '" + c.text + "' in the loaded scenes");
                auto point = engine_.screenPointOf(*o);
                if (!point) return fail(c, "tap-object: '" + c.text + "' is not shown by any camera");
                releaseAt_ = *point;
                input.press(releaseAt_);
                releasePending_ = true;
                return running();
            }
            case K::WaitFor: {
                SceneObject* o = engine_.find(c.text);
                if (o && o->activeInHierarchy()) {
                    waitedFor_ = 0;
                    break;
                }
                if (waitedFor_++ >= kWaitForMostFrames)
                    return fail(c, "wait-for: '" + c.text + "' was not shown within " +
                                       std::to_string(kWaitForMostFrames) + " frames");
                next_--;  // looked at again before the next frame
                return running();
            }
            case K::Key: input.pressKey(c.text); return running();
            case K::Background: engine_.broadcastAppPause(true); break;
            case K::Foreground: engine_.broadcastAppPause(false); break;
            case K::Snapshot: {
                // Whole or not at all, and never into a pipe, a device or through a link.
                std::string err;
                if (!writeFileAtomically(c.text, takeSnapshot(engine_).dump(2) + "\n", err))
                    return fail(c, "snapshot: cannot write '" + c.text + "': " + err);
                break;
            }
            case K::Screenshot: {
                std::string err;
                if (!engine_.screenshot(c.text, err)) return fail(c, "screenshot: " + err);
                break;
            }
            case K::Quit: return Status::Quit;
        }
    }
    return Status::Finished;
}

}  // namespace eng
