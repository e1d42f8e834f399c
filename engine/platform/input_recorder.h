#pragma once

#include <filesystem>
#include <string>

#include "engine/core/math.h"

namespace eng {

class Input;
struct Screen;

/// Writes the input of a run as an input script (docs/SCRIPTS.md) for --record: a press becomes
/// `tap X Y` in reference coordinates, a key `key NAME`, going to the background and back
/// `background` and `foreground`, and the frames between them `wait N`.
///
/// Each script command that takes a frame takes exactly one, so a frame with more than one input
/// (a press and a key together, two keys) puts the extra ones into the frames after it; the waits
/// that follow are shortened by as much, so later input keeps its frame.
class InputRecorder {
public:
    /// Every this many frames the file is written again with what has been recorded so far, so a
    /// run that is killed leaves a script that replays up to the last such point.
    static constexpr long kCheckpointFrames = 3600;

    /// `header` goes at the top as comment lines (say how the run was started).
    InputRecorder(std::filesystem::path file, std::string header);

    /// Writes the header alone, so a file that cannot be written is known before the run; false
    /// with `error` set.
    bool begin(std::string& error);
    /// Call once per frame, right before the frame runs, after every input source has acted.
    void recordFrame(const Input& input, const Screen& screen);
    /// Call when the game is told it goes to the background (true) or comes back (false).
    void recordPause(bool paused);
    /// Writes the whole script: the recorded commands, a last wait to the run's end, and quit.
    bool finish(std::string& error);
    /// Whether a checkpoint failed (logged once); the run goes on.
    bool checkpointFailed() const { return checkpointFailed_; }

    /// The script so far; with `ending`, closed by the final wait and quit.
    std::string text(bool ending) const;
    long framesRecorded() const { return frames_; }

    /// The point of the 640 x 1136 reference screen that `screen` maps to `point` (the inverse of
    /// Screen::fromReference), clamped to the reference screen; chosen so mapping it back gives
    /// `point` again wherever a float allows.
    static Vec2 toReference(Vec2 point, const Screen& screen);
    /// A plain decimal (digits and at most one '.') that the script parser reads back as `value`
    /// (a float >= 0).
    static std::string formatNumber(float value);

private:
    /// Lets the frames recorded and not yet covered by commands pass.
    void catchUp();
    void add(const std::string& line) { body_ += line + "\n"; }

    std::filesystem::path file_;
    std::string header_;
    std::string body_;
    long frames_ = 0;  // frames recorded
    long cursor_ = 0;  // frames the written commands take when replayed
    bool checkpointFailed_ = false;
};

}  // namespace eng
