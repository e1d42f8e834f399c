/*
 * Checks the desktop plug-in through its bridge, by what comes back: callbacks, opened addresses,
 * files in the data folder and logged errors. The tests that look at these effects build a
 * DesktopRun, make bridge calls, then run engine frames where a callback is due later. The ads
 * mode test builds its module from the platform settings instead, and the last test covers percent
 * decoding without an engine.
 */
#include "native/desktop_plugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "native/native_module.h"
#include "native/percent_encoding.h"
#include "native/plugin_methods.h"
#include "tests/native/native_test_support.h"
#include "tests/support/temp_dir.h"

namespace st {
namespace {

using eng::LogLevel;
using test::CallbackRecorder;

// An engine with the desktop plug-in, a data folder and a browser that only records what it opens.
struct DesktopRun {
    // The data folder and browser are set before the module is added, and the recorder exists
    // before the plug-in is created, so callbacks that follow from creation are recorded too. The
    // browser hook holds this, so a run must stay where it was built.
    explicit DesktopRun(DesktopPlugin::AdMode ads) {
        engine_.platform().dataDir = dir_.path().string();
        engine_.platform().openUrl = [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
        engine_.addModule(std::make_shared<NativeModule>(std::make_unique<DesktopPlugin>(ads)));
        callbacks_ = engine_.createObject(NativeTarget::NativeManager)->addComponent<CallbackRecorder>();
        bridge().createPlugin("com.stacktumble.game.CommonPlugin");
    }
    NativeBridge& bridge() { return engine_.module<NativeModule>()->bridge(); }
    std::vector<std::string> methodsReceived() const {
        std::vector<std::string> out;
        for (const auto& r : callbacks_->received) out.push_back(r.method);
        return out;
    }
    // Runs past the longest ad, so every callback due by then is delivered.
    void settle() {
        // The extra second adds about 60 frames, so a callback due right at the end of the video
        // still lands inside the loop.
        for (float t = 0; t < DesktopPlugin::kVideoSeconds + 1; t += 1.0f / 60) engine_.frame(1.0f / 60);
    }

    // Members are destroyed in reverse order, so the log capture and the folder outlast the engine
    // that may still use them.
    eng::LogCapture log_;
    eng::test::TempDir dir_;
    eng::Engine engine_;
    CallbackRecorder* callbacks_ = nullptr;
    std::vector<std::string> opened_;
};

TEST(DesktopPluginTest, RewardedVideoEndsAsTheAdsModeSays) {
    struct Case {
        DesktopPlugin::AdMode ads;
        bool canShow;
        const char* result;
    };
    // Fail offers a video but ends it with "false". None offers nothing, yet a call to show one
    // must still be answered with "false", so a waiting game is released.
    const Case cases[] = {
        {DesktopPlugin::AdMode::Watch, true, "true"},
        {DesktopPlugin::AdMode::Fail, true, "false"},
        {DesktopPlugin::AdMode::None, false, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ads));
        DesktopRun fresh(c.ads);
        EXPECT_EQ(fresh.bridge().callStatic("_IsCanShowVideo"), c.canShow);
        fresh.engine_.time().setTimeScale(0);  // the game pauses while the video plays
        fresh.bridge().call("_ShowMovieAd", {});
        EXPECT_FALSE(fresh.bridge().callStatic("_IsCanShowVideo")) << "one video at a time";
        // The whole list is searched because other callbacks may arrive first. The default limit
        // of 600 frames at 1/60 gives the result ten seconds to come, with the time scale still at
        // 0.
        ASSERT_TRUE(test::runFramesUntil(fresh.engine_, [&] {
            for (const auto& r : fresh.callbacks_->received)
                if (r.method == "FinishedPlayingMovieAd") return true;
            return false;
        }));
        EXPECT_EQ(fresh.callbacks_->received.back().argument, c.result);
        EXPECT_EQ(fresh.bridge().callStatic("_IsCanShowVideo"), c.canShow);
    }
}

TEST(DesktopPluginTest, InterstitialsStartAndFinishOnlyWhenAdsAreWatched) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    // Callbacks that come without any interstitial being asked for are let through and dropped
    // first, so the empty check below speaks for the call with 2 alone.
    run.settle();
    run.callbacks_->received.clear();
    run.bridge().call("showOptionalAd", {2});
    run.settle();
    EXPECT_TRUE(run.callbacks_->received.empty()) << "not every play shows one";
    run.bridge().call("showOptionalAd", {3});
    run.settle();
    EXPECT_EQ(run.methodsReceived(), (std::vector<std::string>{"StartInterstial", "FinishInterstial"}));

    // Nothing is cleared in this run, so the list holds everything since creation: the one
    // callback shows that the interstitial neither started nor finished.
    DesktopRun failing(DesktopPlugin::AdMode::Fail);
    failing.bridge().call("showOptionalAdRank", {});
    failing.settle();
    EXPECT_EQ(failing.methodsReceived(), (std::vector<std::string>{"PreparedMovieAd"}));
}

TEST(DesktopPluginTest, ShareOpensOneAddressThatDecodesToTheText) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    const std::string text =
        "うわーー！落ちたーー！\nスコア：12 #StackTumble & \"quoted\" 'single' 😀 a+b=c/d?e";
    run.bridge().call("launchTwitterWithMessage", {text});
    ASSERT_EQ(run.opened_.size(), 1u);
    const std::string prefix = "https://twitter.com/intent/tweet?text=";
    ASSERT_EQ(run.opened_[0].rfind(prefix, 0), 0u);
    std::string query = run.opened_[0].substr(prefix.size());
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for UTF-8 bytes. A raw & or # would end the text early in the address.
    for (char c : query)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) ||
                    std::string("-._~%").find(c) != std::string::npos)
            << "unescaped '" << c << "'";
    EXPECT_EQ(percentDecode(query), text);
    // A space becomes %20 and not +, é becomes its two UTF-8 bytes C3 A9, and ~ stays as it is.
    EXPECT_EQ(percentEncode("a b&#\n\"é~"), "a%20b%26%23%0A%22%C3%A9~");
}

TEST(DesktopPluginTest, ShareWithAPictureKeepsBothInTheDataFolder) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    auto picture = run.dir_.write("Screenshot.png", "not really a png");
    run.bridge().call("launchTwitterWithImage", {"俺を落とすなよ！", picture.string()});
    // The same picture is shared twice on purpose: the second share must take number 2 and leave
    // the text of share-1 as it was.
    run.bridge().call("launchTwitterWithImage", {"second", picture.string()});
    EXPECT_EQ(run.opened_.size(), 2u);
    std::ifstream text(run.dir_ / "Shares/share-1.txt");
    std::string kept((std::istreambuf_iterator<char>(text)), {});
    EXPECT_EQ(kept, "俺を落とすなよ！");
    EXPECT_TRUE(std::filesystem::exists(run.dir_ / "Shares/share-1.png"));
    EXPECT_TRUE(std::filesystem::exists(run.dir_ / "Shares/share-2.txt"));
}

TEST(DesktopPluginTest, AnalyticsEventsAreAppendedAsJsonLines) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    run.bridge().call("reportToFlurry", {"PLAY_COUNT:10"});
    run.bridge().call("reportToFlurry", {"Skin_3 \"ミッション\""});
    std::ifstream file(run.dir_ / DesktopPlugin::kAnalyticsFile);
    std::vector<std::string> events;
    for (std::string line; std::getline(file, line);) {
        // With exceptions off, a bad line comes back as discarded and fails with its text shown.
        // The quotes in the second event would break the line if they were written unescaped.
        auto json = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << line;
        events.push_back(json.value("event", ""));
        EXPECT_EQ(json.value("time", "").size(), 20u) << line;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"PLAY_COUNT:10", "Skin_3 \"ミッション\""}));
}

TEST(DesktopPluginTest, ACallOutsideTheTableFailsAsOnAndroid) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    run.bridge().call("reportScore", {1});
    EXPECT_TRUE(run.log_.contains(LogLevel::Error, "desktop plug-in: no method reportScore (I)V"));
    EXPECT_FALSE(run.bridge().callStatic("showWallAd"));
    EXPECT_TRUE(run.log_.contains(LogLevel::Error, "no method showWallAd ()Z"));
    // This method exists but takes a string, so a bool argument must not reach it: the argument
    // types count as well as the name.
    run.bridge().call("launchTwitterWithMessage", {true});
    EXPECT_TRUE(run.opened_.empty());
}

TEST(DesktopPluginTest, TheRunnersAdsModeReachesThePlugin) {
    struct Case {
        const char* mode;
        bool canShowVideo;
        bool logged;
    };
    // An unknown mode such as "later" still offers videos, like the empty one, but is logged as an
    // error.
    const Case cases[] = {
        {"", true, false}, {"watch", true, false}, {"none", false, false}, {"later", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        eng::LogCapture log;
        eng::Engine engine;
        engine.platform().adsMode = c.mode;
        auto module = NativeModule::forDesktop(engine.platform());
        module->bridge().createPlugin("com.stacktumble.game.CommonPlugin");
        EXPECT_EQ(module->bridge().callStatic("_IsCanShowVideo"), c.canShowVideo);
        EXPECT_EQ(log.contains(LogLevel::Error, std::string("unknown ads mode '") + c.mode + "'"), c.logged);
    }
}

TEST(PercentEncodingTest, BrokenEscapesDoNotDecode) {
    // In turn: no digits, one digit, a bad first digit, a bad second digit, and a percent sign
    // where a digit belongs. Each gives nullopt, which differs from an empty text.
    for (const char* bad : {"%", "abc%4", "%G1", "%1g", "x%%"})
        EXPECT_EQ(percentDecode(bad), std::nullopt) << bad;
    EXPECT_EQ(percentDecode("%e3%81%82"), "あ");
}

}  // namespace
}  // namespace st
