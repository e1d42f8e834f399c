/*
 * Renders one scene to a PNG by running the game itself without a window. The arguments are sorted
 * into flags for the game and two file names, and a short script makes the run wait, take the
 * picture and quit. Script and preferences lie in a scratch folder that lasts as long as the call.
 */
#include "tools/author/preview.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"
#include "engine/platform/app.h"
#include "game/app/game_hooks.h"

namespace st::author {
namespace fs = std::filesystem;

namespace {

// A folder of its own for the run's preferences and script, removed afterwards.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::string tmpl = (fs::temp_directory_path() / "stacktumble-preview-XXXXXX").string();
        // mkdtemp fills in the X's in place; on failure path stays empty, which the caller tests.
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~ScratchFolder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

}  // namespace

int runPreview(CommandContext& context) {
    std::vector<std::string> positional;
    std::vector<std::string> passed;  // flags handed to the game as they are
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--screen" || a == "--device-model" || a == "--lang") {
            if (i + 1 == args.size()) {
                context.err << "stacktumble-author preview: " << a << " needs a value\n";
                return 2;
            }
            passed.push_back(a);
            // The value is taken as it is, even if it starts with a dash; judging it is left to
            // the game.
            passed.push_back(args[++i]);
        } else if (!a.empty() && a[0] == '-') {
            context.err << "stacktumble-author preview: unknown option " << a << "\n";
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        context.err << "usage: stacktumble-author preview SCENE OUT.png [--screen WxH] [--device-model NAME] "
                       "[--lang CODE]\n";
        return 2;
    }
    const std::string& scene = positional[0];
    // Made absolute so that the script and the final message name the same file whatever folder
    // the run works in.
    const fs::path out = fs::absolute(positional[1]);

    ScratchFolder scratch;
    if (scratch.path.empty()) {
        context.err << "stacktumble-author preview: cannot make a temporary folder\n";
        return 2;
    }
    const fs::path script = scratch.path / "preview.txt";
    {
        // The script's screenshot path is the rest of its line, so any file name goes through.
        std::ofstream s(script);
        s << "wait 2\nscreenshot " << out.string() << "\nquit\n";
        // Flushed and checked here so that a failed write is reported before the game starts.
        if (!s.flush()) {
            context.err << "stacktumble-author preview: cannot write " << script << "\n";
            return 2;
        }
    }
    std::vector<std::string> argv{
        "stacktumble-author", "--headless", "--scene",    scene,
        "--script",           script,       "--data-dir", (scratch.path / "data").string()};
    for (const auto& root : context.contentRoots) {
        argv.push_back("--content");
        argv.push_back(root.string());
    }
    argv.insert(argv.end(), passed.begin(), passed.end());

    // The game's own start-up, with the scene opened to be looked at: design-time aids show.
    eng::GameHooks hooks = gameHooks();
    // The game's own hook is copied before it is replaced, and the new one calls that copy after
    // setting the flag, so the game's hook already sees it.
    auto before = hooks.beforeFirstScene;
    hooks.beforeFirstScene = [before](eng::Engine& engine) {
        engine.platform().authoring = true;
        if (before) before(engine);
    };
    hooks.makeAutoplay = nullptr;
    std::vector<char*> cargs;
    // These pointers lead into the strings of argv, which must not change from here on. The
    // closing null is not part of the count passed on.
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    int code = eng::runApp(static_cast<int>(argv.size()), cargs.data(), hooks);
    // Every failure of the run becomes 2, because 1 means that a check found differences.
    if (code != 0) return 2;
    context.out << "wrote " << out.string() << "\n";
    return 0;
}

}  // namespace st::author
