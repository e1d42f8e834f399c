// libFuzzer target for the desktop plug-in's state files, read back as the plug-in reads them: the
// input is both the leaderboards file and the review prompt's file of a data folder. A file that is
// refused must be moved aside whole; one that is taken must keep its promises (best first, no more
// than are kept) and read back, after the plug-in saves it again, without being refused.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/platform/engine_setup.h"
#include "fuzz/fuzz_support.h"
#include "game/data/data_types.h"
#include "game/services/desktop_leaderboards.h"
#include "game/services/desktop_plugin.h"

namespace {

struct Setup {
    fuzz::ScratchDir scratch;
    fuzz::ScratchDir data;  // the plug-in's data folder, emptied for every input
    eng::Engine engine;

    Setup() {
        fuzz::quietLog();
        eng::registerEngineContent(engine);
        st::registerDataTypes(eng::ComponentRegistry::of(engine));
        eng::Resources::of(engine).setRoots({ST_SOURCE_CONTENT_DIR});
        engine.platform().dataDir = data.path().string();
        engine.platform().openUrl = [](const std::string&) { return true; };
    }
};

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of `folder` that start with `name`, other than `name` itself.
std::vector<std::filesystem::path> asideFiles(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string file = entry.path().filename().string();
        if (file != name && file.starts_with(name)) out.push_back(entry.path());
    }
    return out;
}

// Refused: moved aside with every byte. Taken: left where it was.
void checkKeptOrAside(const std::filesystem::path& folder, const std::string& name, std::string_view input,
                      bool taken) {
    std::vector<std::filesystem::path> aside = asideFiles(folder, name);
    if (taken) {
        fuzz::check(aside.empty(), "a file that is taken stays");
        return;
    }
    fuzz::check(aside.size() == 1 && !std::filesystem::exists(folder / name),
                "a refused file is moved aside");
    fuzz::check(readAll(aside[0]) == input, "a refused file is kept whole");
}

void checkBoards(const st::DesktopLeaderboards& boards) {
    fuzz::check(boards.boards().size() <= st::DesktopLeaderboards::kMaxBoards,
                "no more boards than are kept");
    for (int board : boards.boards()) {
        std::vector<st::DesktopLeaderboards::Entry> best =
            boards.top(board, st::DesktopLeaderboards::kKeptPerBoard + 1);
        fuzz::check(best.size() <= st::DesktopLeaderboards::kKeptPerBoard, "no more scores than are kept");
        fuzz::check(std::is_sorted(best.begin(), best.end(),
                                   [](const auto& x, const auto& y) { return x.score > y.score; }),
                    "best first");
        std::optional<int> rank = boards.rankOfLatest(board);
        fuzz::check(rank && *rank >= 1 && *rank <= static_cast<int>(best.size()) + 1,
                    "a rank among the kept");
    }
}

void leaderboards(const fuzz::ScratchDir& folder, std::string_view input) {
    folder.empty();
    const std::string name = st::DesktopPlugin::kLeaderboardsFile;
    folder.write(name, input);
    st::DesktopLeaderboards boards(folder / name);
    boards.load();
    bool taken = std::filesystem::exists(folder / name);
    checkKeptOrAside(folder.path(), name, input, taken);
    checkBoards(boards);

    std::vector<int> before = boards.boards();
    int board = before.empty() ? 1 : before.back();
    fuzz::check(boards.report(board, 7, "2026-12-25T00:00:00Z"), "the boards save");
    st::DesktopLeaderboards again(folder / name);
    again.load();
    fuzz::check(asideFiles(folder.path(), name).size() == (taken ? 0u : 1u),
                "what the plug-in saves it reads");
    fuzz::check(again.boards() == boards.boards(), "the same boards read back");
    for (int b : boards.boards())
        fuzz::check(again.top(b, st::DesktopLeaderboards::kKeptPerBoard) ==
                            boards.top(b, st::DesktopLeaderboards::kKeptPerBoard) &&
                        again.latest(b) == boards.latest(b),
                    "the same scores read back");
}

void reviewPrompt(Setup& setup, std::string_view input) {
    setup.data.empty();
    const std::string name = st::DesktopPlugin::kReviewFile;
    setup.data.write(name, input);
    {
        auto plugin = std::make_unique<st::DesktopPlugin>(st::DesktopPlugin::AdMode::None);
        plugin->setClock([] { return std::int64_t{1700000000}; });
        plugin->call("showReviewPopup", {});
    }
    // Whatever the plug-in left behind, a new one reads without refusing it.
    std::size_t asideBefore = asideFiles(setup.data.path(), name).size();
    fuzz::check(asideBefore <= 1, "at most one copy is moved aside");
    if (asideBefore == 1) fuzz::check(readAll(asideFiles(setup.data.path(), name)[0]) == input, "kept whole");
    {
        auto plugin = std::make_unique<st::DesktopPlugin>(st::DesktopPlugin::AdMode::None);
        plugin->setClock([] { return std::int64_t{1700000000}; });
        plugin->call("showReviewPopup", {});
    }
    fuzz::check(asideFiles(setup.data.path(), name).size() == asideBefore, "what the plug-in saves it reads");
    // The prompt's objects go at the end of a frame.
    setup.engine.frame(1.0f / 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    leaderboards(setup.scratch, input);
    reviewPrompt(setup, input);
    return 0;
}
