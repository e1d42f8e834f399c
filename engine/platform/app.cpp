#include "engine/platform/app.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/engine_setup.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/options.h"
#include "engine/platform/screen_size.h"
#include "engine/platform/script.h"
#include "engine/platform/script_runner.h"
#include "engine/platform/system.h"
#include "engine/platform/window.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/pref_transfer.h"
#include "engine/render/render_module.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/ui_module.h"

namespace eng {
namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
// Above the store's own 256 MiB bound, which its dumps may exceed a little.
constexpr std::uint64_t kMaxPrefsFileBytes = 1u << 30;

int usageError(const std::string& message) {
    std::fprintf(stderr, "stacktumble: %s\n", message.c_str());
    return 2;
}

constexpr int kSavesFailedExit = 3;

// A headless run that lost saves says so and fails with a code of its own, so a script or a test
// never takes it for a good run. Returns the exit code it asks for (0 when every save worked).
int reportFailedSaves(const PrefStore& store) {
    const long failed = store.failedSaves();
    if (failed == 0) return 0;
    std::string reasons;
    for (SaveFailure f : {SaveFailure::DiskFull, SaveFailure::ReadOnly, SaveFailure::Other})
        if (long n = store.failedSaves(f); n > 0)
            reasons += (reasons.empty() ? "" : ", ") + std::to_string(n) + " " + saveFailureName(f);
    const std::string outcome =
        store.lastSave().saved ? "the last save worked" : "the data folder lacks this run's latest progress";
    std::fprintf(stderr, "stacktumble: %ld of %ld saves failed (%s); the last failure: %s; %s\n", failed,
                 store.saveCount(), reasons.c_str(), store.lastFailure().error.c_str(), outcome.c_str());
    return kSavesFailedExit;
}

std::vector<std::filesystem::path> contentRoots(const Options& options) {
    std::vector<std::filesystem::path> roots;
    for (const auto& d : options.contentDirs) roots.emplace_back(d);
    if (roots.empty()) {
        // Baked artwork and sound first, then the authored files of the source tree.
        roots.emplace_back(ST_BUILD_CONTENT_DIR);
        roots.emplace_back(ST_SOURCE_CONTENT_DIR);
    }
    return roots;
}

// Prints the data folder's preferences as JSON. Takes no lock and changes nothing, so it may read a
// folder a game is using.
int dumpPrefsOf(const std::string& dataDir, const GameHooks& hooks) {
    PrefStore store(std::filesystem::path(dataDir) / "prefs.dat");
    bool loaded = store.loadReadOnly();
    nlohmann::json dump = dumpPrefs(store);
    addDecodedValues(dump, store, hooks.decodePref);
    std::cout << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return loaded ? 0 : 1;
}

// Replaces the data folder's preferences with a dump. The whole file is checked before the store is
// touched; the store it replaces is kept as prefs.dat.before-load.
int loadPrefsInto(const std::string& file, const std::string& dataDir, const GameHooks& hooks) {
    std::string text, error;
    switch (readWholeFile(file, text, error, kMaxPrefsFileBytes)) {
        case FileRead::Ok: break;
        case FileRead::Missing: return usageError("--load-prefs: cannot read '" + file + "': it is missing");
        case FileRead::Failed: return usageError("--load-prefs: cannot read '" + file + "': " + error);
    }
    if (text.size() > kMaxPrefsFileBytes)
        return usageError("--load-prefs: '" + file + "' is larger than " +
                          std::to_string(kMaxPrefsFileBytes) + " bytes");
    nlohmann::json dump;
    if (!parsePrefDump(text, dump, error))
        return usageError(file + ": " + (error.empty() ? "not valid JSON" : error) +
                          "; the preferences were left as they were");
    PrefStore restored{std::filesystem::path()};
    if (!restorePrefs(dump, restored, hooks.encodePref, error))
        return usageError(file + ": " + error + "; the preferences were left as they were");

    if (std::string err = prepareDataFolder(dataDir); !err.empty()) {
        std::fprintf(stderr, "stacktumble: %s; nothing was restored\n", err.c_str());
        return 1;
    }
    // It writes the store, so a game on the folder would save its own over it.
    DataFolderLock lock = DataFolderLock::take(dataDir);
    if (lock.state() == DataFolderLock::State::InUse) {
        std::fprintf(stderr, "stacktumble: %s\nNothing was restored.\n",
                     DataFolderLock::inUseMessage(dataDir).c_str());
        return 1;
    }
    if (lock.state() == DataFolderLock::State::Unavailable) Log::warning(lock.reason());
    std::filesystem::path prefsFile = std::filesystem::path(dataDir) / "prefs.dat";
    PrefStore store(prefsFile);
    store.load();  // a damaged file is moved aside; one that cannot be read makes the flush refuse
    // The copy is written like the store itself, so a kill or a full disk never leaves a cut-short
    // backup in place of a whole one.
    std::string old;
    FileRead read = readWholeFile(prefsFile, old, error, kMaxPrefsFileBytes);
    if (read == FileRead::Ok && old.size() > kMaxPrefsFileBytes) {
        read = FileRead::Failed;
        error = "it is larger than " + std::to_string(kMaxPrefsFileBytes) + " bytes";
    }
    if (read != FileRead::Missing) {
        std::filesystem::path kept = prefsFile;
        kept += ".before-load";
        if (read == FileRead::Failed || !writeFileAtomically(kept, old, error)) {
            std::fprintf(stderr, "stacktumble: cannot keep a copy of %s (%s); nothing was restored\n",
                         prefsFile.c_str(), error.c_str());
            return 1;
        }
    }
    copyPrefs(restored, store);
    if (!store.flush()) return 1;  // logged with its cause
    std::cout << "stacktumble: restored " << store.keys().size() << " preferences into " << prefsFile.string()
              << "\n";
    return 0;
}

// The comment lines that open a recording: how the run was started, so a replay can match it.
std::string recordingHeader(const std::vector<std::string>& args) {
    std::string started = "stacktumble";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--record") {
            ++i;
            continue;
        }
        if (args[i].starts_with("--record=")) continue;
        started += " " + args[i];
    }
    std::replace_if(
        started.begin(), started.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return "# Input recorded by stacktumble --record. Replay with the same --seed, --scene, --screen and\n"
           "# content: stacktumble --headless --script THIS_FILE\n"
           "# Started as: " +
           started + "\n";
}

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The start-up's timing lines (ST_TIMING): each step's milliseconds and the total since the run
// began.
class StartTimer {
public:
    void step(const std::string& what) {
        if (!Log::timingWanted()) return;
        Log::timing(what + " " + std::to_string(millisSince(last_)) + " ms (at " +
                    std::to_string(millisSince(began_)) + " ms)");
        last_ = Clock::now();
    }

private:
    Clock::time_point began_ = Clock::now(), last_ = began_;
};

// What the content reads of the first scene cost, by the first part of their paths ("Atlas",
// "Prefab", ...).
void logContentReads(const Resources& resources) {
    std::map<std::string, Resources::Reads> byFolder;
    for (const auto& [path, read] : resources.reads()) {
        Resources::Reads& sum = byFolder[path.substr(0, path.find('/'))];
        sum.count += read.count;
        sum.seconds += read.seconds;
    }
    std::string line = "content read:";
    for (const auto& [folder, read] : byFolder)
        line += " " + folder + " " + std::to_string(read.count) + " files " +
                std::to_string(read.seconds * 1000) + " ms;";
    Log::timing(line);
}

// Frame times around scene loads (ST_TIMING): the frame that loads a scene and the few after it,
// and any frame slower than a 60 Hz frame.
class FrameTimer {
public:
    explicit FrameTimer(Engine& engine) {
        if (Log::timingWanted())
            engine.sceneLoaded().subscribe([this](Scene& scene, LoadMode) {
                loaded_ = scene.name();
                after_ = 0;
            });
    }
    void begin() { began_ = Clock::now(); }
    void end(long frame) {
        if (!Log::timingWanted()) return;
        const double ms = millisSince(began_);
        const bool near = after_ >= 0 && after_ <= kFramesAfter;
        if (near || ms > kFrameMs)
            Log::timing("frame " + std::to_string(frame) + " " + std::to_string(ms) + " ms" +
                        (after_ == 0 ? " loaded " + loaded_
                         : near      ? " after " + loaded_
                                     : ""));
        if (after_ >= 0 && ++after_ > kFramesAfter) after_ = -1;
    }

private:
    static constexpr int kFramesAfter = 3;
    static constexpr double kFrameMs = 1000.0 / 60;
    Clock::time_point began_;
    std::string loaded_;
    int after_ = -1;
};

// Everything a run keeps until it ends.
struct Run {
    bool frame();  // one frame; false once the run is over
    void finish();

    DataFolderLock folderLock;  // first, so that it is let go after everything else
    Options options;
    GameHooks hooks;
    StartTimer started;
    std::unique_ptr<InputRecorder> recorder;
    Window window;  // before the engine: its renderer draws into the window until the engine goes
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<FrameInputSource> autoplay;
    std::unique_ptr<FrameTimer> frameTimer;
    bool windowed = false;
    long ran = 0;     // every frame, with or without --frames
    long frames = 0;  // counted against --frames
    int exitCode = 0;
};

}  // namespace

int runApp(int argc, char** argv, const GameHooks& hooks) {
    StartTimer started;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ParseResult parsed = parseOptions(args);
    if (!parsed.ok()) return usageError(parsed.error);
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "stacktumble " << ST_VERSION << "\n";
        return 0;
    }
    if (options.dumpPrefs)
        return dumpPrefsOf(options.dataDir.empty() ? defaultDataDir() : options.dataDir, hooks);
    if (!options.loadPrefs.empty())
        return loadPrefsInto(options.loadPrefs, options.dataDir.empty() ? defaultDataDir() : options.dataDir,
                             hooks);

    for (const auto& d : options.contentDirs)
        if (std::string why = folderProblem(d, false); !why.empty())
            return usageError("--content: '" + d + "' is not a folder" +
                              (why == kNotAFolder ? "" : " that can be read: " + why));

    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        ScriptParseResult s = loadScript(options.script);
        if (!s.ok()) return usageError(s.errorLine > 0 ? options.script + ": " + s.error : s.error);
        if (std::string err = checkScriptOutputs(s.commands); !err.empty())
            return usageError(options.script + ": " + err);
        script = std::move(s.commands);
    }

    if (options.autoplay && !hooks.makeAutoplay)
        return usageError("--autoplay: this build has no automatic player");
    // Appended to without following a link, so a link is refused like a pipe or a device.
    if (!options.saveJournal.empty())
        if (std::string why = whyNotAppendable(options.saveJournal); !why.empty())
            return usageError("--save-journal: cannot write '" + options.saveJournal + "': " + why);

    if (!options.listReads.empty())
        if (std::string why = whyNotReplaceable(options.listReads); !why.empty())
            return usageError("--list-reads: cannot write '" + options.listReads + "': " + why);

    std::unique_ptr<InputRecorder> recorder;
    if (!options.record.empty()) {
        recorder = std::make_unique<InputRecorder>(options.record, recordingHeader(args));
        // Written once now, so a file that cannot be written stops the run before it starts.
        if (std::string err; !recorder->begin(err))
            return usageError("--record: cannot write '" + options.record + "': " + err);
    }

    std::string dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    if (std::string err = prepareDataFolder(dataDir); !err.empty()) {
        std::fprintf(stderr, "stacktumble: %s\n", err.c_str());
        return 1;
    }
    // Held for the whole run. A second game leaves the folder as it found it: no log, no saves, no
    // clean-up of what the first one is writing.
    DataFolderLock folderLock = DataFolderLock::take(dataDir);
    if (folderLock.state() == DataFolderLock::State::InUse) {
        const std::string message = DataFolderLock::inUseMessage(dataDir);
        std::fprintf(stderr, "stacktumble: %s\n", message.c_str());
        if (!options.headless) Window::showMessage(message);
        return 1;
    }
    if (!options.headless) openRunLog(dataDir);
    if (folderLock.state() == DataFolderLock::State::Unavailable)
        Log::warning(folderLock.reason() + "; a second game on this data folder would not be stopped");

    // Shared with the frames: in a browser the page's frames go on using the run after this returns.
    auto run = std::make_shared<Run>();
    Run& r = *run;
    r.folderLock = std::move(folderLock);
    r.options = options;
    r.hooks = hooks;
    r.started = started;
    r.recorder = std::move(recorder);
    r.windowed = !options.headless;
    Window& window = r.window;
    if (r.windowed) {
        ScreenSize size = options.screen.value_or(ScreenSize{Window::kDefaultWidth, Window::kDefaultHeight});
        std::string err;
        if (!window.open(size.width, size.height, err)) {
            Log::error(err);
            return 1;
        }
        r.started.step("window opened");
    }

    r.engine = std::make_unique<Engine>();
    Engine& engine = *r.engine;
    registerEngineContent(engine);
    engine.addModule(std::make_shared<PhysicsWorld>(engine));
    if (options.seed) engine.random().setSeed(*options.seed);
    PrefStore::of(engine).useFile(std::filesystem::path(dataDir) / "prefs.dat");
    PrefStore::of(engine).load();  // a failure is logged; the game starts with empty preferences
    // Left by a run killed while it saved; with the lock held, no other game is writing one.
    if (r.folderLock.held()) PrefStore::of(engine).removeUnfinishedSaves();
    if (!options.saveJournal.empty()) PrefStore::of(engine).setJournal(options.saveJournal);
    PlatformInfo& platform = engine.platform();
    platform.headless = options.headless;
    platform.dataDir = dataDir;
    platform.systemLanguage = !options.lang.empty() ? options.lang : deviceLanguage();
    platform.deviceModel = options.deviceModel.empty() ? deviceModelName() : options.deviceModel;
    platform.adsMode = options.ads;
    if (options.screen) setScreenSize(engine, {options.screen->width, options.screen->height});
    Resources::of(engine).setRoots(contentRoots(options));
    r.started.step("engine and preferences");

    engine.addModule(std::make_shared<UiModule>());
    std::string renderError;
    auto renderer = r.windowed ? RenderModule::forWindow(engine, window.sdl(), renderError)
                               : RenderModule::headless(engine, renderError);
    if (!renderer) {
        Log::error(renderError);
        return 1;
    }
    if (r.windowed) window.updateScreen(engine);
    engine.addModule(renderer);
    r.started.step("renderer");
    // Always there, hidden unless asked for, so F3 can bring it up in any run.
    DebugOverlay::addTo(engine, *renderer)->setShown(options.overlay);
    engine.addModule(AudioModule::forRun(options.headless));
    r.started.step("audio device");
    if (r.windowed) window.attach(engine);
    if (hooks.registerTypes) hooks.registerTypes(ComponentRegistry::of(engine));

    if (std::string err = loadBuildList(engine); !err.empty()) {
        Log::error(err);
        return 1;
    }
    r.started.step("build list");
    std::string first = options.scene.empty() ? engine.buildScenes().front() : options.scene;
    if (engine.buildIndexOf(first) < 0) {
        std::string known;
        for (const auto& s : engine.buildScenes()) known += (known.empty() ? "" : ", ") + s;
        return usageError("--scene: no scene '" + first + "' in the build (" + known + ")");
    }
    if (hooks.beforeFirstScene) hooks.beforeFirstScene(engine);
    if (std::string err = engine.loadSceneNow(first); !err.empty()) return 1;  // logged with its cause
    r.started.step("first scene loaded");

    const float scriptFrameSeconds =
        r.windowed ? 1.0f / std::max(1, engine.time().targetFrameRate()) : kHeadlessFrameSeconds;
    r.runner = std::make_unique<ScriptRunner>(engine, std::move(script), scriptFrameSeconds);
    if (options.autoplay) r.autoplay = r.hooks.makeAutoplay(engine, r.options);
    if (r.recorder)
        engine.appPaused().subscribe([kept = &r](bool paused) {
            if (kept->recorder) kept->recorder->recordPause(paused);
        });
    r.frameTimer = std::make_unique<FrameTimer>(engine);
    engine.setLoadGate(contentArrived);
    attachWebPage(engine, r.hooks, window.sdl(), [kept = &r] { kept->window.pumpEvents(*kept->engine); });
    return runFrames([run] { return run->frame(); },
                     [run] {
                         run->finish();
                         return run->exitCode;
                     });
}

bool Run::frame() {
    Engine& engine = *this->engine;
    if (windowed && !window.pumpEvents(engine)) return false;  // the player closed the window
    ScriptRunner::Status status = runner->beforeFrame();
    if (status == ScriptRunner::Status::Failed) {
        Log::error(options.script + ": " + runner->error());
        exitCode = 1;
        return false;
    }
    // A window stays open after its script; the player, quit or --frames ends it.
    if (status == ScriptRunner::Status::Quit ||
        (status == ScriptRunner::Status::Finished && !options.frames && !windowed))
        return false;
    if (autoplay) autoplay->beforeFrame(engine);
    // What reaches the engine after every source has acted is what a replay must give it.
    if (recorder) recorder->recordFrame(engine.input(), engine.screen());
    frameTimer->begin();
    engine.frame(windowed ? window.frameSeconds(engine.time().targetFrameRate()) : kHeadlessFrameSeconds);
    frameTimer->end(ran);
    afterWebFrame();
    if (ran++ == 0 && Log::timingWanted()) {
        logContentReads(Resources::of(engine));
        started.step("first frame");
        // The monotonic clock's reading: a launcher that read it before starting the process
        // measures the whole start-up, the loading of the libraries included.
        Log::timing("first frame done at monotonic " +
                    std::to_string(std::chrono::duration<double>(Clock::now().time_since_epoch()).count()) +
                    " s");
    }
    if (options.frames && ++frames >= *options.frames) return false;
    if (windowed) window.pace(engine.time().targetFrameRate());
    return true;
}

void Run::finish() {
    if (recorder) {
        if (std::string err; !recorder->finish(err)) {
            Log::error("--record: cannot write '" + options.record + "': " + err);
            exitCode = 1;
        }
        recorder.reset();  // pauses after the end are not part of the run
    }
    engine->broadcastAppQuit();
    if (PrefStore::of(*engine).hasUnsavedChanges()) PrefStore::of(*engine).flush();
    if (!options.listReads.empty()) {
        std::string list, err;
        for (const auto& file : contentFilesRead()) list += std::filesystem::absolute(file).string() + "\n";
        if (!writeFileAtomically(options.listReads, list, err)) {
            Log::error("--list-reads: cannot write '" + options.listReads + "': " + err);
            exitCode = 1;
        }
    }
    afterWebFrame();
    engine->shutdown();
    if (!windowed)
        if (int code = reportFailedSaves(PrefStore::of(*engine)); code != 0 && exitCode == 0) exitCode = code;
    Log::closeFile();
}

}  // namespace eng
