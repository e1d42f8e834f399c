// st_levels: the level checker and mission solver (docs/LEVELS.md, docs/TOWER.md).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levels/contact_sheet.h"
#include "tools/levels/level_report.h"
#include "tools/levels/solver.h"
#include "tools/levels/template_checks.h"
#include "tools/levels/tower_sim.h"

namespace {

using namespace st::levels;
namespace fs = std::filesystem;

// Returns 2, which main() hands back as the exit code, so a wrong call can be told from the 1 that
// a command returns for faults it found.
int usage() {
    std::cerr << "usage: st_levels [--content DIR]... [--out DIR] COMMAND [INDEX...]\n"
                 "  check           static, standing and tutorial checks (exit 1 on a fault)\n"
                 "  solve [--budget N]   search solutions (N runs each) and write them to OUT/Solutions\n"
                 "  verify          replay the kept solution scripts\n"
                 "  report [--runs N] [--doc FILE]   write docs/LEVELS.md\n"
                 "  sheet FILE      render every template into one picture\n"
                 "INDEX: template numbers (default: all that apply); OUT: the source content folder.\n";
    return 2;
}

// Reads the bytes as they are, without newline conversion. A file that cannot be opened gives an
// empty string rather than an error, so callers look for the file first.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first root that has the script wins, so the order of the --content options decides between
// two copies. An empty path means that no root has one.
fs::path solutionPath(const std::vector<fs::path>& roots, int index) {
    for (const auto& r : roots)
        if (fs::exists(r / solutionFile(index))) return r / solutionFile(index);
    return {};
}

// Counts the lines that begin with the tap command, in the form Solution::script() writes it; the
// header and the waits do not count. A change to that command's name there must be made here too.
int countTaps(const std::string& script) {
    int n = 0;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tap-object ", 0) == 0) n++;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> roots;
    fs::path out = ST_SOURCE_CONTENT_DIR;
    std::vector<std::string> args;
    int runs = 30;
    int budget = 800;
    fs::path doc;
    // Options may stand before or after the command: whatever is not an option with a value behind
    // it is collected in order in args, where the first word is the command.
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc)
            roots.emplace_back(argv[++i]);
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--budget" && i + 1 < argc)
            budget = std::atoi(argv[++i]);
        else if (a == "--doc" && i + 1 < argc)
            doc = argv[++i];
        else
            args.push_back(a);
    }
    // The defaults apply only when no --content was given; a single --content replaces both
    // folders instead of adding to them.
    if (roots.empty()) roots = {ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR};
    if (args.empty()) return usage();
    const std::string command = args[0];
    std::string sheetFile;
    std::vector<int> indices;
    // For "sheet" the word after the command is the picture file, so template numbers start one
    // place later: "sheet a.png 3" gives the file a.png and index 3.
    for (std::size_t i = 1; i < args.size(); i++) {
        if (command == "sheet" && i == 1) {
            sheetFile = args[i];
            continue;
        }
        indices.push_back(std::atoi(args[i].c_str()));
    }
    if (indices.empty())
        for (int i = 0; i < kTemplateCount; i++) indices.push_back(i);

    if (command == "check") {
        int faults = 0;
        // Findings go to stdout and the closing summary to stderr, so the list can be piped on its
        // own. The running total decides the exit code.
        auto report = [&](const Findings& f) {
            for (const auto& line : f) std::cout << line << "\n";
            faults += static_cast<int>(f.size());
        };
        std::string error;
        // Loaded once for the whole run. When the table cannot be read the checks still go on with
        // an empty list, so blocks are then reported as having no shape as well.
        auto shapes = shapeCodes(roots, error);
        if (!error.empty()) report({error});
        report(checkCatalog(roots));
        for (int i : indices) {
            Findings found;
            TemplateInfo info;
            // The further checks need a chunk that can be built. When it cannot, the reason is
            // already in `found` and is still reported below.
            if (readTemplate(roots, templatePath(i), info, found)) {
                auto a = checkStatic(info, shapes);
                auto b = checkStands(roots, info.path);
                auto c = checkStacked(roots, i);
                found.insert(found.end(), a.begin(), a.end());
                found.insert(found.end(), b.begin(), b.end());
                found.insert(found.end(), c.begin(), c.end());
                if (i == kTutorial) {
                    auto d = checkTutorialOrder(roots);
                    found.insert(found.end(), d.begin(), d.end());
                }
            }
            report(found);
        }
        std::cerr << (faults ? std::to_string(faults) + " faults\n" : "every template passes\n");
        return faults ? 1 : 0;
    }
    if (command == "solve") {
        int missing = 0;
        for (int i : indices) {
            SolveResult r = solve(roots, i, budget);
            std::cerr << templatePath(i) << ": "
                      << (r.found ? std::to_string(r.solution.taps.size()) + " taps" : "no solution")
                      << " after " << r.evaluations << " runs\n";
            // One unsolved template does not stop the others: their scripts are still written, and
            // the exit code tells that something is missing.
            if (!r.found) {
                missing++;
                continue;
            }
            fs::path file = out / solutionFile(i);
            // Opening a file for writing does not create its folder, so the Solutions folder has
            // to exist before the stream is made.
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << r.solution.script(i);
        }
        return missing ? 1 : 0;
    }
    if (command == "verify") {
        int bad = 0;
        for (int i : indices) {
            fs::path file = solutionPath(roots, i);
            if (file.empty()) {
                std::cout << templatePath(i) << ": no solution script (" << solutionFile(i) << ")\n";
                bad++;
                continue;
            }
            // A mission ends by the play's own clear check, any other template by the character
            // reaching the chunk below; a script with the other ending does not count.
            RunStatus want = isMission(i) ? RunStatus::Cleared : RunStatus::Passed;
            for (const RunVariant& v : solutionVariants(i)) {
                std::string error;
                RunStatus s = replayScript(roots, i, readText(file), v, &error);
                if (s == want) continue;
                std::cout << file.string() << ": the script ends " << statusName(s) << ", not "
                          << statusName(want) << " (start " << v.extraStartFrames << " frames later"
                          << (v.sceneObjectsFirst ? ", character and plate made first" : "")
                          << (v.throughGame ? ", through the whole game" : "") << ")"
                          << (error.empty() ? "" : ": " + error) << "\n";
                bad++;
                // One failing variant is enough, so a template adds at most one to `bad` however
                // many set-ups it fails in.
                break;
            }
        }
        return bad ? 1 : 0;
    }
    if (command == "report") {
        std::vector<TemplateStats> stats;
        for (int i : indices) {
            TemplateInfo info;
            Findings f;
            // An unreadable template is left out of the report without a message, because its
            // findings in `f` are dropped; the check command prints them.
            if (!readTemplate(roots, templatePath(i), info, f)) continue;
            TemplateStats t;
            t.index = i;
            t.floors = info.floors;
            t.blocks = static_cast<int>(info.blocks.size());
            t.coins = info.coins();
            fs::path file = solutionPath(roots, i);
            // Without a kept script solutionTaps stays at -1, which the report can tell from a
            // script with 0 taps.
            if (!file.empty()) t.solutionTaps = countTaps(readText(file));
            t.failShare = randomFailShare(roots, i, runs);
            std::cerr << templatePath(i) << ": random fail " << t.failShare << "\n";
            stats.push_back(t);
        }
        std::string text = levelsReport(stats, runs);
        // The default document lies beside the content folder: for a content folder x/content it
        // is x/docs/LEVELS.md.
        if (doc.empty()) doc = fs::path(ST_SOURCE_CONTENT_DIR).parent_path() / "docs" / "LEVELS.md";
        std::ofstream(doc, std::ios::binary) << text;
        return 0;
    }
    if (command == "sheet") {
        if (sheetFile.empty()) return usage();
        std::string error;
        if (!renderContactSheet(roots, sheetFile, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        return 0;
    }
    return usage();
}
