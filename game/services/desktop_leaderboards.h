#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/services/desktop_state_file.h"

namespace st {

/// The desktop's local leaderboards, kept in one JSON file: per ranking number the best scores
/// (higher is better) and the latest score reported, each with its UTC time.
///
///     {"boards": {"1": {"latest": {"score": 40, "time": "2026-12-23T12:00:00Z"},
///                       "best": [{"score": 50, "time": "..."}, {"score": 40, "time": "..."}]}}}
///
/// "best" is sorted best first, equal scores in the order reported.
class DesktopLeaderboards {
public:
    struct Entry {
        std::int32_t score = 0;
        std::string time;  // "YYYY-MM-DDTHH:MM:SSZ"
        bool operator==(const Entry&) const = default;
    };

    static constexpr std::size_t kKeptPerBoard = 1000;
    /// Boards kept at most; a score on a further board is not kept. With the scores a board
    /// keeps, the file stays within about 25 MB whatever is reported (a full board is about
    /// 90 KB), well inside what the plug-in reads back.
    static constexpr std::size_t kMaxBoards = 256;

    /// An empty path keeps the boards in memory only.
    explicit DesktopLeaderboards(std::filesystem::path file) : file_(std::move(file), "leaderboards") {}

    /// Reads the file (see DesktopStateFile for a missing or damaged one).
    void load();
    /// Keeps `score` on `board` and saves; false when it could not be saved (it is kept in memory),
    /// or, with a warning, when `board` would be one more than kMaxBoards (it is not kept).
    bool report(int board, std::int32_t score, std::string utcTime);
    /// The rank of the board's latest score among the kept ones (1 = best, equal scores share a
    /// rank); empty while the board has no score.
    std::optional<int> rankOfLatest(int board) const;
    /// The latest score reported on the board; empty while it has none.
    std::optional<Entry> latest(int board) const;
    /// The board's `count` best scores, best first.
    std::vector<Entry> top(int board, std::size_t count) const;
    /// Every board with a score, by number.
    std::vector<int> boards() const;

private:
    struct Board {
        std::vector<Entry> best;
        Entry latest;
    };

    std::map<int, Board> boards_;
    DesktopStateFile file_;
};

}  // namespace st
