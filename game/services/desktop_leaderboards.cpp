/*
 * Keeps a ranked score list and a latest score per board in `boards_`, and mirrors the whole map
 * to a JSON file. `load` takes in only a document that passes `check`, then sorts and trims it, so
 * the queries can rely on each list being best first and within the size limit. `report` keeps
 * that order on insertion and hands every board in memory to the file. `load` therefore has to run
 * before the first `report`, or stored boards would be absent from what is saved.
 */
#include "game/services/desktop_leaderboards.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/log.h"

namespace st {
namespace {

using Json = nlohmann::json;

// Accepts only the spelling `std::to_string` gives, so "7" passes while "07", "-0", "7x" and
// numbers beyond `int` do not. Two different keys can thus never name the same board.
std::optional<int> boardNumber(const std::string& key) {
    int n = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (ec != std::errc() || end != key.data() + key.size() || std::to_string(n) != key) return std::nullopt;
    return n;
}

bool isEntry(const Json& e) {
    // The `contains` tests must come first: `operator[]` on a const Json has no defined result for
    // an absent key.
    if (!e.is_object() || !e.contains("score") || !e.contains("time")) return false;
    const Json& score = e["score"];
    if (!score.is_number_integer()) return false;
    // Read as signed, 18446744073709551615 would pass as -1.
    if (score.is_number_unsigned())
        return score.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max()) &&
               e["time"].is_string();
    auto v = score.get<std::int64_t>();
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max() &&
           e["time"].is_string();
}

// Why `doc` is not a leaderboards document, or "".
std::string check(const Json& doc) {
    // One bad entry rejects the whole document, not just its board. An empty "best" list passes,
    // but "latest" is required, since a board exists only once a score was reported.
    if (!doc.is_object() || !doc.contains("boards") || !doc["boards"].is_object())
        return "no \"boards\" object";
    for (const auto& [key, board] : doc["boards"].items()) {
        if (!boardNumber(key)) return "board \"" + key + "\" is not a number";
        if (!board.is_object() || !board.contains("latest") || !isEntry(board["latest"]))
            return "board " + key + " has no valid latest score";
        if (!board.contains("best") || !board["best"].is_array())
            return "board " + key + " has no \"best\" list";
        for (const Json& e : board["best"])
            if (!isEntry(e)) return "board " + key + " has an invalid score";
    }
    return "";
}

// Does no checking of its own; it relies on `isEntry` having accepted `e`.
DesktopLeaderboards::Entry entryOf(const Json& e) {
    return {e["score"].get<std::int32_t>(), e["time"].get<std::string>()};
}

Json jsonOf(const DesktopLeaderboards::Entry& e) { return {{"score", e.score}, {"time", e.time}}; }

}  // namespace

void DesktopLeaderboards::load() {
    boards_.clear();
    Json doc = file_.load(check);
    if (doc.is_null()) return;
    // JSON object keys are ordered as text, "10" before "2", so the boards are re-sorted by number
    // before the limit is applied. The pointers refer into `doc`, which must stay alive and
    // unchanged until the loop below ends.
    std::map<int, const Json*> byNumber;
    for (const auto& [key, board] : doc["boards"].items()) byNumber.emplace(*boardNumber(key), &board);
    for (const auto& [number, stored] : byNumber) {
        // A hand-edited file with more boards keeps the lowest numbers, where the game's are.
        if (boards_.size() == kMaxBoards) break;
        const Json& board = *stored;
        Board& b = boards_[number];
        b.latest = entryOf(board["latest"]);
        for (const Json& e : board["best"]) b.best.push_back(entryOf(e));
        // Hand-edited files keep their promise too: best first, no more than are kept.
        std::stable_sort(b.best.begin(), b.best.end(),
                         [](const Entry& x, const Entry& y) { return x.score > y.score; });
        if (b.best.size() > kKeptPerBoard) b.best.resize(kKeptPerBoard);
    }
}

bool DesktopLeaderboards::report(int board, std::int32_t score, std::string utcTime) {
    // Only a new board is refused; those already kept go on taking scores at the limit. The test
    // must precede `boards_[board]`, which would create the board.
    if (boards_.size() >= kMaxBoards && !boards_.contains(board)) {
        eng::Log::warning("desktop plug-in: " + std::to_string(kMaxBoards) +
                          " boards are kept already; the score " + std::to_string(score) + " on board " +
                          std::to_string(board) + " is not kept");
        return false;
    }
    Board& b = boards_[board];
    // Set even when the score is too low for the list, so the latest score need not appear in
    // `best`.
    b.latest = {score, std::move(utcTime)};
    // After every equal score, so earlier ones stay ahead and are kept first.
    auto at = std::upper_bound(b.best.begin(), b.best.end(), score,
                               [](std::int32_t s, const Entry& e) { return s > e.score; });
    // With 50, 40, 40, 30 kept, a new 40 goes in at index 3, before the 30. On a full list, a
    // score no higher than the last lands at index 1000 and is left out; a higher one pushes the
    // last out.
    if (static_cast<std::size_t>(at - b.best.begin()) < kKeptPerBoard) {
        b.best.insert(at, b.latest);
        if (b.best.size() > kKeptPerBoard) b.best.pop_back();
    }

    if (file_.file().empty()) return false;  // in memory only: nothing to write
    Json boards = Json::object();
    for (const auto& [n, kept] : boards_) {
        Json best = Json::array();
        for (const Entry& e : kept.best) best.push_back(jsonOf(e));
        boards[std::to_string(n)] = {{"latest", jsonOf(kept.latest)}, {"best", std::move(best)}};
    }
    return file_.save({{"boards", std::move(boards)}});
}

// Counts strictly higher scores and adds one: with 50, 40, 40 kept and 40 as the latest, the rank
// is 2. A latest score below a full list gets 1001, however many lower scores were dropped before
// it.
std::optional<int> DesktopLeaderboards::rankOfLatest(int board) const {
    auto it = boards_.find(board);
    if (it == boards_.end()) return std::nullopt;
    std::int32_t latest = it->second.latest.score;
    const auto& best = it->second.best;
    auto better = std::count_if(best.begin(), best.end(), [&](const Entry& e) { return e.score > latest; });
    return static_cast<int>(better) + 1;
}

std::optional<DesktopLeaderboards::Entry> DesktopLeaderboards::latest(int board) const {
    auto it = boards_.find(board);
    if (it == boards_.end()) return std::nullopt;
    return it->second.latest;
}

std::vector<DesktopLeaderboards::Entry> DesktopLeaderboards::top(int board, std::size_t count) const {
    auto it = boards_.find(board);
    if (it == boards_.end()) return {};
    const auto& best = it->second.best;
    // Clamping `count` keeps the end iterator inside the list when more scores are asked for than
    // are kept.
    return {best.begin(), best.begin() + static_cast<std::ptrdiff_t>(std::min(count, best.size()))};
}

std::vector<int> DesktopLeaderboards::boards() const {
    std::vector<int> out;
    for (const auto& [n, b] : boards_) out.push_back(n);
    return out;
}

}  // namespace st
