#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/desktop_leaderboards.h"
#include "game/services/desktop_overlay.h"
#include "game/services/desktop_state_file.h"
#include "game/services/native_bridge.h"

namespace st {

/// The plug-in on a desktop: the same calls as the Android class, answered on this machine (see
/// docs/NATIVE.md). Ads end as `--ads` says, in unscaled time, showing a DesktopOverlay while they
/// run; leaderboards and the review prompt's state are kept in the data folder; shares and the
/// more-apps and store pages open in the browser (a share without one puts its text on the
/// clipboard, and a notice says which happened); analytics events go to "analytics.jsonl". Nothing
/// leaves the machine except the pages the player's browser opens.
///
/// One overlay at a time: a request while one is up waits in line (in the order asked) and opens
/// when it closes; a request for what is already up or waiting is logged and dropped.
class DesktopPlugin : public NativeBridge {
public:
    enum class AdMode { Watch, Fail, None };
    /// Unix seconds now.
    using Clock = std::function<std::int64_t()>;

    static constexpr float kVideoSeconds = 2.0f;
    static constexpr float kFailedVideoSeconds = 0.5f;
    static constexpr float kInterstitialSeconds = 1.5f;
    /// "showOptionalAd" shows an interstitial on every this many plays.
    static constexpr int kPlaysPerInterstitial = 3;
    /// Rank answers for one board go out at most this often.
    static constexpr double kRankAnswerSeconds = 1.0;
    /// The review prompt's quota, like a phone's review service: not before this many finished plays
    /// (each "reportScore" is one; the first of them is the tutorial play), at most once in this
    /// long, and never again once rated or declined this many times.
    static constexpr int kReviewMinimumPlays = 5;
    static constexpr std::int64_t kReviewIntervalSeconds = 7 * 24 * 60 * 60;
    static constexpr int kReviewDeclinesAllowed = 2;
    /// The leaderboard shows this many best scores per board (and the player's own below them).
    static constexpr std::size_t kShownScores = 3;
    /// How long the notice after a share stays.
    static constexpr float kNoticeSeconds = 4.0f;
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    /// The analytics file's size before it is started anew; the older part is kept as
    /// "analytics.jsonl.1", so the two hold at most about twice this (eng::AppendFile).
    static constexpr std::uint64_t kAnalyticsCapBytes = 1u << 20;
    static constexpr const char* kSharesFolder = "Shares";
    static constexpr const char* kLeaderboardsFile = "leaderboards.json";
    static constexpr const char* kReviewFile = "review_prompt.json";

    /// The mode named by `--ads` ("" is watch); empty for an unknown name.
    static std::optional<AdMode> adModeOf(std::string_view name);
    /// The web share page for `text`.
    static std::string shareAddress(std::string_view text);
    /// What the leaderboard calls ranking number `board`.
    static std::string boardName(int board);

    explicit DesktopPlugin(AdMode ads = AdMode::Watch);

    /// Replaces the system clock (tests).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    bool createPlugin(const std::string& className) override;
    bool hasPlugin() const override { return !className_.empty(); }
    void call(const std::string& method, const std::vector<NativeArg>& args) override;
    bool callStatic(const std::string& method) override;
    void update(float unscaledSeconds) override;

    bool videoPlaying() const { return videoPlaying_; }

private:
    enum class Dialog { Video, Interstitial, WallAd, Leaderboard, Review };

    struct Timer {
        float remaining;
        NativeCallback callback;
    };
    struct RankRequests {
        double nextAnswerAt = 0;
        bool pending = false;
    };

    void after(float seconds, const char* method, std::string argument = {});
    void post(const char* method, std::string argument = {});
    void request(Dialog dialog);
    void open(Dialog dialog);
    /// Ends what is shown (its callbacks go out) and opens the next in line.
    void finish();
    void showVideo();
    void showInterstitial();
    void openPage(const std::string& address, const char* what);
    void share(const std::string& text, const std::string& imagePath);
    /// The notice once the browser answered: open, or the text on the clipboard instead.
    void tellShare(bool opened, const std::string& text, const std::string& keptPicture,
                   const std::string& address);
    /// Keeps a shared picture and its text in the data folder's Shares, where the player can find
    /// them; the kept picture's name there, or "" when none was kept. Not in a browser, whose data
    /// folder the player cannot open (desktop_plugin_desktop.cpp, desktop_plugin_web.cpp).
    std::string keepShare(const std::string& text, const std::string& imagePath);
    void report(const std::string& event);
    /// Writes one event's line: appended to the data folder's analytics file on the desktop (one
    /// warning, the first time a line cannot be written: a link or a named pipe in the file's
    /// place, a full disk), to the console in a browser.
    void writeAnalytics(const std::string& event, const std::string& line);
    /// A file in the data folder; empty, with a warning, without one (the state then lives in
    /// memory only).
    static std::filesystem::path dataFile(const char* name);

    DesktopLeaderboards& leaderboards();
    void reportScore(int board, std::int32_t score);
    void askRank(int board);
    void answerRank(int board);
    std::vector<DesktopOverlay::TableSection> leaderboardSections();

    void loadReviewState();
    void askForReview();
    void saveReviewState();

    AdMode ads_;
    Clock clock_;
    std::string className_;
    std::vector<Timer> timers_;
    bool videoPlaying_ = false;

    DesktopOverlay overlay_;
    std::optional<Dialog> showing_;
    float showingLeft_ = 0;  // seconds until a timed dialog ends
    float noticeLeft_ = 0;   // seconds until the notice goes
    std::deque<Dialog> waiting_;

    std::unique_ptr<DesktopLeaderboards> leaderboards_;
    double elapsed_ = 0;  // unscaled seconds, for the rank answers
    std::map<int, RankRequests> rankRequests_;
    std::set<int> unrankedLogged_;

    // The desktop warns once of an analytics file it cannot write; the browser writes none.
    [[maybe_unused]] bool analyticsWarned_ = false;

    std::unique_ptr<DesktopStateFile> reviewFile_;
    std::optional<std::int64_t> reviewShownAt_;
    bool reviewRated_ = false;
    int reviewDeclines_ = 0;
    int reviewPlays_ = 0;  // finished plays seen, up to kReviewMinimumPlays

    // Watched by answers that come after the plug-in is gone (a browser still starting at the end).
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace st
