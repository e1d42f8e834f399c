#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ScreenSize {
    int width = 640;
    int height = 1136;
};

/// What the command line of the stacktumble executable asked for. Empty strings and unset optionals
/// mean "use the default".
struct Options {
    bool headless = false;
    /// --frames N: stop after N frames (N >= 1).
    std::optional<long> frames;
    /// --seed N: seed of the run's random source.
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    /// --content DIR, in the order given; each adds a resource root.
    std::vector<std::string> contentDirs;
    /// Empty means the build's first scene.
    std::string scene;
    /// Language code as given ("ja", "zh-Hans", ...); empty means the system language.
    std::string lang;
    std::optional<ScreenSize> screen;
    /// --device-model NAME: the model name the game sees; empty means this machine's.
    std::string deviceModel;
    /// Input script file (see docs/SCRIPTS.md).
    std::string script;
    /// --record FILE: write the run's input as an input script to FILE.
    std::string record;
    /// --autoplay: the automatic player plays (GameHooks::makeAutoplay).
    bool autoplay = false;
    /// --overlay: the frame-rate overlay shows from the first frame (F3 toggles it).
    bool overlay = false;
    /// --ads: how the desktop stand-in for the ad network ends ads: "watch", "fail" or "none".
    std::string ads;
    bool dumpPrefs = false;
    /// --save-journal FILE: record every save of the preferences in FILE (PrefStore::setJournal).
    std::string saveJournal;
    /// --list-reads FILE: the content files the run read, written when it ends (a browser's first
    /// download is what the title reads).
    std::string listReads;
    /// --load-prefs FILE: restore the preferences from FILE (the --dump-prefs form) and exit.
    std::string loadPrefs;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    /// One sentence naming the offending flag and value; empty on success.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses the arguments after argv[0]. Values may follow as the next argument or after '='.
/// --help, -h or --version anywhere makes the result ok (with help/version set), whatever else is
/// wrong, so a user can always get the usage text; callers check help before version.
ParseResult parseOptions(const std::vector<std::string>& args);

/// The --help text: a usage line, then one line per flag.
std::string usageText();

}  // namespace eng
