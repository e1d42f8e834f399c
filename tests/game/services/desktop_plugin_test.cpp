/*
 * Drives the desktop plug-in through the same native bridge the game calls and checks what a
 * player or a later run would notice: dialogs and notices in the scene, callbacks, opened pages,
 * log entries and files in the data folder. Most tests build a DesktopRun, call bridge methods by
 * name, step frames of 1/60 s and then read the recorders, the overlay's object tree or the disk.
 * Callbacks and closings take effect as frames run, so a test steps frames between a call and the
 * checks that depend on them. Runs that share a data folder stand for restarts of the game. The
 * tests that measure text add a headless renderer, because labels have no size until they are
 * drawn.
 */
#include "game/services/desktop_plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/screen_size.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_root.h"
#include "game/data/data_types.h"
#include "game/data/settings/project_setting.h"
#include "game/services/desktop_overlay.h"
#include "game/services/native_module.h"
#include "game/services/percent_encoding.h"
#include "game/services/plugin_methods.h"
#include "tests/game/services/native_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

using eng::LogLevel;
using test::CallbackRecorder;

constexpr std::int64_t kDay = 24 * 60 * 60;
// Where the clock of each run starts. It stands still unless a test moves now_, so the times a run
// writes into its files can be compared exactly.
constexpr std::int64_t kStart = 1700000000;  // 2023-11-14T22:13:20Z

// Expected texts and addresses in the tests come from these values: the product name ends up in
// "Enjoying Tower Test?", and the {0} of the store page is replaced by the application identifier
// when Rate is pressed.
const char* const kSettings = R"({"kind": "settings", "type": "ProjectSetting",
    "productName": "Tower Test", "applicationIdentifier": "com.example.tower",
    "iosStorePageURL": "https://store.example/app/{0}",
    "moreAppsPageURLJapanese": "https://more.example/ja", "moreAppsPageURL": "https://more.example/en"})";

// A tap target of the game, and what the game sees of this frame's press.
class GameButton : public eng::Component {
public:
    int clicks = 0;
    // Written in a frame with a press and left alone otherwise, so it still holds the answer for
    // the latest press after the release frame has run.
    bool pressTaken = false;
    void onClick() override { clicks++; }
    void onUpdate() override {
        if (engine().input().pressedThisFrame()) pressTaken = engine().input().pressTakenByInterface();
    }
};

// The result screen's rank label: notes each answer and, when asked to, asks again at once.
class RankLabel : public eng::Component, public NativeMessageReceiver {
public:
    // frames and ranks grow together: entry i of both belongs to the same answer, which lets a
    // test measure the gap between answers in frames.
    std::vector<std::int64_t> frames;
    std::vector<std::string> ranks;
    // The bridge method to call from inside the next answer; empty means the label does not ask
    // again.
    std::string reask;
    // Claims UpdateRanking alone and returns false for other methods. The repeat request is made
    // while the answer is still being delivered, so the plug-in must cope with a new request
    // arriving in the middle of its own callback.
    bool receiveNativeMessage(const std::string& method, const std::string& argument) override {
        if (method != NativeCallbackName::UpdateRanking) return false;
        frames.push_back(engine().time().frameCount());
        ranks.push_back(argument);
        if (!reask.empty()) NativeModule::current()->call(reask, {});
        return true;
    }
};

// An engine with the interface kit, the desktop plug-in, a data folder (its own, or one shared with
// an earlier run), settings with known pages, a clock the test sets and a browser that only records.
struct DesktopRun {
    // The order matters. The data folder and the browser hook are set first, then the data types
    // and settings, then the modules, then the two receivers, and createPlugin comes last so that
    // the receivers are in place for callbacks from the plug-in's start. Settings go into dir_
    // even when `data` names a shared folder, which keeps Content out of the folder that stands
    // for the player's data.
    explicit DesktopRun(DesktopPlugin::AdMode ads, std::filesystem::path data = {}) {
        data_ = data.empty() ? dir_.path() : data;
        engine_.platform().dataDir = data_.string();
        engine_.platform().openUrl = [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
        registerDataTypes(eng::ComponentRegistry::of(engine_));
        dir_.write("Content/Data/ProjectSetting.json", kSettings);
        eng::Resources::of(engine_).setRoots({dir_ / "Content"});
        // Drops a settings entity left over from an earlier run in the same process, so that the
        // JSON written above is the one looked up. The destructor does the same, which keeps these
        // settings from reaching a later test.
        ProjectSetting::ForgetEntity();
        engine_.addModule(std::make_shared<eng::UiModule>());
        auto plugin = std::make_unique<DesktopPlugin>(ads);
        // The clock reads now_ through the run each time it is asked, so a test can move time
        // after the plug-in has been built.
        plugin->setClock([this] { return now_; });
        engine_.addModule(std::make_shared<NativeModule>(std::move(plugin)));
        callbacks_ = engine_.createObject(NativeTarget::NativeManager)->addComponent<CallbackRecorder>();
        rankLabel_ = engine_.createObject(NativeTarget::RankingLabel)->addComponent<RankLabel>();
        bridge().createPlugin("com.stacktumble.game.CommonPlugin");
    }
    ~DesktopRun() { ProjectSetting::ForgetEntity(); }

    NativeBridge& bridge() { return engine_.module<NativeModule>()->bridge(); }
    std::vector<std::string> methodsReceived() const {
        std::vector<std::string> out;
        for (const auto& r : callbacks_->received) out.push_back(r.method);
        return out;
    }
    int received(const std::string& method) const {
        // Counts by adding each comparison as 0 or 1.
        int n = 0;
        for (const auto& r : callbacks_->received) n += r.method == method;
        return n;
    }
    void frames(int n) {
        // The fixed step makes frame counts stand for time: 60 frames are one second, whatever the
        // speed of the machine.
        for (int i = 0; i < n; i++) engine_.frame(1.0f / 60);
    }
    // The game's baked pictures, the language and a drawing renderer, so the dialogs' words can be
    // measured; false (with the reason) when no renderer could be made.
    ::testing::AssertionResult drawnIn(const char* language, eng::Screen screen) {
        engine_.platform().systemLanguage = language;
        // setRoots replaces the earlier list, so the run's own Content is named again next to the
        // built pictures; with the built folder alone, ProjectSetting.json would no longer be
        // among the roots.
        eng::Resources::of(engine_).setRoots({dir_ / "Content", ST_BUILD_CONTENT_DIR});
        eng::setScreenSize(engine_, screen);
        std::string error;
        auto renderer = eng::RenderModule::headless(engine_, error);
        if (!renderer) return ::testing::AssertionFailure() << error;
        engine_.addModule(renderer);
        return ::testing::AssertionSuccess();
    }
    // Runs past the longest ad, so every callback due by then is delivered.
    void settle() { frames(static_cast<int>((DesktopPlugin::kVideoSeconds + 1) * 60)); }

    // "" for the overlay itself, else a path below it.
    eng::SceneObject* overlay(const std::string& path = "") {
        return engine_.find(path.empty() ? DesktopOverlay::kObjectName
                                         : std::string(DesktopOverlay::kObjectName) + "/" + path);
    }
    std::string text(const std::string& path) {
        // A label that is not there gives a marker with its path instead of a null pointer, so a
        // comparison fails with a readable message and the test does not crash.
        eng::SceneObject* o = overlay(path);
        eng::Label* label = o ? o->getComponent<eng::Label>() : nullptr;
        return label ? label->text : "<no label at " + path + ">";
    }
    std::string notice() {
        eng::SceneObject* o = engine_.find(std::string(DesktopOverlay::kNoticeObjectName) + "/Text");
        eng::Label* label = o ? o->getComponent<eng::Label>() : nullptr;
        return label ? label->text : "<no notice>";
    }
    // The leaderboard table as one line: "Board: 1. 50, 2. 30 (you) | Other: No scores yet".
    std::string table() {
        // Walks the table's children in order, one section per board, and joins them with " | ". A
        // child named More holds a single line of text and has no rows. Gap lines and Best tags
        // are left out of the result, so a test about those must walk the section itself.
        eng::SceneObject* t = overlay("Dialog/Table");
        if (!t) return "<no table>";
        std::string out;
        auto textOf = [](eng::SceneObject* o) {
            eng::Label* l = o ? o->getComponent<eng::Label>() : nullptr;
            return l ? l->text : std::string("?");
        };
        for (std::size_t i = 0; i < t->childCount(); i++) {
            eng::SceneObject* section = t->child(i);
            if (section->name() == "More") {
                out += " | " + textOf(section);
                continue;
            }
            out += (out.empty() ? "" : " | ") + textOf(section->find("Heading")) + ":";
            if (eng::SceneObject* empty = section->find("Empty")) out += " " + textOf(empty);
            // Rows are named Row1, Row2 and so on, and the loop ends at the first number not
            // found. A missing name must therefore mean the end of the section, not a hole in it.
            for (int r = 1; eng::SceneObject* row = section->find("Row" + std::to_string(r)); r++)
                out += std::string(r > 1 ? "," : "") + " " + textOf(row->find("Rank")) + " " +
                       textOf(row->find("Score")) + (row->find("You") ? " (you)" : "");
        }
        return out;
    }
    // Ends `n` plays as the game does, each with its score, so the review prompt's quota counts them.
    void finishPlays(int n) {
        // Each play is a score of 10 on board 1, so this also fills that leaderboard. Mix it with
        // rank checks on board 1 with care.
        for (int i = 0; i < n; i++) bridge().call("reportScore", {1, 10});
    }
    // Clicks a button of the overlay and lets the frame end.
    void press(const std::string& caption) {
        eng::SceneObject* button = overlay("Dialog/" + caption);
        // A failed ASSERT returns from this helper alone. The calling test goes on with the
        // failure recorded, so its later checks may fail as well.
        ASSERT_TRUE(button) << "no button " << caption;
        // Clicks the object directly, so neither its place on the screen nor anything lying over
        // it matters. Tests about what a tap reaches use tapAt instead, which goes through the
        // input.
        eng::UiModule::click(*button);
        frames(1);
    }
    // A tap at a screen point: pressed in one frame, released in the next.
    void tapAt(eng::Vec2 point) {
        engine_.input().press(point);
        frames(1);
        engine_.input().release(point);
        frames(1);
    }

    // Members are built in this order and destroyed in reverse. The log capture therefore covers
    // the whole life of the engine, and the folder that holds its files is removed after the
    // engine is gone.
    eng::LogCapture log_;
    eng::test::TempDir dir_;
    std::filesystem::path data_;
    std::int64_t now_ = kStart;
    eng::test::TestEngine engine_;
    // Not owned here: both point at components on objects of engine_ and are of use for as long as
    // those objects exist.
    CallbackRecorder* callbacks_ = nullptr;
    RankLabel* rankLabel_ = nullptr;
    std::vector<std::string> opened_;
};

std::string readText(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on disk, which the comparisons of damaged files rely
    // on. A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Finds the files the plug-in has renamed out of the way: those whose name starts with the
// original name followed by ".corrupt-". The folder is listed without going into subfolders.
std::vector<std::filesystem::path> asideFiles(const std::filesystem::path& dir, const std::string& name) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) found.push_back(e.path());
    return found;
}

// Where a graphic of the overlay is drawn, in reference units (the overlay's root is at the origin).
struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
    // Touching edges count as inside, so a label exactly as wide as its frame passes.
    bool inside(const Box& o) const {
        return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
    }
};
// Adds the graphic's local bounds to its position; scale and rotation are not applied. The result
// is empty for an object without a graphic, and for one whose bounds are not known yet, such as a
// label before its first drawing.
std::optional<Box> boxOf(const eng::SceneObject& o) {
    const eng::Graphic* g = o.getComponent<eng::Graphic>();
    eng::Vec2 min, max;
    if (!g || !g->localBounds(min, max)) return std::nullopt;
    eng::Vec2 at = o.position().xy();
    return Box{at.x + min.x, at.y + min.y, at.x + max.x, at.y + max.y};
}
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}
// Visits an object before its children and does not visit `o` itself. The tree is read while the
// callback runs, so the callback must not add or remove objects.
void forEachBelow(eng::SceneObject& o, const std::function<void(eng::SceneObject&)>& f) {
    for (std::size_t i = 0; i < o.childCount(); i++) {
        f(*o.child(i));
        forEachBelow(*o.child(i), f);
    }
}

// Follows each mode from the request to the answer. Fail opens a dialog that says so and None
// opens nothing, yet both send FinishedPlayingMovieAd with "false", so whoever waits for that
// callback hears back in all three modes.
TEST(DesktopPluginTest, RewardedVideoEndsAsTheAdsModeSays) {
    struct Case {
        DesktopPlugin::AdMode ads;
        bool canShow;
        const char* body;  // null: no overlay
        const char* result;
    };
    const Case cases[] = {
        {DesktopPlugin::AdMode::Watch, true, "The video ends in 2 s", "true"},
        {DesktopPlugin::AdMode::Fail, true, "The video could not be played.", "false"},
        {DesktopPlugin::AdMode::None, false, nullptr, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ads));
        DesktopRun fresh(c.ads);
        EXPECT_EQ(fresh.bridge().callStatic("_IsCanShowVideo"), c.canShow);
        // At a time scale of 0 scaled time stands still. The countdown and the answer below can
        // arrive only if the plug-in counts unscaled time, and a video counted in game time would
        // never end.
        fresh.engine_.time().setTimeScale(0);  // the game pauses while the video plays
        fresh.bridge().call("_ShowMovieAd", {});
        EXPECT_FALSE(fresh.bridge().callStatic("_IsCanShowVideo")) << "one video at a time";
        if (c.body) {
            EXPECT_EQ(fresh.text("Dialog/Title"), "Rewarded video");
            EXPECT_EQ(fresh.text("Dialog/Body"), c.body);
        } else {
            EXPECT_EQ(fresh.overlay(), nullptr);
        }
        if (c.ads == DesktopPlugin::AdMode::Watch) {
            // 65 frames are about 1.08 s, past the first second but well before the second one, so
            // the countdown that began at 2 s has to read 1 s.
            fresh.frames(65);
            EXPECT_EQ(fresh.text("Dialog/Body"), "The video ends in 1 s");
        }
        // Steps until the answer comes instead of a fixed number of frames, since a mode without a
        // video need not take as long as one with it.
        ASSERT_TRUE(test::runFramesUntil(fresh.engine_, [&] {
            for (const auto& r : fresh.callbacks_->received)
                if (r.method == "FinishedPlayingMovieAd") return true;
            return false;
        }));
        EXPECT_EQ(fresh.callbacks_->received.back().argument, c.result);
        EXPECT_EQ(fresh.overlay(), nullptr);
        // Once the answer is out, the next video may be shown again exactly where the mode allows
        // videos at all.
        EXPECT_EQ(fresh.bridge().callStatic("_IsCanShowVideo"), c.canShow);
    }
}

TEST(DesktopPluginTest, InterstitialsStartAndFinishOnlyWhenAdsAreWatched) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    // Lets the callbacks that follow the plug-in's creation arrive and then drops them, so the
    // list compared below holds what the interstitials caused and nothing else.
    run.settle();
    run.callbacks_->received.clear();
    // The argument is the play count that decides: 2 brings no interstitial, 3 brings one. The
    // whole waiting time passes after the call with 2, so a late callback would be caught too.
    run.bridge().call("showOptionalAd", {2});
    run.settle();
    EXPECT_TRUE(run.callbacks_->received.empty()) << "not every play shows one";
    run.bridge().call("showOptionalAd", {3});
    run.settle();
    EXPECT_EQ(run.methodsReceived(), (std::vector<std::string>{"StartInterstial", "FinishInterstial"}));

    DesktopRun failing(DesktopPlugin::AdMode::Fail);
    failing.bridge().call("showOptionalAdRank", {});
    failing.settle();
    // PreparedMovieAd is the single callback expected here. An interstitial that fails to play
    // reports neither a start nor a finish, so the game is not left between the two.
    EXPECT_EQ(failing.methodsReceived(), (std::vector<std::string>{"PreparedMovieAd"}));
}

TEST(DesktopPluginTest, ShareOpensOneAddressThatDecodesToTheText) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    // Mixes multi-byte characters, a newline, both kinds of quotes and characters with a meaning
    // of their own in an address, such as &, #, + and ?. Left unescaped, # would end the query and
    // & would begin another parameter, cutting the shared text short.
    const std::string text =
        "うわーー！落ちたーー！\nスコア：12 #StackTumble & \"quoted\" 'single' 😀 a+b=c/d?e";
    run.bridge().call("launchTwitterWithMessage", {text});
    ASSERT_EQ(run.opened_.size(), 1u);
    const std::string prefix = "https://twitter.com/intent/tweet?text=";
    ASSERT_EQ(run.opened_[0].rfind(prefix, 0), 0u);
    std::string query = run.opened_[0].substr(prefix.size());
    // Only letters, digits, the marks -._~ and the % of an escape may remain. The cast matters
    // because isalnum is undefined for negative values, which bytes above 127 have where char is
    // signed.
    for (char c : query)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) ||
                    std::string("-._~%").find(c) != std::string::npos)
            << "unescaped '" << c << "'";
    EXPECT_EQ(percentDecode(query), text);
    // Escaping works on UTF-8 bytes, not characters: é becomes the two escapes %C3%A9, a space
    // becomes %20 rather than +, and ~ stays as it is.
    EXPECT_EQ(percentEncode("a b&#\n\"é~"), "a%20b%26%23%0A%22%C3%A9~");
}

// Each share gets the next number, and its text and picture carry the same one. The second share
// of the same picture therefore lands in share-2 and leaves share-1 as it was.
TEST(DesktopPluginTest, ShareWithAPictureKeepsBothInTheDataFolder) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    // The content is no image at all: keeping the picture must not depend on being able to decode
    // it.
    auto picture = run.dir_.write("Screenshot.png", "not really a png");
    run.bridge().call("launchTwitterWithImage", {"俺を落とすなよ！", picture.string()});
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
    // Quotes inside the name would break the line if the event were written without JSON escaping.
    run.bridge().call("reportToFlurry", {"Skin_3 \"ミッション\""});
    std::ifstream file(run.dir_ / DesktopPlugin::kAnalyticsFile);
    std::vector<std::string> events;
    for (std::string line; std::getline(file, line);) {
        // With exceptions turned off, a line that does not parse comes back as discarded, and the
        // ASSERT can then print the line itself.
        auto json = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << line;
        events.push_back(json.value("event", ""));
        // A time such as 2023-11-14T22:13:20Z has 20 characters, and a field that is not there
        // would have 0.
        EXPECT_EQ(json.value("time", "").size(), 20u) << line;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"PLAY_COUNT:10", "Skin_3 \"ミッション\""}));
}

// Runs the test from `dir` and goes back afterwards.
class InWorkingDirectory {
public:
    // The working directory belongs to the whole process, so the old one is noted before the
    // switch and put back by the destructor, also when a check leaves the block early. Copying is
    // deleted because a second destructor would switch directories once more.
    explicit InWorkingDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InWorkingDirectory() { std::filesystem::current_path(old_); }
    InWorkingDirectory(const InWorkingDirectory&) = delete;
    InWorkingDirectory& operator=(const InWorkingDirectory&) = delete;

private:
    std::filesystem::path old_;
};

TEST(DesktopPluginTest, WithoutADataFolderAnalyticsAndSharesAreNotKeptAnywhere) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    auto picture = run.dir_.write("Picture/Screenshot.png", "not really a png");
    // An empty folder joined with a file name gives a relative path, which would land wherever the
    // process happens to run. Switching to an empty working directory makes such a stray file show
    // up.
    run.engine_.platform().dataDir.clear();
    eng::test::TempDir working;
    {
        // The inner block restores the old directory before `working` is removed at the end of the
        // test, since some systems refuse to delete a directory that is in use.
        InWorkingDirectory here(working.path());
        run.bridge().call("reportToFlurry", {"PLAY_COUNT:10"});
        run.bridge().call("launchTwitterWithImage", {"text", picture.string()});
    }
    EXPECT_TRUE(std::filesystem::is_empty(working.path())) << "nothing lands in the working directory";
    EXPECT_EQ(run.opened_.size(), 1u) << "the share page still opens";
    EXPECT_TRUE(run.log_.contains(LogLevel::Warning, "no data folder; analytics.jsonl is not kept"));
    EXPECT_TRUE(run.log_.contains(LogLevel::Warning, "no data folder; Shares is not kept"));
}

TEST(DesktopPluginTest, AnAnalyticsOrShareFileThatCannotBeWrittenIsLogged) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    auto picture = run.dir_.write("Screenshot.png", "not really a png");
    // A data folder that is a file: nothing below it can be written, whoever runs the test.
    run.engine_.platform().dataDir = run.dir_.write("NotAFolder", "").string();
    run.bridge().call("reportToFlurry", {"PLAY_COUNT:10"});
    run.bridge().call("launchTwitterWithImage", {"text", picture.string()});
    // Three writes fail separately, and each has a warning of its own: the event, the copy of the
    // picture and the text beside it. The share page is opened regardless.
    EXPECT_TRUE(run.log_.contains(LogLevel::Warning, "cannot write the event 'PLAY_COUNT:10'"));
    EXPECT_TRUE(run.log_.contains(LogLevel::Warning, "cannot keep the shared picture"));
    EXPECT_TRUE(run.log_.contains(LogLevel::Warning, "share-1.txt'"));
    EXPECT_EQ(run.opened_.size(), 1u);
}

TEST(DesktopPluginTest, ACallOutsideTheTableFailsAsOnAndroid) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    // Methods are found by name and argument types together, written as JNI descriptors. One int
    // gives (I)V, while reportScore takes a board and a score, so the call matches nothing.
    run.bridge().call("reportScore", {1});
    EXPECT_TRUE(run.log_.contains(LogLevel::Error, "desktop plug-in: no method reportScore (I)V"));
    // callStatic looks for a method that returns a boolean, ()Z. showWallAd is known only as a
    // call without a result, so the lookup fails and the caller gets false.
    EXPECT_FALSE(run.bridge().callStatic("showWallAd"));
    EXPECT_TRUE(run.log_.contains(LogLevel::Error, "no method showWallAd ()Z"));
    // The right name and the right number of arguments, but a boolean where the text belongs. No
    // page may open from it.
    run.bridge().call("launchTwitterWithMessage", {true});
    EXPECT_TRUE(run.opened_.empty());
}

TEST(DesktopPluginTest, TheRunnersAdsModeReachesThePlugin) {
    struct Case {
        const char* mode;
        bool canShowVideo;
        bool logged;
    };
    // An empty mode counts as "watch". An unknown one such as "later" is logged as an error and
    // still lets videos show, so a mistyped mode is noticed without taking the ads away.
    const Case cases[] = {
        {"", true, false}, {"watch", true, false}, {"none", false, false}, {"later", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        eng::LogCapture log;
        eng::test::TestEngine engine;
        // Must be set before forDesktop, which takes the mode from the platform when it builds the
        // plug-in.
        engine.platform().adsMode = c.mode;
        auto module = NativeModule::forDesktop(engine.platform());
        module->bridge().createPlugin("com.stacktumble.game.CommonPlugin");
        EXPECT_EQ(module->bridge().callStatic("_IsCanShowVideo"), c.canShowVideo);
        EXPECT_EQ(log.contains(LogLevel::Error, std::string("unknown ads mode '") + c.mode + "'"), c.logged);
    }
}

TEST(DesktopPluginTest, EachDialogShowsItsTitleAndButtonsAndGoesWhenClosed) {
    struct Case {
        const char* method;
        std::vector<NativeArg> args;
        const char* title;
        std::vector<std::string> buttons;  // the last one closes it
    };
    const Case cases[] = {
        {"showLeaderBoard", {0}, "Leaderboards", {"Close"}},
        {"showWallAd", {}, "More games", {"Open", "Close"}},
        {"showReviewPopup", {}, "Enjoying Tower Test?", {"Rate", "Not now"}},
        {"showOptionalAdRank", {}, "Advertisement", {"Close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        // The review prompt stays away until enough plays are finished. The other dialogs do not
        // need this, but giving it to all of them keeps the loop the same.
        run.finishPlays(DesktopPlugin::kReviewMinimumPlays);
        EXPECT_EQ(run.overlay(), nullptr);
        run.bridge().call(c.method, c.args);
        run.frames(1);
        eng::SceneObject* root = run.overlay();
        ASSERT_NE(root, nullptr);
        // The overlay has to sit in the persistent scene rather than in the scene the game has
        // loaded at the moment.
        EXPECT_EQ(root->scene(), &run.engine_.persistentScene());
        EXPECT_EQ(run.text("Dialog/Title"), c.title);
        // Title and content make two children, and each button adds one: three for the
        // leaderboards, four for the review prompt. An extra button or a leftover child changes
        // the count.
        EXPECT_EQ(run.overlay("Dialog")->childCount(), 2 + c.buttons.size());
        for (const std::string& b : c.buttons) EXPECT_EQ(run.text("Dialog/" + b + "/Caption"), b);
        run.press(c.buttons.back());
        EXPECT_EQ(run.overlay(), nullptr);
        EXPECT_TRUE(run.opened_.empty()) << "closing opens nothing";
    }
}

TEST(DesktopPluginTest, AnOverlayTakesEveryTapMeantForTheGameUnderIt) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    // Stands in for the game's own interface: a canvas with its own camera and one large button.
    // The button counts clicks and also records whether the interface took the press, since game
    // code may read the input without being clicked.
    eng::SceneObject* canvas = run.engine_.createObject("Canvas");
    canvas->setLayer(eng::kUiLayer);
    eng::Camera* camera = canvas->addComponent<eng::Camera>();
    camera->depth = 10;
    camera->clear = false;
    canvas->addComponent<eng::UiRoot>();
    eng::SceneObject* play = run.engine_.createObject("Play", canvas);
    play->setLayer(eng::kUiLayer);
    play->setLocalPosition({0, 450, 0});  // above the dialog: under the dimmer only
    eng::Panel* picture = play->addComponent<eng::Panel>();
    picture->width = 600;
    picture->height = 120;
    picture->takesClicks = true;
    GameButton* game = play->addComponent<GameButton>();
    // Runs a frame before asking where the button lies on the screen, and the point is kept
    // because the same spot is tapped with the overlay up and again after it has closed.
    run.frames(1);
    eng::Vec2 playPoint = *run.engine_.screenPointOf(*play);

    run.bridge().call("showLeaderBoard", {0});
    run.frames(1);
    // One point lies over the game's button and one near a corner of the screen where no button
    // is. Both presses must count as taken by the interface and neither may reach the button.
    for (eng::Vec2 beside : {playPoint, eng::Vec2{20, 20}}) {
        run.tapAt(beside);
        EXPECT_TRUE(game->pressTaken);
        EXPECT_EQ(game->clicks, 0);
    }
    ASSERT_NE(run.overlay(), nullptr) << "a tap beside the buttons closes nothing";

    run.tapAt(*run.engine_.screenPointOf(*run.overlay("Dialog/Close")));
    EXPECT_EQ(run.overlay(), nullptr);
    // The same point now gets through, which shows that the button was reachable all along and
    // that the overlay alone had held the taps back.
    run.tapAt(playPoint);
    EXPECT_EQ(game->clicks, 1);
}

TEST(DesktopPluginTest, TheCloseButtonEndsAnInterstitialEarlyWithOneFinish) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    run.settle();
    run.callbacks_->received.clear();
    // Uses the plug-in's own interval as the play count, so this call is one that shows an
    // interstitial.
    run.bridge().call("showOptionalAd", {DesktopPlugin::kPlaysPerInterstitial});
    run.frames(2);
    EXPECT_EQ(run.methodsReceived(), (std::vector<std::string>{"StartInterstial"}));
    std::int64_t opened = run.engine_.time().frameCount();
    run.press("Close");
    run.frames(1);
    EXPECT_EQ(run.methodsReceived(), (std::vector<std::string>{"StartInterstial", "FinishInterstial"}));
    // The finish must come within half of the ad's normal length, which rules out that the timer
    // rather than the button ended it.
    EXPECT_LT(run.callbacks_->received.back().frame - opened, DesktopPlugin::kInterstitialSeconds * 60 / 2);
    EXPECT_EQ(run.overlay(), nullptr);
    // Runs past the moment when the timer would have fired; the count of one shows that closing
    // also ended the timer's claim to report.
    run.settle();
    EXPECT_EQ(run.received("FinishInterstial"), 1) << "the timer must not finish it again";
}

TEST(DesktopPluginTest, DialogsAskedForWhileOneIsUpWaitInLine) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    run.settle();
    run.callbacks_->received.clear();
    // As the leaderboard button does: the board, then its interstitial, in one frame.
    run.bridge().call("showLeaderBoard", {0});
    run.bridge().call("showOptionalAdRank", {});
    // A second request for a dialog that is already up or waiting is dropped with a warning and
    // not queued, so tapping the button repeatedly does not stack up boards.
    run.bridge().call("showLeaderBoard", {0});
    EXPECT_TRUE(run.log_.contains(eng::LogLevel::Warning, "leaderboard is up or waiting already"));
    run.frames(3);
    EXPECT_EQ(run.text("Dialog/Title"), "Leaderboards");
    // StartInterstial belongs to the moment the ad appears. Sent at the request, it would tell the
    // game of an ad that is still hidden behind the leaderboard.
    EXPECT_TRUE(run.callbacks_->received.empty()) << "the interstitial has not started";

    run.press("Close");
    EXPECT_EQ(run.text("Dialog/Title"), "Advertisement");
    run.settle();
    EXPECT_EQ(run.methodsReceived(), (std::vector<std::string>{"StartInterstial", "FinishInterstial"}));
    EXPECT_EQ(run.overlay(), nullptr) << "the second leaderboard request was dropped";
}

TEST(DesktopPluginTest, ScoresSurviveANewPluginOnTheSameDataFolder) {
    eng::test::TempDir data;
    {
        // The block destroys the first run before its file is read, so what is checked is on disk
        // and not merely in memory.
        DesktopRun first(DesktopPlugin::AdMode::Watch, data.path());
        for (auto [board, score] : {std::pair{1, 30}, {1, 50}, {2, 7}, {7, 12}, {1, 20}})
            first.bridge().call("reportScore", {board, score});
    }
    auto doc = nlohmann::json::parse(readText(data / DesktopPlugin::kLeaderboardsFile), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    // Board 1 received 30, 50 and 20. The best list is sorted from high to low, so it begins with
    // 50, while "latest" holds 20, the last one reported, which is what the player's rank is taken
    // from.
    EXPECT_EQ(doc["boards"]["1"]["best"][0],
              (nlohmann::json{{"score", 50}, {"time", "2023-11-14T22:13:20Z"}}));
    EXPECT_EQ(doc["boards"]["1"]["latest"]["score"], 20);

    DesktopRun second(DesktopPlugin::AdMode::Watch, data.path());
    second.bridge().call("showLeaderBoard", {0});
    // Boards 1 to 3 appear under their own headings even without scores. Board 7 has no name, so
    // it is shown by number, and it appears because it has a score.
    EXPECT_EQ(second.table(),
              "Endless: 1. 50, 2. 30, 3. 20 (you) | 30 seconds: 1. 7 (you) | 60 seconds: No scores yet | "
              "Board 7: 1. 12 (you)");
    second.bridge().call("getUserRanking", {});
    second.frames(2);
    // Board 1 holds 50, 30 and 20 and the latest score is 20, so a new plug-in that has seen no
    // play of its own still answers rank 3.
    EXPECT_EQ(second.rankLabel_->ranks, (std::vector<std::string>{"3"}));
}

TEST(DesktopPluginTest, TheLeaderboardShowsTheBestThreeAndTheOwnRankAndKeepsTheBestThousand) {
    eng::test::TempDir data;
    {
        // A board already full: scores 1000 down to 1, as a thousand earlier plays left it.
        nlohmann::json best = nlohmann::json::array();
        // Written from high to low, the order in which the plug-in itself keeps the list.
        for (int score = 1000; score >= 1; score--) best.push_back({{"score", score}, {"time", "t"}});
        nlohmann::json full = {
            {"boards", {{"1", {{"latest", {{"score", 1}, {"time", "t"}}}, {"best", best}}}}}};
        data.write(DesktopPlugin::kLeaderboardsFile, full.dump());
        DesktopRun run(DesktopPlugin::AdMode::Watch, data.path());
        // Three new scores push out the three lowest, 1, 2 and 3, which leaves 1003 down to 4: a
        // thousand again. The 2 reported next is below that lowest 4 and is not kept in the list,
        // but it still becomes the latest score.
        for (int score = 1001; score <= 1003; score++) run.bridge().call("reportScore", {1, score});
        run.bridge().call("reportScore", {1, 2});  // below every kept score, yet the latest
        run.bridge().call("showLeaderBoard", {0});
        // The latest score, below every kept one, is ranked after them all.
        EXPECT_EQ(run.table(),
                  "Endless: 1. 1003, 2. 1002, 3. 1001, 1001. 2 (you) | 30 seconds: No scores yet | "
                  "60 seconds: No scores yet");
    }
    DesktopRun again(DesktopPlugin::AdMode::Watch, data.path());
    auto doc = nlohmann::json::parse(readText(data / DesktopPlugin::kLeaderboardsFile));
    EXPECT_EQ(doc["boards"]["1"]["best"].size(), DesktopLeaderboards::kKeptPerBoard);
    EXPECT_EQ(doc["boards"]["1"]["best"].back()["score"], 4);
    again.bridge().call("getUserRanking", {});
    again.frames(2);
    // The rank comes out the same after a restart, because the latest score is stored apart from
    // the best list that it did not get into.
    EXPECT_EQ(again.rankLabel_->ranks, (std::vector<std::string>{"1001"}));
}

TEST(DesktopPluginTest, ADamagedLeaderboardsFileIsMovedAsideAndTheNextScoreKept) {
    // Each entry breaks a different rule: text that is cut short, a top level that is no object, a
    // board key that is no number, a score stored as a string, a score too large for 32 bits, and
    // bytes that are not JSON.
    const char* const damaged[] = {
        "{\"boards\": {\"1\": {\"latest\": {\"score\": 5, \"time\": \"t\"}, \"best\": [",  // cut short
        "[1, 2, 3]",
        "{\"boards\": {\"one\": {\"latest\": {\"score\": 5, \"time\": \"t\"}, \"best\": []}}}",
        "{\"boards\": {\"1\": {\"latest\": {\"score\": 5, \"time\": \"t\"}, \"best\": [{\"score\": "
        "\"9\"}]}}}",
        "{\"boards\": {\"1\": {\"latest\": {\"score\": 3000000000, \"time\": \"t\"}, \"best\": []}}}",
        "\xff\xfe\x00\x01",
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        const auto file = run.dir_ / DesktopPlugin::kLeaderboardsFile;
        // The file is written after the plug-in was created, so this works because the plug-in
        // does not read the leaderboards before they are needed.
        run.dir_.write(DesktopPlugin::kLeaderboardsFile, content);
        run.bridge().call("reportScore", {1, 42});
        EXPECT_TRUE(run.log_.contains(eng::LogLevel::Error, file.string()));
        auto aside = asideFiles(run.dir_.path(), DesktopPlugin::kLeaderboardsFile);
        ASSERT_EQ(aside.size(), 1u);
        // The damaged file must keep its content byte for byte under the new name, since it is the
        // only copy of the player's scores.
        EXPECT_EQ(readText(aside[0]), content) << "never lost";
        auto doc = nlohmann::json::parse(readText(file));
        // The new list begins with the reported score alone; nothing is taken over from the
        // damaged file, not even the parts that could still be read.
        EXPECT_EQ(doc["boards"]["1"]["best"],
                  (nlohmann::json::array({{{"score", 42}, {"time", "2023-11-14T22:13:20Z"}}})));
    }
}

TEST(DesktopPluginTest, AStoredScoreBeyondThirtyTwoBitsIsDamageNotMinusOne) {
    // Each value would turn into a believable score if it were cut to 32 bits: the first two
    // become -1, 2147483648 becomes -2147483648, and -2147483649 becomes 2147483647. They are kept
    // as text so that the digits reach the file unchanged.
    const char* const scores[] = {"18446744073709551615", "4294967295", "2147483648", "-2147483649"};
    for (const char* score : scores) {
        // Puts the bad number first into "latest" and then into "best", with the rest of the board
        // in order, so both places have to be checked when reading.
        for (bool inBest : {false, true}) {
            SCOPED_TRACE(std::string(score) + (inBest ? " in the best list" : " as the latest"));
            DesktopRun run(DesktopPlugin::AdMode::Watch);
            std::string entry = std::string(R"({"score": )") + score + R"(, "time": "t"})";
            run.dir_.write(DesktopPlugin::kLeaderboardsFile,
                           R"({"boards": {"1": {"latest": )" +
                               (inBest ? R"({"score": 5, "time": "t"})" : entry) + R"(, "best": [)" +
                               (inBest ? entry : "") + "]}}}");
            run.bridge().call("getUserRanking", {});
            run.frames(2);
            EXPECT_TRUE(run.rankLabel_->ranks.empty()) << "the damaged board is not ranked";
            EXPECT_TRUE(run.log_.contains(eng::LogLevel::Error, "is malformed"));
            EXPECT_EQ(asideFiles(run.dir_.path(), DesktopPlugin::kLeaderboardsFile).size(), 1u);
        }
    }
}

TEST(DesktopPluginTest, ALeaderboardsFileThatCannotBeMovedIsNeverSavedOver) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    run.dir_.write("Locked/" + std::string(DesktopPlugin::kLeaderboardsFile), "not json");
    run.engine_.platform().dataDir = (run.dir_ / "Locked").string();
    // Reading and entering the folder stay allowed while creating and renaming in it do not. The
    // plug-in can therefore see that the file is damaged but cannot move it aside.
    std::filesystem::permissions(run.dir_ / "Locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permissions do not bind some users, such as root. If the probe file can be written the
    // condition cannot be set up, so the test is skipped after giving the folder back its rights.
    if (std::filesystem::path probe = run.dir_ / "Locked/probe"; std::ofstream(probe).good()) {
        std::filesystem::permissions(run.dir_ / "Locked", std::filesystem::perms::owner_all);
        GTEST_SKIP() << "running as a user who may write anywhere";
    }
    run.bridge().call("reportScore", {1, 42});
    // Rights are restored before the checks, so that the file can be read back and the temporary
    // folder removed even if a check fails.
    std::filesystem::permissions(run.dir_ / "Locked", std::filesystem::perms::owner_all);
    EXPECT_TRUE(run.log_.contains(eng::LogLevel::Error, "cannot be moved"));
    EXPECT_TRUE(run.log_.contains(eng::LogLevel::Error, "not saving the leaderboards"));
    // With no way to keep the old content elsewhere, the new score is given up: the file must
    // still hold exactly what it held before.
    EXPECT_EQ(readText(run.dir_ / "Locked" / DesktopPlugin::kLeaderboardsFile), "not json");
}

TEST(DesktopPluginTest, TheRankIsThatOfTheLatestScoreAmongTheKeptOnes) {
    struct Case {
        const char* method;
        std::vector<std::pair<int, int>> reports;  // board, score
        const char* rank;
    };
    // The rank is one more than the number of scores on the same board above the latest one. After
    // 30, 50, 40 only 50 is higher, so the rank is 2; after -5, 0, -9 two are higher, so it is 3.
    // Equal scores do not push each other down.
    const Case cases[] = {
        {"getUserRanking", {{1, 30}, {1, 50}, {1, 40}}, "2"},
        {"getUserRanking", {{1, 30}, {1, 50}, {1, 70}}, "1"},
        {"getUserRanking", {{1, 40}, {1, 10}, {1, 40}}, "1"},  // equal scores share a rank
        {"getUserRanking", {{1, 30}, {1, 20}, {1, 20}}, "2"},
        {"getUserRanking", {{1, 5}, {2, 90}, {3, 80}}, "1"},  // other boards do not count
        {"getUserRanking30s", {{2, 10}, {1, 99}, {2, 30}, {2, 20}}, "2"},
        {"getUserRanking60s", {{3, -5}, {3, 0}, {3, -9}}, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + std::string(" after ") + std::to_string(c.reports.size()) + " reports, " +
                     c.rank);
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        for (auto [board, score] : c.reports) run.bridge().call("reportScore", {board, score});
        run.bridge().call(c.method, {});
        run.frames(2);
        EXPECT_EQ(run.rankLabel_->ranks, (std::vector<std::string>{c.rank}));
    }
}

TEST(DesktopPluginTest, RankAnswersGoOutAtMostOnceASecond) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    run.bridge().call("reportScore", {2, 10});
    // Five requests, six frames apart, take 30 frames. The first is answered soon, and the rest
    // fall within the same second and must not each get an answer of their own.
    for (int i = 0; i < 5; i++) {
        run.bridge().call("getUserRanking30s", {});
        run.frames(6);
    }
    run.frames(20);  // 50 frames: still inside the first second
    EXPECT_EQ(run.rankLabel_->ranks.size(), 1u) << "five quick requests, one answer";

    // The label asks again after each answer; a score reported meanwhile shows in the next one.
    run.rankLabel_->reask = "getUserRanking30s";
    run.bridge().call("reportScore", {2, 20});
    // 240 more frames make 290 in all. At one answer every 60 frames or so, they come near frames
    // 1, 61, 121, 181 and 241; the next would be due after the end, hence five.
    run.frames(60 * 4);
    const auto& frames = run.rankLabel_->frames;
    ASSERT_EQ(frames.size(), 5u);
    for (std::size_t i = 1; i < frames.size(); i++) {
        // The lower limit is the rule itself. One frame more is allowed above it, because steps of
        // 1/60 s added up in floating point may reach a second slightly late.
        EXPECT_GE(frames[i] - frames[i - 1], 60) << "answer " << i;
        EXPECT_LE(frames[i] - frames[i - 1], 61) << "answer " << i;
    }
    EXPECT_EQ(run.rankLabel_->ranks.front(), "1");
    EXPECT_EQ(run.rankLabel_->ranks.back(), "1");
}

TEST(DesktopPluginTest, NoScoreOnABoardMeansNoRankAnswerLoggedOnce) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    run.bridge().call("reportScore", {1, 10});
    for (int i = 0; i < 3; i++) {
        run.bridge().call("getUserRanking60s", {});
        // 70 frames are more than a second, so the limit on answers cannot be the reason for the
        // silence: there is none because board 3 has no score.
        run.frames(70);
    }
    EXPECT_TRUE(run.rankLabel_->ranks.empty());
    // Three requests but one log entry; a label that keeps asking would otherwise fill the log.
    EXPECT_EQ(run.log_.count(eng::LogLevel::Info, "no score on 60 seconds yet"), 1);
    run.bridge().call("reportScore", {3, 10});
    run.bridge().call("getUserRanking60s", {});
    run.frames(2);
    EXPECT_EQ(run.rankLabel_->ranks, (std::vector<std::string>{"1"}));
}

// The quota over a run of records: each step finishes plays, then asks as a new record does.
TEST(DesktopPluginTest, TheReviewPromptKeepsItsQuotaOverARunOfRecords) {
    struct Step {
        double days;  // since the start
        int plays;    // finished before asking
        bool newPlugin;
        const char* answer;  // the button pressed; null: the prompt must not show
    };
    struct Run {
        const char* name;
        std::vector<Step> steps;
        nlohmann::json kept;  // review_prompt.json at the end
    };
    // The prompt needs five finished plays, a week since it was last shown, fewer than two
    // refusals and no rating yet. Day 6.9 is too early and day 7 is enough. The stored play count
    // stops at 5 however many follow, and "declined" is absent while it is zero.
    const Run runs[] = {
        {"declined twice",
         {{0, 1, false, nullptr},    // the tutorial play
          {0, 3, false, nullptr},    // four plays
          {0, 1, false, "Not now"},  // the fifth
          {1, 1, false, nullptr},
          {6.9, 1, false, nullptr},
          {7, 1, false, "Not now"},  // a week on
          {30, 1, true, nullptr},
          {400, 1, false, nullptr}},  // declined twice: never again
         {{"rated", false}, {"declined", 2}, {"plays", 5}, {"lastShown", kStart + 7 * kDay}}},
        {"rated",
         {{0, 5, false, "Rate"}, {8, 1, false, nullptr}, {400, 1, true, nullptr}},
         {{"rated", true}, {"plays", 5}, {"lastShown", kStart}}},
        {"plays kept with the data",
         {{0, 3, false, nullptr},
          {0, 1, true, nullptr},
          {0, 1, true, "Not now"},
          {3, 1, true, nullptr},
          {10, 0, true, "Rate"}},
         {{"rated", true}, {"declined", 1}, {"plays", 5}, {"lastShown", kStart + 10 * kDay}}},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        // The folder outlives the runs that replace one another inside the loop, so the counts
        // have to come back from the file.
        eng::test::TempDir data;
        auto run = std::make_unique<DesktopRun>(DesktopPlugin::AdMode::Watch, data.path());
        for (const Step& s : r.steps) {
            SCOPED_TRACE("day " + std::to_string(s.days));
            if (s.newPlugin) run = std::make_unique<DesktopRun>(DesktopPlugin::AdMode::Watch, data.path());
            // Moves the clock before the plays and the question. The days are cut to whole
            // seconds: 6.9 days are 596160 s, against 604800 for a week.
            run->now_ = kStart + static_cast<std::int64_t>(s.days * kDay);
            run->finishPlays(s.plays);
            run->bridge().call("showReviewPopup", {});
            run->frames(1);
            if (!s.answer) {
                EXPECT_EQ(run->overlay(), nullptr);
                continue;
            }
            ASSERT_NE(run->overlay(), nullptr);
            // Empties the record of opened pages, so the check below sees only what this answer
            // opened.
            run->opened_.clear();
            run->press(s.answer);
            EXPECT_EQ(run->overlay(), nullptr);
            if (std::string(s.answer) == "Rate")
                EXPECT_EQ(run->opened_,
                          (std::vector<std::string>{"https://store.example/app/com.example.tower"}));
            else
                EXPECT_TRUE(run->opened_.empty());
        }
        EXPECT_EQ(nlohmann::json::parse(readText(data / DesktopPlugin::kReviewFile)), r.kept);
    }
}

TEST(DesktopPluginTest, AReviewFileWithBadCountsIsMovedAsideAndCountsAgain) {
    // Each value is wrong in its own way: negative, a string, a fraction, and 4294967296, which
    // would become 0 if cut to 32 bits. A tolerant reading of "5" as a number would let the prompt
    // show too early.
    for (const char* bad :
         {R"({"plays": -1})", R"({"plays": "5"})", R"({"declined": 2.5})", R"({"declined": 4294967296})"}) {
        SCOPED_TRACE(bad);
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        run.dir_.write(DesktopPlugin::kReviewFile, bad);
        // One play short of the minimum, so the prompt must stay away. A single further play
        // brings it up, which shows that counting began at zero and that these plays were kept.
        run.finishPlays(DesktopPlugin::kReviewMinimumPlays - 1);
        run.bridge().call("showReviewPopup", {});
        run.frames(1);
        EXPECT_EQ(run.overlay(), nullptr) << "its plays count from 0";
        EXPECT_EQ(asideFiles(run.dir_.path(), DesktopPlugin::kReviewFile).size(), 1u);
        run.finishPlays(1);
        run.bridge().call("showReviewPopup", {});
        run.frames(1);
        EXPECT_NE(run.overlay(), nullptr);
    }
}

TEST(DesktopPluginTest, AnImpossibleLastShowingNeverHoldsTheReviewPromptBack) {
    struct Case {
        const char* lastShown;
        bool damaged;  // moved aside
    };
    // The smallest 64-bit value would overflow when subtracted from the present time, and
    // 18446744073709551615 read as signed is -1. The largest signed value is a valid number and is
    // not damage, but as a time in the future it would block the prompt for good if it were
    // obeyed.
    const Case cases[] = {
        {"-9223372036854775808", true},
        {"-1", true},
        {"18446744073709551615", true},
        {"9223372036854775807", false},  // in the future: the clock was set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastShown);
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        run.dir_.write(DesktopPlugin::kReviewFile,
                       std::string(R"({"rated": false, "lastShown": )") + c.lastShown + "}");
        run.finishPlays(DesktopPlugin::kReviewMinimumPlays);
        run.bridge().call("showReviewPopup", {});
        run.frames(1);
        EXPECT_NE(run.overlay(), nullptr) << "the prompt shows";
        EXPECT_EQ(asideFiles(run.dir_.path(), DesktopPlugin::kReviewFile).size(), c.damaged ? 1u : 0u);
        auto doc = nlohmann::json::parse(readText(run.dir_ / DesktopPlugin::kReviewFile));
        // The impossible time is replaced by the time of this showing, so the usual week counts
        // from here.
        EXPECT_EQ(doc["lastShown"], kStart) << "and its showing is kept";
    }
}

TEST(DesktopPluginTest, MoreAppsCallsOpenThePageTheirSettingNames) {
    struct Case {
        const char* method;
        const char* language;
        bool throughWallAd;  // the wall ad's "Open" button, which follows the system language
        const char* page;
    };
    // The first two calls name their language themselves, and the system language is set to the
    // other one to show that it has no say. The wall ad does follow it.
    const Case cases[] = {
        {"showCommonWebJPN", "en", false, "https://more.example/ja"},
        {"showCommonWebUSA", "ja", false, "https://more.example/en"},
        {"showWallAd", "ja", true, "https://more.example/ja"},
        {"showWallAd", "en", true, "https://more.example/en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.language);
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        run.engine_.platform().systemLanguage = c.language;
        run.bridge().call(c.method, {});
        if (c.throughWallAd) {
            // The wall ad is a dialog: asking for it opens no page, and the browser is used only
            // once the player presses Open.
            EXPECT_TRUE(run.opened_.empty());
            run.press("Open");
            EXPECT_EQ(run.overlay(), nullptr);
        }
        EXPECT_EQ(run.opened_, (std::vector<std::string>{c.page}));
    }
}

TEST(DesktopPluginTest, TheLeaderboardTableFitsItsFrameAtEveryScreenSize) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::int32_t>>
            scores;            // reported in order; the last per board is its latest
        const char* lastLine;  // how the table ends, in English; elsewhere its words in the language
    };
    std::vector<std::pair<int, std::int32_t>> three, nine;
    for (int board : {1, 2, 3}) {
        // The widest numbers a score can have. The lowest int is written as -2147483647 - 1
        // because the literal 2147483648 does not fit an int before the minus applies. Reported
        // last, it ranks fifth and needs a row below the three best.
        for (std::int32_t score : {2147483647, 2147483646, 2000000000, 1999999999})
            three.push_back({board, score});
        three.push_back({board, -2147483647 - 1});  // the latest, below the best: its own row
    }
    // Nine boards with five scores each are more than the frame has room for, so the table has to
    // end with a line about the boards left out.
    for (int board = 1; board <= 9; board++)
        for (std::int32_t score : {900000000, 800000000, 700000000, 600000000, -5})
            nine.push_back({board, score});
    const Case cases[] = {
        {"three boards with long scores, each player's own rank below the best", three, "-2147483648 (you)"},
        {"nine boards", nine, "more boards"},
    };
    for (const Case& c : cases) {
        for (const char* language : {"en", "ja", "zh-Hans", "zh-Hant"})
            for (eng::Screen screen :
                 {eng::Screen{640, 1136}, eng::Screen{1080, 2340}, eng::Screen{1536, 2048}}) {
                SCOPED_TRACE(std::string(c.name) + " in " + language + " at " + std::to_string(screen.width) +
                             " x " + std::to_string(screen.height));
                DesktopRun run(DesktopPlugin::AdMode::Watch);
                ASSERT_TRUE(run.drawnIn(language, screen));
                for (auto [board, score] : c.scores) run.bridge().call("reportScore", {board, score});
                run.bridge().call("showLeaderBoard", {0});
                run.frames(2);  // labels know their size once drawn

                std::string table = run.table();
                std::string lastLine = c.lastLine;
                // In other languages the closing line is read from the More label itself, so the
                // test needs no copy of the translation. It only makes sure that the English word
                // is gone.
                if (lastLine == "more boards" && std::string(language) != "en") {
                    eng::SceneObject* more = run.overlay("Dialog/Table/More");
                    ASSERT_NE(more, nullptr) << table;
                    lastLine = more->getComponent<eng::Label>()->text;
                    EXPECT_EQ(lastLine.find("more"), std::string::npos) << lastLine << " is not translated";
                }
                EXPECT_NE(table.find(lastLine), std::string::npos) << table;
                // The last place where the line occurs must reach exactly to the end of the text;
                // anything drawn after it would fail here.
                EXPECT_EQ(table.rfind(lastLine) + lastLine.size(), table.size()) << table;
                eng::SceneObject* dialog = run.overlay("Dialog");
                ASSERT_NE(dialog, nullptr);
                std::optional<Box> frame = boxOf(*dialog),
                                   ribbon = boxOf(*run.overlay("Dialog/Title/Ribbon")),
                                   close = boxOf(*run.overlay("Dialog/Close"));
                ASSERT_TRUE(frame && ribbon && close);
                EXPECT_EQ(run.overlay("Dialog")->getComponent<eng::Sprite>()->spriteName,
                          "popup_frame_board");
                int lines = 0;
                float lowest = frame->top;
                forEachBelow(*dialog, [&](eng::SceneObject& o) {
                    if (!o.getComponent<eng::Label>()) return;
                    std::optional<Box> b = boxOf(o);
                    // This ASSERT leaves the lambda and not the test, so one unmeasured label is
                    // reported and the remaining ones are still checked.
                    ASSERT_TRUE(b) << o.path() << " has no size: it was not drawn";
                    EXPECT_TRUE(b->inside(*frame)) << o.path() << " " << *b << " leaves the frame " << *frame;
                    // Title and captions also have to stay inside the frame, but the limits below
                    // concern the rows, which must keep between the ribbon and Close and 20 units
                    // away from both sides.
                    if (!o.isDescendantOf(*run.overlay("Dialog/Table"))) return;
                    lines++;
                    EXPECT_LT(b->top, ribbon->bottom) << o.path() << " " << *b << " runs into the title";
                    EXPECT_GT(b->bottom, close->top) << o.path() << " " << *b << " runs under Close";
                    EXPECT_LT(b->right, frame->right - 20) << o.path();
                    EXPECT_GT(b->left, frame->left + 20) << o.path();
                    lowest = std::min(lowest, b->bottom);
                });
                // Guards against a table that passes because it has hardly any labels to check.
                EXPECT_GT(lines, 12);
                // Rows of one section never overlap: each lies below the one before.
                forEachBelow(*run.overlay("Dialog/Table"), [&](eng::SceneObject& section) {
                    float above = frame->top;
                    // The callback also visits headings and rows, but those have no Row1 and drop
                    // straight through. The limit starts again at the frame's top for each
                    // section, and half a unit of overlap is allowed for rounding.
                    for (int r = 1; eng::SceneObject* row = section.find("Row" + std::to_string(r)); r++) {
                        std::optional<Box> score = boxOf(*row->find("Score"));
                        ASSERT_TRUE(score);
                        EXPECT_LE(score->top, above + 0.5f) << row->path();
                        above = score->bottom;
                    }
                });
            }
    }
}

// Every dialog and the share notice, in every language: titles, bodies and captions stay in their frames,
// and no words are left in English.
TEST(DesktopPluginTest, EveryDialogFitsItsFrameInEveryLanguage) {
    struct Case {
        const char* method;
        std::vector<NativeArg> args;
        const char* title;  // in English
    };
    const Case cases[] = {
        {"showWallAd", {}, "More games"},
        {"showReviewPopup", {}, "Enjoying Tower Test?"},
        {"showOptionalAdRank", {}, "Advertisement"},
        {"_ShowMovieAd", {}, "Rewarded video"},
    };
    for (const Case& c : cases) {
        for (const char* language : {"en", "ja", "zh-Hans", "zh-Hant"}) {
            for (eng::Screen screen : {eng::Screen{640, 1136}, eng::Screen{1536, 2048}}) {
                SCOPED_TRACE(std::string(c.method) + " in " + language + " at " +
                             std::to_string(screen.width));
                DesktopRun run(DesktopPlugin::AdMode::Watch);
                ASSERT_TRUE(run.drawnIn(language, screen));
                // Needed for the review prompt alone, which would otherwise not open.
                run.finishPlays(DesktopPlugin::kReviewMinimumPlays);
                run.bridge().call(c.method, c.args);
                run.frames(2);
                eng::SceneObject* dialog = run.overlay("Dialog");
                ASSERT_NE(dialog, nullptr);
                // Compares two truths: the title equals the English one exactly when the language
                // is English. A title left untranslated fails in the other three languages.
                EXPECT_EQ(run.text("Dialog/Title") == c.title, std::string(language) == "en")
                    << run.text("Dialog/Title");
                std::optional<Box> frame = boxOf(*dialog);
                ASSERT_TRUE(frame);
                std::optional<Box> body = boxOf(*run.overlay("Dialog/Body"));
                ASSERT_TRUE(body);
                int labels = 0;
                forEachBelow(*dialog, [&](eng::SceneObject& o) {
                    if (!o.getComponent<eng::Label>()) return;
                    labels++;
                    std::optional<Box> b = boxOf(o);
                    ASSERT_TRUE(b) << o.path() << " has no size: it was not drawn";
                    EXPECT_TRUE(b->inside(*frame)) << o.path() << " " << *b << " leaves the frame " << *frame;
                    if (o.name() == "Caption") {
                        // Buttons lie below the body, so the top edge of a caption must stay under
                        // the body's bottom edge even where a translation needs more lines.
                        EXPECT_GT(body->bottom, b->top) << o.path() << " runs into the body";
                    }
                });
                EXPECT_GE(labels, 3);
            }
        }
    }
    for (const char* language : {"en", "ja", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(std::string("the share notice in ") + language);
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        ASSERT_TRUE(run.drawnIn(language, eng::Screen{640, 1136}));
        // The longest notice: no browser, no clipboard, and the picture kept.
        run.engine_.platform().openUrl = [](const std::string&) { return false; };
        auto picture = run.dir_.write("Screenshot.png", "not really a png");
        run.bridge().call("launchTwitterWithImage", {"hello", picture.string()});
        run.frames(2);
        // As with the titles, the English opening must appear in English and in no other language.
        EXPECT_EQ(run.notice().starts_with("No browser could open the share page,"),
                  std::string(language) == "en")
            << run.notice();
        eng::SceneObject* text = run.engine_.find(std::string(DesktopOverlay::kNoticeObjectName) + "/Text");
        eng::SceneObject* noticeFrame =
            run.engine_.find(std::string(DesktopOverlay::kNoticeObjectName) + "/Frame");
        ASSERT_TRUE(text && noticeFrame);
        std::optional<Box> t = boxOf(*text), f = boxOf(*noticeFrame);
        ASSERT_TRUE(t && f);
        EXPECT_TRUE(t->inside(*f)) << *t << " leaves " << *f;
    }
}

// The table reads like a ranking: skipped ranks show as a line of their own, and the player's best
// is tagged apart from the latest play.
TEST(DesktopPluginTest, TheLeaderboardMarksSkippedRanksAndThePlayersBest) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> scores;  // on board 1; the last is the latest
        const char* endless;               // its rows in order, as drawn
    };
    // Six scores with the latest at rank 6 leave out ranks 4 and 5, which the "…" line stands for.
    // With four scores rank 4 follows directly on rank 3 and no gap is drawn. A single play is
    // both the best and the latest, so its row carries both tags.
    const Case cases[] = {
        {"the latest far below the best",
         {200, 100, 25, 10, 8, 5},
         "1. 200 best, 2. 100, 3. 25, \u2026, 6. 5 you"},
        {"the latest right under the best shown", {200, 100, 25, 5}, "1. 200 best, 2. 100, 3. 25, 4. 5 you"},
        {"the latest is the best", {30, 10, 50}, "1. 50 best you, 2. 30, 3. 10"},
        {"one play", {12}, "1. 12 best you"},
    };
    auto textOf = [](eng::SceneObject* o) {
        eng::Label* l = o ? o->getComponent<eng::Label>() : nullptr;
        return l ? l->text : std::string("?");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        for (std::int32_t score : c.scores) run.bridge().call("reportScore", {1, score});
        run.bridge().call("showLeaderBoard", {0});
        eng::SceneObject* section = run.overlay("Dialog/Table/Endless");
        ASSERT_NE(section, nullptr);
        std::string rows;
        for (std::size_t i = 0; i < section->childCount(); i++) {
            eng::SceneObject* o = section->child(i);
            if (o->name() == "Heading") continue;
            rows += rows.empty() ? "" : ", ";
            // A gap is one label without Rank or Score children, so its text is taken as it is.
            if (o->name().rfind("Gap", 0) == 0) {
                rows += textOf(o);
                continue;
            }
            rows += textOf(o->find("Rank")) + " " + textOf(o->find("Score"));
            if (o->find("Best")) rows += " best";
            if (o->find("You")) rows += " you";
        }
        EXPECT_EQ(rows, c.endless);
    }
}

TEST(DesktopPluginTest, TheDimmerCoversTheWholeViewAtEverySizeAndFollowsIt) {
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    run.bridge().call("showLeaderBoard", {0});
    // One dialog stays open through all the sizes, so the dimmer must follow each change. The list
    // turns the screen to landscape and ends where it began, which makes the dimmer shrink as well
    // as grow.
    for (eng::Screen screen : {eng::Screen{640, 1136}, eng::Screen{1536, 2048}, eng::Screen{1080, 2340},
                               eng::Screen{2340, 1080}, eng::Screen{640, 1136}}) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        eng::setScreenSize(run.engine_, screen);
        run.frames(1);
        eng::Panel* dimmer = run.overlay("Dimmer")->getComponent<eng::Panel>();
        float scale = screen.scaleFromReference();
        // The view in reference units, and a unit over it on each side, never the 20000 it once was.
        EXPECT_NEAR(dimmer->width, screen.width / scale + 2, 0.01f);
        EXPECT_NEAR(dimmer->height, screen.height / scale + 2, 0.01f);
        EXPECT_TRUE(dimmer->takesClicks);
    }
}

TEST(DesktopPluginTest, AShareTellsThePlayerWhatHappenedAndCopiesTheTextWithoutABrowser) {
    struct Case {
        const char* name;
        bool browser;
        bool clipboard;  // false: none at all, as in a headless run
        const char* notice;
    };
    const Case cases[] = {
        {"a browser", true, true, "The share page is open in your browser."},
        {"no browser, a clipboard", false, true,
         "No browser could open the share page.\nThe text is copied to the clipboard."},
        {"no browser, no clipboard", false, false,
         "No browser could open the share page,\nand there is no clipboard to copy the text to."},
    };
    const std::string text = "スコア：12 #StackTumble 😀";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        std::vector<std::string> copied;
        run.engine_.platform().openUrl = [&](const std::string&) { return c.browser; };
        // Without a clipboard the hook stays unset, so the plug-in has to tell "no clipboard" by
        // the absence of the function.
        if (c.clipboard) {
            run.engine_.platform().copyText = [&](const std::string& t) {
                copied.push_back(t);
                return true;
            };
        }
        run.bridge().call("launchTwitterWithMessage", {text});
        run.frames(1);
        EXPECT_EQ(run.notice(), c.notice);
        // Copying is the fallback: the text goes to the clipboard only when no browser opened, and
        // an open browser leaves what the player had copied alone.
        EXPECT_EQ(copied,
                  c.browser || !c.clipboard ? std::vector<std::string>{} : std::vector<std::string>{text});
        EXPECT_EQ(run.overlay(), nullptr) << "a notice is no dialog: the game goes on under it";
        // Two frames past the full showing time, which allows for rounding in the added steps and
        // for the removal itself.
        run.frames(static_cast<int>(DesktopPlugin::kNoticeSeconds * 60) + 2);
        EXPECT_EQ(run.engine_.find(DesktopOverlay::kNoticeObjectName), nullptr);
    }

    // With a picture, the notice says where it is kept.
    DesktopRun run(DesktopPlugin::AdMode::Watch);
    run.dir_.write("Screenshot.png", "picture");
    run.bridge().call("launchTwitterWithImage", {text, (run.dir_ / "Screenshot.png").string()});
    run.frames(1);
    EXPECT_EQ(run.notice(),
              "The share page is open in your browser.\nThe picture is kept as Shares/share-1.png.");
}

// The browser's answer may come frames later; until it does the notice claims nothing, and a
// browser that would not start leaves the text on the clipboard.
TEST(DesktopPluginTest, AShareNoticeWaitsForTheBrowsersAnswer) {
    struct Case {
        bool opened;
        const char* notice;
        std::vector<std::string> copied;
    };
    const std::string text = "Score 12 #StackTumble";
    const Case cases[] = {
        {true, "The share page is open in your browser.", {}},
        {false, "No browser could open the share page.\nThe text is copied to the clipboard.", {text}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened ? "opened" : "refused");
        DesktopRun run(DesktopPlugin::AdMode::Watch);
        std::function<void(bool)> answer;
        std::vector<std::string> asked, copied;
        // Only keeps the callback, so the test decides when the browser answers. The run's plain
        // openUrl is set too, and the single entry in `asked` shows that the plug-in went through
        // this one.
        run.engine_.platform().openUrlThen = [&](const std::string& url, std::function<void(bool)> done) {
            asked.push_back(url);
            answer = std::move(done);
        };
        run.engine_.platform().copyText = [&](const std::string& t) {
            copied.push_back(t);
            return true;
        };
        run.bridge().call("launchTwitterWithMessage", {text});
        // Half a second without an answer. A notice here would be a guess, and one that says the
        // page is open might turn out wrong.
        run.frames(30);
        EXPECT_EQ(asked, std::vector<std::string>{DesktopPlugin::shareAddress(text)});
        EXPECT_EQ(run.engine_.find(DesktopOverlay::kNoticeObjectName), nullptr)
            << "no word before the answer";
        ASSERT_TRUE(answer);
        answer(c.opened);
        run.frames(1);
        EXPECT_EQ(run.notice(), c.notice);
        EXPECT_EQ(copied, c.copied);
    }
}

TEST(PercentEncodingTest, BrokenEscapesDoNotDecode) {
    // Covers an escape without digits, one with a single digit, a wrong character in either place,
    // and a percent sign followed by another. All of them give no result at all instead of a
    // partly decoded text.
    for (const char* bad : {"%", "abc%4", "%G1", "%1g", "x%%"})
        EXPECT_EQ(percentDecode(bad), std::nullopt) << bad;
    // Lowercase hex digits are accepted as well, although percentEncode writes capitals.
    EXPECT_EQ(percentDecode("%e3%81%82"), "あ");
}

}  // namespace
}  // namespace st
