/*
 * Turns a command line into one authoring task on the content files. authorMain reads the leading
 * options, finds the subcommand's row in a table and calls its function with the remaining
 * arguments, the content roots and the output streams; what that function returns is the exit
 * code. The help is printed from the same table. The deploy task also lives here: it passes each
 * file's text through deployText on one shared engine and replaces the files that changed.
 */
#include "tools/author/commands.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/assets/registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/platform/engine_setup.h"
#include "game/app/game_types.h"
#include "tools/author/deploy.h"
#include "tools/author/preview.h"

namespace st::author {
namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged. An empty file counts as read and gives "".
bool readText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

/// Writes beside the file and renames over it, so a failure never leaves half a file.
std::string replaceFile(const fs::path& file, const std::string& text) {
    // The temporary file sits in the same folder because a rename cannot cross file systems. For
    // "Scenes/Title.json" the pattern is "Scenes/.Title.json.author-XXXXXX", and mkstemp fills in
    // the X's in place.
    std::string tmpl = (file.parent_path() / ("." + file.filename().string() + ".author-XXXXXX")).string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return file.string() + ": cannot write a temporary file beside it";
    bool ok = true;
    for (std::size_t at = 0; ok && at < text.size();) {
        // write may take fewer bytes than it is offered, so the loop goes on from where it
        // stopped; a result of 0 or less counts as failure.
        ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        ok = n > 0;
        if (ok) at += static_cast<std::size_t>(n);
    }
    // The data is synced before the rename, so the name does not come to stand for content still
    // unwritten. Both calls stand left of && so that they run, and the descriptor is closed, even
    // after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    // mkstemp creates a file only its owner can use, so the old file's mode is copied over.
    if (ok) fs::permissions(tmpl, fs::status(file, ec).permissions(), ec);
    if (ok) fs::rename(tmpl, file, ec);
    if (!ok || ec) {
        fs::remove(tmpl, ec);
        return file.string() + ": cannot replace the file";
    }
    return "";
}

void printHelp(std::ostream& out) {
    out << "usage: stacktumble-author [--content DIR]... SUBCOMMAND [ARGS]\n"
           "Authoring tasks on the content files. --content adds a folder prefabs and pictures are read\n"
           "from (default: the build's content, then the source content).\n\n";
    for (const auto& s : subcommands()) out << "  " << s.usage << "\n      " << s.summary << "\n";
    out << "\nExit codes: 0 done, 1 a check found differences, 2 bad input.\n";
}

}  // namespace

std::unique_ptr<eng::Engine> makeAuthoringEngine(const std::vector<fs::path>& roots) {
    auto engine = std::make_unique<eng::Engine>();
    eng::registerEngineContent(*engine);
    registerGameTypes(eng::ComponentRegistry::of(*engine));
    eng::Resources::of(*engine).setRoots(roots);
    return engine;
}

int runDeploy(CommandContext& context) {
    bool check = false;
    std::vector<std::string> files;
    // All arguments are read before any file is opened, so an unknown option leaves every file as
    // it was, and --check may also follow the file names.
    for (const auto& a : context.args) {
        if (a == "--check")
            check = true;
        else if (!a.empty() && a[0] == '-') {
            context.err << "stacktumble-author deploy: unknown option " << a << "\n";
            return 2;
        } else
            files.push_back(a);
    }
    if (files.empty()) {
        context.err << "usage: stacktumble-author deploy [--check] FILE...\n";
        return 2;
    }
    auto engine = makeAuthoringEngine(context.contentRoots);
    int code = 0;
    // A bad file does not stop the others, and code 2 outranks 1. With --check, a differing file,
    // an unreadable one and another differing one take the code from 1 to 2, where it stays.
    for (const auto& file : files) {
        std::string text;
        if (!readText(file, text)) {
            context.err << file << ": cannot read the file\n";
            code = 2;
            continue;
        }
        DeployOutcome outcome = deployText(*engine, text, file);
        if (!outcome.error.empty()) {
            context.err << outcome.error << "\n";
            code = 2;
            continue;
        }
        if (!outcome.changed) continue;
        if (check) {
            context.out << file << ": positions differ from the deployers' layout\n";
            if (code == 0) code = 1;
            continue;
        }
        if (std::string err = replaceFile(file, outcome.text); !err.empty()) {
            context.err << err << "\n";
            code = 2;
            continue;
        }
        context.out << "deployed " << file << "\n";
    }
    return code;
}

const std::vector<Subcommand>& subcommands() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Subcommand> table = {
        {"deploy", "deploy [--check] FILE...",
         "Runs the CircleDeployer and GridDeployer of scene and prefab files and stores the children's "
         "positions; --check only lists the files that would change (exit 1).",
         runDeploy},
        {"preview", "preview SCENE OUT.png [--screen WxH] [--device-model NAME] [--lang CODE]",
         "Renders a scene headless as it is laid out on that screen, with the advertising regions of its "
         "AdRegionViewer shown, into a PNG.",
         runPreview},
    };
    return table;
}

int authorMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<fs::path> roots;
    std::size_t i = 0;
    // Stops at the first argument that is not a leading option and leaves i on the subcommand's
    // name.
    for (; i < args.size(); ++i) {
        if (args[i] == "--content" && i + 1 < args.size())
            roots.emplace_back(args[++i]);
        else if (args[i] == "--help" || args[i] == "-h") {
            printHelp(out);
            return 0;
        } else
            break;
    }
    if (i == args.size()) {
        printHelp(err);
        return 2;
    }
    // The defaults apply only when no --content was given; one given folder replaces both.
    if (roots.empty()) roots = {ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR};
    for (const auto& s : subcommands()) {
        if (args[i] != s.name) continue;
        // For "--content a deploy x", i is 2 and the subcommand gets just "x".
        CommandContext context{
            {args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()}, roots, out, err};
        // Help is looked for in every argument before the subcommand runs, so "deploy FILE --help"
        // changes nothing.
        for (const auto& a : context.args)
            if (a == "--help" || a == "-h") {
                out << "usage: stacktumble-author " << s.usage << "\n  " << s.summary << "\n";
                return 0;
            }
        return s.run(context);
    }
    err << "stacktumble-author: unknown subcommand '" << args[i] << "' (see --help)\n";
    return 2;
}

}  // namespace st::author
