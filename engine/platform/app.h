#pragma once

#include <functional>
#include <memory>

#include "engine/platform/options.h"
#include "engine/prefs/pref_transfer.h"

namespace eng {

class ComponentRegistry;
class Engine;

/// Something that gives input like a player, frame by frame (the automatic player).
class FrameInputSource {
public:
    virtual ~FrameInputSource() = default;
    /// Runs before every frame, after the window's events and the script have acted; it acts
    /// only through `engine.input()`.
    virtual void beforeFrame(Engine& engine) = 0;
};

/// What the game adds to the engine's runner.
struct GameHooks {
    /// Registers the game's component and settings types.
    std::function<void(ComponentRegistry&)> registerTypes;
    /// Runs once, after the content is found and before the first scene loads.
    std::function<void(Engine&)> beforeFirstScene;
    /// The game's stored encodings (flags, dates, tables): --dump-prefs adds what each value means,
    /// --load-prefs stores values given only as "decoded".
    PrefDecoder decodePref;
    PrefEncoder encodePref;
    /// Makes the automatic player of --autoplay, once the first scene is loaded.
    std::function<std::unique_ptr<FrameInputSource>(Engine&, const Options&)> makeAutoplay;
};

/// The stacktumble executable: parses the command line, sets up the engine and its back ends,
/// loads the first scene and runs frames until the player, the script or --frames ends the run.
/// Returns the process exit code (0 success, 1 a failure while running, 2 bad usage or input, 3 a
/// headless run in which a save of the preferences failed).
int runApp(int argc, char** argv, const GameHooks& hooks);

}  // namespace eng
