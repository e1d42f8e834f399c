/*
 * Answers the game's native plug-in calls on a desktop with overlays, log lines, browser pages and
 * files in the data folder. A call is first checked against the method table. Anything that needs
 * a dialog then goes through request, which opens it or queues it, and finish, which ends it,
 * posts its callbacks and opens the next. Time moves only in update, which counts down delayed
 * callbacks, the timed dialogs, the share notice and the rank answers. Answers go back to the game
 * through the callback queue, while leaderboards and the review prompt's state are loaded from
 * disk at their first use.
 */
#include "game/services/desktop_plugin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/settings/project_setting.h"
#include "game/data/settings/system_language.h"
#include "game/layout/words.h"
#include "game/services/percent_encoding.h"
#include "game/services/plugin_methods.h"

namespace st {

namespace {

// The text is the last part of the address, so it can be appended directly once percent-encoded.
constexpr const char* kShareBase = "https://twitter.com/intent/tweet?text=";

// Empty when no engine is current; dataFile turns that into a warning and an empty path.
std::string dataDir() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->platform().dataDir : std::string();
}

// A text of our dialogs in the device language.
std::string say(const std::string& english, const std::string& argument = "") {
    eng::Engine* engine = eng::Engine::current();
    return words::dialog(english, pictureLanguageOf(engine ? engine->platform().systemLanguage : ""),
                         argument);
}

// The default for clock_; code that needs the time reads clock_, so that setClock can replace it.
std::int64_t systemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives 0 as "1970-01-01T00:00:00Z": 20 characters and the terminator, which fit the buffer.
// gmtime_r fills our own struct instead of a buffer shared by the whole process.
std::string utcText(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

const char* dialogName(int dialog) {
    // Indexed by the value of DesktopPlugin::Dialog, so the order here must follow that enum and a
    // new dialog needs its name at the same place. The parameter is an int because the enum is
    // private to the class.
    static const char* const names[] = {"rewarded video", "interstitial", "wall ad", "leaderboard",
                                        "review prompt"};
    return names[dialog];
}

// Mirrors the Android side, where a call that matches no Java method fails.
bool matchesTable(const std::string& method, const std::vector<NativeArg>& args, bool isStatic) {
    const PluginMethod* entry = findPluginMethod(method);
    // In Java's signature notation Z is a boolean result and V is none: static calls here answer
    // yes or no, the others return nothing.
    std::string signature = eng::javaSignature(args, isStatic ? "Z" : "V");
    if (!entry || entry->isStatic != isStatic || entry->signature != signature) {
        eng::Log::error("desktop plug-in: no method " + method + " " + signature);
        return false;
    }
    return true;
}

// Returns what is wrong with a loaded review file, or "" when it can be used. Every field may be
// absent, but one that is present must have the right type and range, because loadReviewState
// reads the fields without further checks.
std::string reviewCheck(const nlohmann::json& doc) {
    if (!doc.is_object()) return "not an object";
    // is_number_integer accepts signed and unsigned values alike. The range check below tells them
    // apart, because an unsigned value above INT64_MAX would turn negative when read as signed.
    if (doc.contains("lastShown") && !doc["lastShown"].is_number_integer())
        return "\"lastShown\" is not a number";
    // Unix seconds from 0 on, within 64 bits: what the plug-in writes.
    if (doc.contains("lastShown") && (doc["lastShown"].is_number_unsigned()
                                          ? doc["lastShown"].get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                                          : doc["lastShown"].get<std::int64_t>() < 0))
        return "\"lastShown\" is not a time from 1970 on";
    if (doc.contains("rated") && !doc["rated"].is_boolean()) return "\"rated\" is not true or false";
    // Both counts are kept in an int, hence the upper bound. A huge unsigned value fails the lower
    // bound instead: 18446744073709551615 reads as -1.
    for (const char* count : {"declined", "plays"})
        if (doc.contains(count) && !(doc[count].is_number_integer() && doc[count].get<std::int64_t>() >= 0 &&
                                     doc[count].get<std::int64_t>() <= INT32_MAX))
            return std::string("\"") + count + "\" is not a count";
    return "";
}

}  // namespace

std::optional<DesktopPlugin::AdMode> DesktopPlugin::adModeOf(std::string_view name) {
    if (name.empty() || name == "watch") return AdMode::Watch;
    if (name == "fail") return AdMode::Fail;
    if (name == "none") return AdMode::None;
    return std::nullopt;
}

std::string DesktopPlugin::shareAddress(std::string_view text) { return kShareBase + percentEncode(text); }

// Numbers 1 to 3 are the boards that the getUserRanking calls ask for in call(). Any other number
// still gets a title, since leaderboardSections lists every board that has been stored.
std::string DesktopPlugin::boardName(int board) {
    switch (board) {
        case 1: return "Endless";
        case 2: return "30 seconds";
        case 3: return "60 seconds";
        default: return "Board " + std::to_string(board);
    }
}

DesktopPlugin::DesktopPlugin(AdMode ads) : ads_(ads), clock_(systemClock) {}

std::filesystem::path DesktopPlugin::dataFile(const char* name) {
    std::string dir = dataDir();
    if (dir.empty()) {
        eng::Log::warning(std::string("desktop plug-in: no data folder; ") + name + " is not kept");
        return {};
    }
    return std::filesystem::path(dir) / name;
}

bool DesktopPlugin::createPlugin(const std::string& className) {
    className_ = className;
    // A delay of 0 still waits for the next update, so the callback is not posted while the caller
    // is inside createPlugin. Without ads nothing is announced.
    if (ads_ != AdMode::None) after(0, NativeCallbackName::PreparedMovieAd);
    return true;
}

// Posts the callback from update once the time has run out; post below queues it at once.
void DesktopPlugin::after(float seconds, const char* method, std::string argument) {
    timers_.push_back({seconds, {NativeTarget::NativeManager, method, std::move(argument)}});
}

void DesktopPlugin::post(const char* method, std::string argument) {
    callbacks().post({NativeTarget::NativeManager, method, std::move(argument)});
}

void DesktopPlugin::update(float unscaledSeconds) {
    // Timers still running move to this list and the expired ones are posted in the order they
    // were added. timers_ is replaced as a whole afterwards, so nothing may add a timer inside the
    // loop: it would disturb the iteration and then be lost.
    std::vector<Timer> running;
    for (Timer& t : timers_) {
        t.remaining -= unscaledSeconds;
        if (t.remaining > 0) {
            running.push_back(std::move(t));
            continue;
        }
        // This is the end of a video requested without ads, which has no dialog and so does not
        // pass through finish. The flag is cleared before the callback is queued, so that whoever
        // receives it can ask for another video.
        if (t.callback.method == NativeCallbackName::FinishedPlayingMovieAd) videoPlaying_ = false;
        callbacks().post(std::move(t.callback));
    }
    timers_ = std::move(running);

    // The notice has its own countdown and can outlast or overlap a dialog. At 0 or below the
    // block is skipped, so closeNotice is called once per notice.
    if (noticeLeft_ > 0) {
        noticeLeft_ -= unscaledSeconds;
        if (noticeLeft_ <= 0) overlay_.closeNotice();
    }

    elapsed_ += unscaledSeconds;
    // A board's first request finds nextAnswerAt at 0 and is answered in the next update. After an
    // answer at 10.0 s, requests at 10.2 and 10.7 share one answer in the first update at or after
    // 11.0. answerRank only looks up a key that exists, so the map does not change during the
    // loop.
    for (auto& [board, r] : rankRequests_)
        if (r.pending && elapsed_ >= r.nextAnswerAt) answerRank(board);

    // Video and interstitial end by time; the other dialogs stay until a button closes them or
    // their overlay disappears.
    if (!showing_) return;
    if (*showing_ == Dialog::Video || *showing_ == Dialog::Interstitial) {
        showingLeft_ -= unscaledSeconds;
        if (showingLeft_ <= 0) {
            // This may open the next dialog in line, whose countdown then starts with the
            // following update.
            finish();
        } else if (*showing_ == Dialog::Video && ads_ == AdMode::Watch) {
            // Rounded up, so 1.3 s left reads as 2 and the text does not reach 0 while the video
            // is still up.
            overlay_.setBody(
                say("The video ends in {0} s", std::to_string(static_cast<int>(std::ceil(showingLeft_)))));
        }
    } else if (!overlay_.isShowing()) {
        // Nothing else ends it once its buttons are gone.
        eng::Log::warning(std::string("desktop plug-in: the ") + dialogName(static_cast<int>(*showing_)) +
                          " went away without being closed");
        finish();
    }
}

void DesktopPlugin::call(const std::string& method, const std::vector<NativeArg>& args) {
    // The branches below index args without checking its size; they rely on the signature having
    // matched the table here.
    if (!matchesTable(method, args, false)) return;
    if (method == "_ShowMovieAd") {
        showVideo();
    } else if (method == "showOptionalAd") {
        int plays = args[0].asInt();
        // Plays 3, 6 and 9 show one. Play 0 has to be excluded by itself, since 0 % 3 is 0 too.
        if (plays > 0 && plays % kPlaysPerInterstitial == 0) showInterstitial();
    } else if (method == "showOptionalAdRank") {
        showInterstitial();
    } else if (method == "showWallAd") {
        if (ads_ == AdMode::Watch)
            request(Dialog::WallAd);
        else
            eng::Log::info("desktop plug-in: no wall ad without ads (--ads)");
    } else if (method == "showLeaderBoard") {
        request(Dialog::Leaderboard);  // the argument is always 0: every board
    } else if (method == "reportScore") {
        reportScore(args[0].asInt(), args[1].asInt());
    } else if (method == "getUserRanking") {
        askRank(1);
    } else if (method == "getUserRanking30s") {
        askRank(2);
    } else if (method == "getUserRanking60s") {
        askRank(3);
    } else if (method == "showReviewPopup") {
        askForReview();
    } else if (method == "showCommonWebJPN") {
        openPage(ProjectSetting::Entity().moreAppsPageURLJapanese, "the Japanese more-apps page");
    } else if (method == "showCommonWebUSA") {
        openPage(ProjectSetting::Entity().moreAppsPageURL, "the more-apps page");
    } else if (method == "launchTwitterWithMessage") {
        // With an empty picture path keepShare stores nothing, not even the text.
        share(args[0].asText(), {});
    } else if (method == "launchTwitterWithImage") {
        share(args[0].asText(), args[1].asText());
    } else if (method == "reportToFlurry") {
        report(args[0].asText());
    } else if (method == "updateAd" || method == "_ShowGameRect") {
        // Banners and the rectangle have no desktop picture; the call itself is all there is.
    } else {
        // Reached by a method that is in the table but has no branch above; an unknown one has
        // already been stopped by matchesTable.
        eng::Log::info("desktop plug-in: " + method + " has no desktop answer");
    }
}

bool DesktopPlugin::callStatic(const std::string& method) {
    if (!matchesTable(method, {}, true)) return false;
    // Fail mode also answers yes, so the game goes on to ask for a video and gets to see one fail.
    // A video waiting in line counts as playing.
    if (method == "_IsCanShowVideo") return ads_ != AdMode::None && !videoPlaying_;
    return true;  // sharing needs no permission here
}

void DesktopPlugin::request(Dialog dialog) {
    const char* name = dialogName(static_cast<int>(dialog));
    // An empty showing_ equals no dialog. Since a dialog that is up or waiting is refused, each
    // kind is in the queue at most once and never while it is also shown.
    if (showing_ == dialog || std::find(waiting_.begin(), waiting_.end(), dialog) != waiting_.end()) {
        eng::Log::warning(std::string("desktop plug-in: the ") + name + " is up or waiting already; dropped");
        return;
    }
    if (showing_) {
        eng::Log::info(std::string("desktop plug-in: the ") + name + " waits until the " +
                       dialogName(static_cast<int>(*showing_)) + " closes");
        waiting_.push_back(dialog);
        return;
    }
    open(dialog);
}

// Needs showing_ to be empty: request checks that, and finish clears it first. Dialogs that end by
// time must set showingLeft_ here, as update counts it down from the next frame on.
void DesktopPlugin::open(Dialog dialog) {
    showing_ = dialog;
    eng::Log::info(std::string("desktop plug-in: ") + dialogName(static_cast<int>(dialog)) + " showing");
    // Each button acts only while its own dialog is the one shown.
    auto whileShown = [this, dialog](std::function<void()> action) {
        return [this, dialog, action = std::move(action)] {
            // After the first press finish has cleared showing_ or moved on to another dialog, so
            // a second press of the same button does nothing. Only a dialog of the same kind
            // opened later would match again.
            if (showing_ != dialog) return;
            // Plain Close buttons pass an empty function, and calling that would throw.
            if (action) action();
            finish();
        };
    };
    switch (dialog) {
        case Dialog::Video:
            if (ads_ == AdMode::Watch) {
                showingLeft_ = kVideoSeconds;
                overlay_.show(say("Rewarded video"),
                              say("The video ends in {0} s",
                                  std::to_string(static_cast<int>(std::ceil(kVideoSeconds)))),
                              {}, DesktopOverlay::Accent::Pink);
            } else {
                showingLeft_ = kFailedVideoSeconds;
                overlay_.show(say("Rewarded video"), say("The video could not be played."), {},
                              DesktopOverlay::Accent::Pink);
            }
            break;
        case Dialog::Interstitial:
            showingLeft_ = kInterstitialSeconds;
            // Sent when the interstitial really opens, not when it is asked for, so one that waits
            // in line does not announce itself early. finish sends the matching end.
            post(NativeCallbackName::StartInterstial);
            overlay_.show(say("Advertisement"), say("An advertisement plays here."),
                          {{"Close", whileShown({})}}, DesktopOverlay::Accent::Orange);
            break;
        case Dialog::WallAd:
            overlay_.show(say("More games"), say("More games from us, in your browser."),
                          {{"Open", whileShown([this] {
                                const std::string& page =
                                    systemLanguageIsJapanese()
                                        ? ProjectSetting::Entity().moreAppsPageURLJapanese
                                        : ProjectSetting::Entity().moreAppsPageURL;
                                openPage(page, "the more-apps page");
                            })},
                           {"Close", whileShown({})}},
                          DesktopOverlay::Accent::Teal);
            break;
        case Dialog::Leaderboard:
            // The tables are built once, here; a score reported while the dialog is up appears at
            // the next opening.
            overlay_.showTable(say("Leaderboards"), leaderboardSections(), {{"Close", whileShown({})}},
                               DesktopOverlay::Accent::Purple);
            break;
        case Dialog::Review: {
            // The interval counts from the showing, whatever the player answers, and it is saved
            // at once so that it holds even if no button is ever pressed.
            reviewShownAt_ = clock_();
            saveReviewState();
            ProjectSetting& settings = ProjectSetting::Entity();
            overlay_.show(say("Enjoying {0}?", settings.productName), say("Would you rate it in the store?"),
                          {{"Rate", whileShown([this] {
                                // openPage gives no result, so pressing Rate counts as rated
                                // whether or not a browser started.
                                openPage(ProjectSetting::Entity().StoreURL(), "the store page");
                                reviewRated_ = true;
                                saveReviewState();
                            })},
                           {"Not now", whileShown([this] {
                                // Only this button counts as declining; a prompt whose overlay
                                // just disappears is ended by update without raising the count.
                                reviewDeclines_++;
                                saveReviewState();
                            })}},
                          DesktopOverlay::Accent::Green);
            break;
        }
    }
}

void DesktopPlugin::finish() {
    if (!showing_) return;
    Dialog ended = *showing_;
    // Cleared before the overlay closes and the callbacks go out: buttons of the ended dialog are
    // ignored from here on, and open below finds nothing showing. The kind was copied first
    // because the rest still needs it.
    showing_.reset();
    overlay_.close();
    if (ended == Dialog::Video) {
        videoPlaying_ = false;
        // The argument tells the game whether the video was watched: "true" in watch mode, "false"
        // in fail mode.
        post(NativeCallbackName::FinishedPlayingMovieAd, ads_ == AdMode::Watch ? "true" : "false");
    } else if (ended == Dialog::Interstitial) {
        post(NativeCallbackName::FinishInterstial);
    }
    if (!waiting_.empty()) {
        Dialog next = waiting_.front();
        waiting_.pop_front();
        // Calls open directly, as the entry has just left the queue and nothing is showing.
        open(next);
    }
}

void DesktopPlugin::showVideo() {
    if (videoPlaying_) {
        eng::Log::warning("desktop plug-in: a rewarded video is playing already");
        return;
    }
    // Set before the request and cleared only when the video ends, so it covers the time in line
    // as well. The check above therefore stops a second video before request could drop it, and
    // each accepted call gets one FinishedPlayingMovieAd.
    videoPlaying_ = true;
    switch (ads_) {
        case AdMode::Watch: request(Dialog::Video); break;
        case AdMode::Fail:
            eng::Log::info("desktop plug-in: rewarded video fails (--ads fail)");
            request(Dialog::Video);
            break;
        case AdMode::None:
            eng::Log::info("desktop plug-in: no rewarded video (--ads none)");
            // There is no dialog in this mode, so a timer gives the answer, in the next update and
            // not inside this call.
            after(0, NativeCallbackName::FinishedPlayingMovieAd, "false");
            break;
    }
}

void DesktopPlugin::showInterstitial() {
    // In the other modes the request ends here, with neither a start nor a finish callback.
    if (ads_ != AdMode::Watch) return;
    request(Dialog::Interstitial);
}

void DesktopPlugin::openPage(const std::string& address, const char* what) {
    if (address.empty()) {
        eng::Log::warning(std::string("desktop plug-in: no address is set for ") + what);
        return;
    }
    eng::Engine* engine = eng::Engine::current();
    // A missing engine is treated like a browser that would not start. The parameter what serves
    // only the log.
    if (!engine || !engine->platform().tryOpenUrl(address)) {
        eng::Log::warning("desktop plug-in: no browser to open " + address);
        return;
    }
    eng::Log::info(std::string("desktop plug-in: opened ") + what + " " + address);
}

void DesktopPlugin::share(const std::string& text, const std::string& imagePath) {
    // Kept before the browser is tried, so the notice can name the picture whichever way the
    // opening goes.
    std::string keptPicture = keepShare(text, imagePath);
    std::string address = shareAddress(text);
    eng::Engine* engine = eng::Engine::current();
    // The answer may come after share has returned, so the texts are captured by value. alive_ is
    // destroyed with the plug-in, and an expired pointer keeps the lambda from using a dangling
    // this.
    auto answered = [this, alive = std::weak_ptr<char>(alive_), text, keptPicture, address](bool opened) {
        if (!alive.expired()) tellShare(opened, text, keptPicture, address);
    };
    if (!engine) {
        answered(false);
        return;
    }
    // The notice waits for the opener's answer: a browser that would not start is no success.
    engine->platform().tryOpenUrlThen(address, answered);
}

void DesktopPlugin::tellShare(bool opened, const std::string& text, const std::string& keptPicture,
                              const std::string& address) {
    // Looked up again, because the answer can come later than the request. Without an engine there
    // is no clipboard either, and the notice says so.
    eng::Engine* engine = eng::Engine::current();
    std::string notice;
    if (opened) {
        notice = say("The share page is open in your browser.");
    } else {
        eng::Log::warning("desktop plug-in: no browser to open " + address);
        // The player can still paste the words wherever they share.
        bool copied = engine && engine->platform().tryCopyText(text);
        if (!copied) eng::Log::info("desktop plug-in: no clipboard to copy the shared text to");
        notice = say(
            copied ? "No browser could open the share page.\nThe text is copied to the clipboard."
                   : "No browser could open the share page,\nand there is no clipboard to copy the text to.");
    }
    // The name is relative to the data folder, such as "Shares/share-1.png".
    if (!keptPicture.empty()) notice += say("\nThe picture is kept as {0}.", keptPicture);
    // The countdown starts only if the overlay accepted the notice.
    if (overlay_.notify(notice)) noticeLeft_ = kNoticeSeconds;
}

void DesktopPlugin::report(const std::string& event) {
    nlohmann::json line = {{"event", event}, {"time", utcText(clock_())}};
    // An indent of -1 keeps the event on one line, as a file with one JSON object per line needs.
    // With replace, invalid UTF-8 in the event becomes the replacement character; the default
    // handler would throw.
    writeAnalytics(event, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Created and loaded at first use, when the data folder is looked up. Go through this function,
// not leaderboards_, which is null until then.
DesktopLeaderboards& DesktopPlugin::leaderboards() {
    if (!leaderboards_) {
        leaderboards_ = std::make_unique<DesktopLeaderboards>(dataFile(kLeaderboardsFile));
        leaderboards_->load();
    }
    return *leaderboards_;
}

void DesktopPlugin::reportScore(int board, std::int32_t score) {
    leaderboards().report(board, score, utcText(clock_()));
    // Every play ends with its score, so the scores count the plays for the review prompt's quota.
    loadReviewState();
    // The count stops at the quota, so after five plays a score no longer rewrites the review
    // file. The state must be loaded before the count is raised, or saving would load the old
    // count over it.
    if (reviewPlays_ < kReviewMinimumPlays) {
        reviewPlays_++;
        saveReviewState();
    }
    eng::Log::info("desktop plug-in: score " + std::to_string(score) + " on " + boardName(board));
}

void DesktopPlugin::askRank(int board) {
    if (!leaderboards().rankOfLatest(board)) {
        // insert reports true only the first time, so a label that keeps asking logs one line per
        // board. No request is left pending for a board without a score.
        if (unrankedLogged_.insert(board).second)
            eng::Log::info("desktop plug-in: no score on " + boardName(board) + " yet, so no rank to answer");
        return;
    }
    // Answered in the late frame, as soon as the board's second is up, however often asked meanwhile;
    // so every answer reaches the label the same number of frames after it was sent.
    rankRequests_[board].pending = true;
}

void DesktopPlugin::answerRank(int board) {
    RankRequests& r = rankRequests_[board];
    r.pending = false;
    // Counted from the answer, not from the request, which keeps answers for one board at least a
    // second apart.
    r.nextAnswerAt = elapsed_ + kRankAnswerSeconds;
    // Read again here, since another score may have come in after the request; the label gets the
    // rank as it is now.
    std::optional<int> rank = leaderboards().rankOfLatest(board);
    if (!rank) return;
    // Goes to the ranking label, so it cannot use post, which addresses the native manager.
    callbacks().post({NativeTarget::RankingLabel, NativeCallbackName::UpdateRanking, std::to_string(*rank)});
}

std::vector<DesktopOverlay::TableSection> DesktopPlugin::leaderboardSections() {
    std::vector<int> boards = leaderboards().boards();
    // The three standard boards are listed even without scores, with the "No scores yet" text;
    // sorting then puts them in order among any others.
    for (int standard : {1, 2, 3})
        if (std::find(boards.begin(), boards.end(), standard) == boards.end()) boards.push_back(standard);
    std::sort(boards.begin(), boards.end());
    std::vector<DesktopOverlay::TableSection> sections;
    for (int board : boards) {
        DesktopOverlay::TableSection section{boardName(board), {}, say("No scores yet")};
        std::vector<DesktopLeaderboards::Entry> best = leaderboards().top(board, kShownScores);
        std::optional<int> own = leaderboards().rankOfLatest(board);
        // The position gives the rank: index 0 is rank 1 and carries the mark for the best score.
        // The player's row is the one whose rank equals that of the latest score.
        for (std::size_t i = 0; i < best.size(); i++)
            section.rows.push_back(
                {static_cast<int>(i) + 1, best[i].score, own && *own == static_cast<int>(i) + 1, i == 0});
        // The latest score further down than the best shown, or equal to one of them but ranked
        // with the first of its equals: its own line under the best.
        bool marked =
            std::any_of(section.rows.begin(), section.rows.end(), [](const auto& r) { return r.own; });
        // With a latest score ranked 7 and three best shown, no row is marked, so a fourth follows
        // with rank 7, marked as the player's own.
        if (own && !marked)
            if (auto latest = leaderboards().latest(board))
                section.rows.push_back({*own, latest->score, true, false});
        sections.push_back(std::move(section));
    }
    return sections;
}

void DesktopPlugin::loadReviewState() {
    // reviewFile_ doubles as the "already loaded" mark, so the file is read once and later calls
    // keep the values in memory.
    if (reviewFile_) return;
    reviewFile_ = std::make_unique<DesktopStateFile>(dataFile(kReviewFile), "review prompt");
    nlohmann::json doc = reviewFile_->load(reviewCheck);
    // Nothing usable was loaded, so the defaults stay: not rated, no declines, no plays, never
    // shown.
    if (doc.is_null()) return;
    // Has no default value, because an absent time means the prompt was never shown, which differs
    // from a showing at time 0.
    if (doc.contains("lastShown")) reviewShownAt_ = doc["lastShown"].get<std::int64_t>();
    reviewRated_ = doc.value("rated", false);
    reviewDeclines_ = doc.value("declined", 0);
    reviewPlays_ = doc.value("plays", 0);
}

void DesktopPlugin::saveReviewState() {
    // Makes sure that reviewFile_ exists. If this were the first load, it would replace values
    // just changed in memory with those from the file, so callers load before they change
    // anything.
    loadReviewState();
    nlohmann::json doc = {{"rated", reviewRated_}};
    // Fields left out here come back from loadReviewState as never shown or 0, so omitting them
    // loses nothing.
    if (reviewShownAt_) doc["lastShown"] = *reviewShownAt_;
    if (reviewDeclines_ > 0) doc["declined"] = reviewDeclines_;
    if (reviewPlays_ > 0) doc["plays"] = reviewPlays_;
    reviewFile_->save(doc);
}

// Checks the lasting refusals first, then the number of plays, then the interval. Each failed
// check logs its reason and shows nothing.
void DesktopPlugin::askForReview() {
    loadReviewState();
    if (reviewRated_) {
        eng::Log::info(
            "desktop plug-in: the player has rated the game; the review prompt is not shown again");
        return;
    }
    // With two declines allowed, the second "Not now" is the last time the prompt appears.
    if (reviewDeclines_ >= kReviewDeclinesAllowed) {
        eng::Log::info("desktop plug-in: the player has declined the review prompt " +
                       std::to_string(reviewDeclines_) + " times; it is not shown again");
        return;
    }
    if (reviewPlays_ < kReviewMinimumPlays) {
        eng::Log::info("desktop plug-in: " + std::to_string(reviewPlays_) +
                       " plays finished; the review prompt waits for " + std::to_string(kReviewMinimumPlays));
        return;
    }
    std::int64_t now = clock_();
    // A showing "in the future" (the clock was set back) holds nothing back, or it could hold for ever.
    std::int64_t since = 0;
    // The builtin returns true on overflow, and then the prompt is not held back either. Shown
    // three days ago gives 259200, below the 604800 of a week, so it is skipped; after exactly
    // seven days it may show again.
    if (reviewShownAt_ && !__builtin_sub_overflow(now, *reviewShownAt_, &since) && since >= 0 &&
        since < kReviewIntervalSeconds) {
        eng::Log::info("desktop plug-in: the review prompt was shown " + std::to_string(since / 86400) +
                       " days ago; skipped (once every " + std::to_string(kReviewIntervalSeconds / 86400) +
                       " days)");
        return;
    }
    // The prompt may still wait behind another dialog; the time of showing is recorded by open,
    // not here.
    request(Dialog::Review);
}

}  // namespace st
