/*
 * Answers the game's plug-in calls on this machine. A call is first matched against the method
 * table, then starts an ad, a share or an analytics line. Ad results don't come back from the call
 * itself: they are queued by after(), counted down by update() and posted to the bridge's
 * callbacks when due. The two "showing" flags are set when an ad starts and cleared in update() as
 * its finishing callback is posted, so update() has to keep running or a started ad stays
 * "playing" and blocks the next one.
 */
#include "native/desktop_plugin.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "native/percent_encoding.h"
#include "native/plugin_methods.h"

namespace st {

namespace {

constexpr const char* kShareBase = "https://twitter.com/intent/tweet?text=";

// Empty when no engine runs, which makes the paths built on it relative to the working directory.
std::string dataDir() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->platform().dataDir : std::string();
}

// The result has a fixed shape of 20 characters for a four-digit year, so 32 bytes leave room for
// the terminator. gmtime_r fills the local struct instead of a static buffer shared between
// threads.
std::string utcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Mirrors the Android side, where a call that matches no Java method fails.
bool matchesTable(const std::string& method, const std::vector<NativeArg>& args, bool isStatic) {
    const PluginMethod* entry = findPluginMethod(method);
    // In JNI signatures "V" is a void result and "Z" a boolean one, so instance calls are looked
    // up as void and static calls as boolean. The entry is tested for null before its fields are
    // read.
    std::string signature = eng::javaSignature(args, isStatic ? "Z" : "V");
    if (!entry || entry->isStatic != isStatic || entry->signature != signature) {
        eng::Log::error("desktop plug-in: no method " + method + " " + signature);
        return false;
    }
    return true;
}

}  // namespace

// Names are compared exactly, so "Watch" with a capital gives no mode.
std::optional<DesktopPlugin::AdMode> DesktopPlugin::adModeOf(std::string_view name) {
    if (name.empty() || name == "watch") return AdMode::Watch;
    if (name == "fail") return AdMode::Fail;
    if (name == "none") return AdMode::None;
    return std::nullopt;
}

// The text is encoded because a raw "&" or "#" in it would end the query parameter early.
std::string DesktopPlugin::shareAddress(std::string_view text) { return kShareBase + percentEncode(text); }

// The "prepared" callback is queued rather than posted here, so it arrives from the next update(),
// after this method has returned. With no ads it isn't sent.
bool DesktopPlugin::createPlugin(const std::string& className) {
    className_ = className;
    if (ads_ != AdMode::None) after(0, NativeCallbackName::PreparedMovieAd);
    return true;
}

// A delay of 0 still waits for the next update(), so the caller finishes before its answer is
// posted.
void DesktopPlugin::after(float seconds, const char* method, std::string argument) {
    timers_.push_back({seconds, {NativeTarget::NativeManager, method, std::move(argument)}});
}

// Timers still running are collected into a new list in their old order, so callbacks due in the
// same update are posted in the order they were queued. A 2 second timer fed steps of 0.5 goes
// 1.5, 1.0, 0.5, 0 and is posted on the fourth.
void DesktopPlugin::update(float unscaledSeconds) {
    std::vector<Timer> running;
    for (Timer& t : timers_) {
        t.remaining -= unscaledSeconds;
        if (t.remaining > 0) {
            running.push_back(std::move(t));
            continue;
        }
        // The flags are cleared before the post, so a new ad can already start once the callback
        // is out. The method name must also be read before the callback is moved away.
        if (t.callback.method == NativeCallbackName::FinishedPlayingMovieAd) videoPlaying_ = false;
        if (t.callback.method == NativeCallbackName::FinishInterstial) interstitialShowing_ = false;
        callbacks().post(std::move(t.callback));
    }
    timers_ = std::move(running);
}

void DesktopPlugin::call(const std::string& method, const std::vector<NativeArg>& args) {
    if (!matchesTable(method, args, false)) return;
    if (method == "_ShowMovieAd") {
        showVideo();
    } else if (method == "showOptionalAd") {
        // Zero is excluded because 0 % 3 is 0 too: plays 3, 6 and 9 show an interstitial, plays 0
        // and 4 don't. Reading args[0] relies on the signature check above.
        int plays = args[0].asInt();
        if (plays > 0 && plays % kPlaysPerInterstitial == 0) showInterstitial();
    } else if (method == "showOptionalAdRank" || method == "showWallAd") {
        showInterstitial();
    } else if (method == "launchTwitterWithMessage") {
        share(args[0].asText(), {});
    } else if (method == "launchTwitterWithImage") {
        share(args[0].asText(), args[1].asText());
    } else if (method == "reportToFlurry") {
        report(args[0].asText());
    } else if (method == "updateAd" || method == "_ShowGameRect") {
        // Banners and the rectangle have no desktop picture; the call itself is all there is.
    } else {
        eng::Log::info("desktop plug-in: " + method + " is not available on the desktop yet");
    }
}

bool DesktopPlugin::callStatic(const std::string& method) {
    if (!matchesTable(method, {}, true)) return false;
    // Turns false while a video plays and true again once update() has posted its result.
    if (method == "_IsCanShowVideo") return ads_ != AdMode::None && !videoPlaying_;
    return true;  // sharing needs no permission here
}

void DesktopPlugin::showVideo() {
    // A second request gets no callback of its own; only the running video reports its end.
    if (videoPlaying_) {
        eng::Log::warning("desktop plug-in: a rewarded video is playing already");
        return;
    }
    // Set in all three modes, even without ads, so an accepted request is followed by one
    // finishing callback, "true" or "false", and the flag is cleared along with it.
    videoPlaying_ = true;
    switch (ads_) {
        case AdMode::Watch:
            eng::Log::info("desktop plug-in: rewarded video playing");
            after(kVideoSeconds, NativeCallbackName::FinishedPlayingMovieAd, "true");
            break;
        case AdMode::Fail:
            eng::Log::info("desktop plug-in: rewarded video fails (--ads fail)");
            after(kFailedVideoSeconds, NativeCallbackName::FinishedPlayingMovieAd, "false");
            break;
        case AdMode::None:
            eng::Log::info("desktop plug-in: no rewarded video (--ads none)");
            after(0, NativeCallbackName::FinishedPlayingMovieAd, "false");
            break;
    }
}

void DesktopPlugin::showInterstitial() {
    // Outside watch mode neither the start nor the finish callback is sent.
    if (ads_ != AdMode::Watch || interstitialShowing_) return;
    interstitialShowing_ = true;
    eng::Log::info("desktop plug-in: interstitial showing");
    // Queued first so that the start is still posted before the finish when one long frame of 1.5
    // seconds or more makes both due together.
    after(0, NativeCallbackName::StartInterstial);
    after(kInterstitialSeconds, NativeCallbackName::FinishInterstial);
}

void DesktopPlugin::share(const std::string& text, const std::string& imagePath) {
    if (!imagePath.empty()) {
        // The web page cannot take a picture, so the pair is kept where the player can find it.
        std::filesystem::path folder = std::filesystem::path(dataDir()) / kSharesFolder;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The text file decides whether a number is taken: with share-1.txt and share-2.txt
        // present the pair becomes share-3. The text is written even when the picture can't be
        // copied.
        int n = 1;
        while (std::filesystem::exists(folder / ("share-" + std::to_string(n) + ".txt"))) n++;
        std::string stem = "share-" + std::to_string(n);
        std::filesystem::copy_file(imagePath, folder / (stem + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            eng::Log::warning("desktop plug-in: cannot keep the shared picture " + imagePath + ": " +
                              ec.message());
        std::ofstream(folder / (stem + ".txt"), std::ios::binary) << text;
    }
    std::string address = shareAddress(text);
    eng::Engine* engine = eng::Engine::current();
    // The order matters: the engine and its openUrl hook are checked before the hook is called,
    // and a false answer is logged like a missing hook.
    if (!engine || !engine->platform().openUrl || !engine->platform().openUrl(address))
        eng::Log::warning("desktop plug-in: no browser to open " + address);
}

void DesktopPlugin::report(const std::string& event) {
    nlohmann::json line = {{"event", event}, {"time", utcNow()}};
    std::filesystem::path file = std::filesystem::path(dataDir()) / kAnalyticsFile;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    // An indent of -1 keeps the record on one line, and line breaks inside the event are escaped,
    // so one line is one event. The replace handler swaps invalid UTF-8 for a replacement
    // character where dump would otherwise throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (!out) eng::Log::warning("desktop plug-in: cannot write " + file.string());
}

}  // namespace st
