#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"
#include "engine/platform/app.h"
#include "engine/platform/screen_size.h"
#include "engine/ui/button.h"
#include "engine/ui/click_area.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/app/game_types.h"
#include "game/app/main_manager.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/services/native_module.h"
#include "game/tower/tile_sprite.h"
#include "tests/game/layout/screen_elements.h"
#include "tests/game/tower/tower_play_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace st::test {
namespace {

/// A screen the game is shown on: its pixel size and the model name the device reports.
struct Device {
    const char* name;  // for the test's name
    int width;
    int height;
    std::string model;
};

const std::string kDesktopModel = eng::PlatformInfo{}.deviceModel;

const Device kDevices[] = {
    {"640x960", 640, 960, kDesktopModel},
    {"640x1136", 640, 1136, kDesktopModel},
    {"1080x1920", 1080, 1920, kDesktopModel},
    {"1080x2340", 1080, 2340, kDesktopModel},
    {"1536x2048Tablet", 1536, 2048, "iPad13,8"},
    // A wide desktop window: the same shape as the tablet, without its layout.
    {"1536x2048Desktop", 1536, 2048, kDesktopModel},
};

// Pixels an edge may stray past the screen (a filtered edge, rounding).
constexpr float kEdgeTolerance = 1;
// The smallest button side a finger hits reliably, in pixels of a 640 wide screen; wider screens
// ask for proportionally more.
constexpr float kMinButtonSide = 40;
// Frames for entrance animations and page switches to come to rest.
constexpr int kSettleFrames = 120;

class ScreenFit;

/// A state of a scene the player can see, and how a player gets there.
struct SceneState {
    const char* name;
    void (ScreenFit::*reach)();
};

class ScreenFit : public TowerPlayRun, public ::testing::WithParamInterface<std::tuple<int, int>> {
public:
    void title() {
        start("Title");
        frames(kSettleFrames);
    }
    void modePage() {
        start("Title");
        PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
        UserData::setCurrentScene(0);
        moveTo("ModeSelect");
        frames(kSettleFrames);
        ASSERT_EQ(sceneName(), "ModeSelect");
        ASSERT_TRUE(shown("Canvas/Mode"));
    }
    void challengePage() { pageByTap("Canvas/Mode/Buttons/Challenge", "Canvas/Challenge"); }
    void missionPage() { pageByTap("Canvas/Mode/Buttons/Mission", "Canvas/Mission"); }
    /// An endless play that has begun, with its interface up.
    void play() {
        startPlay(0, 0);
        frames(kSettleFrames);
        ASSERT_TRUE(manager()->IsPlayingGame());
    }
    /// The result of a real endless play that ended in a loss.
    void result() {
        startPlay(0, 0);
        PrefsUtility::Save(PrefKey::RESULT_TUTORIAL, false);
        manager()->AddScore(120, 0);
        manager()->AddCoin(3);
        manager()->End(false, 0, false);
        ASSERT_TRUE(runUntil([&] { return sceneName() == "Result"; }, 600));
        frames(kSettleFrames);
    }
    void gacha() {
        start("Title");
        moveTo("Gacha");
        frames(kSettleFrames);
        ASSERT_EQ(sceneName(), "Gacha");
    }
    void characters() {
        start("Title");
        PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
        moveTo("Collection");
        frames(kSettleFrames);
        ASSERT_EQ(sceneName(), "Collection");
    }
    void skins() {
        characters();
        if (HasFatalFailure()) return;
        tapShown("Canvas/Tabs/TabSkin");
        frames(kSettleFrames);
        ASSERT_TRUE(shown("Canvas/Contents/Skins"));
    }

protected:
    bool shown(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        return o && o->activeInHierarchy();
    }
    void tapShown(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
        tap(*o);
        frames(1);
    }
    void pageByTap(const std::string& button, const std::string& page) {
        modePage();
        if (HasFatalFailure()) return;
        tapShown(button);
        if (HasFatalFailure()) return;
        frames(kSettleFrames);
        ASSERT_TRUE(shown(page)) << "a tap on " << button << " did not open " << page;
    }
};

const SceneState kStates[] = {
    {"Title", &ScreenFit::title},
    {"ModeSelectMode", &ScreenFit::modePage},
    {"ModeSelectChallenge", &ScreenFit::challengePage},
    {"ModeSelectMission", &ScreenFit::missionPage},
    {"Game", &ScreenFit::play},
    {"Result", &ScreenFit::result},
    {"Gacha", &ScreenFit::gacha},
    {"CollectionCharacters", &ScreenFit::characters},
    {"CollectionSkins", &ScreenFit::skins},
};

std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

/// The buttons among `elements`, one per object: the rectangle that takes its taps is that of
/// all its click-taking drawables together.
std::vector<ScreenElement> buttonsOf(const std::vector<ScreenElement>& elements) {
    std::vector<ScreenElement> out;
    for (const ScreenElement& e : elements) {
        if (!e.button) continue;
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const ScreenElement& b) { return b.object == e.object; });
        if (same == out.end()) {
            out.push_back(e);
            continue;
        }
        same->rect = {std::min(same->rect.x0, e.rect.x0), std::min(same->rect.y0, e.rect.y0),
                      std::max(same->rect.x1, e.rect.x1), std::max(same->rect.y1, e.rect.y1)};
        same->type += "+" + e.type;
    }
    return out;
}

/// The elements that reach past the edges of a w x h screen, as text.
std::vector<std::string> outsideOf(const std::vector<ScreenElement>& elements, float w, float h) {
    std::vector<std::string> outside;
    for (const ScreenElement& e : elements) {
        const ScreenRect& r = e.rect;
        const bool inside = r.x0 >= -kEdgeTolerance && r.y0 >= -kEdgeTolerance &&
                            r.x1 <= w + kEdgeTolerance && r.y1 <= h + kEdgeTolerance;
        // A backdrop (a full-width strip, a full-screen background) may run past the edges.
        const bool backdrop = r.x0 <= kEdgeTolerance && r.x1 >= w - kEdgeTolerance;
        const bool unseen = r.x1 <= 0 || r.y1 <= 0 || r.x0 >= w || r.y0 >= h;
        if (!inside && !backdrop) outside.push_back(e.text() + (unseen ? "  (wholly off the screen)" : ""));
    }
    return outside;
}

TEST_P(ScreenFit, EveryElementIsOnTheScreenAndEveryButtonIsApartAndBigEnough) {
    const SceneState& state = kStates[std::get<0>(GetParam())];
    const Device& device = kDevices[std::get<1>(GetParam())];
    const std::string where = std::string(state.name) + " on " + device.name + " (" +
                              std::to_string(device.width) + "x" + std::to_string(device.height) + ", " +
                              device.model + ")";
    SCOPED_TRACE(where);
    // The layout is fitted as the scenes are created, so the screen is set before the first one.
    eng::setScreenSize(engine(), {device.width, device.height});
    engine().platform().deviceModel = device.model;
    (this->*state.reach)();
    if (HasFatalFailure()) return;

    const std::vector<ScreenElement> elements = visibleUiElements(engine());
    ASSERT_FALSE(elements.empty()) << "no interface element is shown";
    const float w = static_cast<float>(device.width), h = static_cast<float>(device.height);

    const std::vector<std::string> outside = outsideOf(elements, w, h);
    EXPECT_TRUE(outside.empty()) << outside.size() << " element(s) reach past the edge of the "
                                 << device.width << "x" << device.height << " screen:" << listed(outside);

    const std::vector<ScreenElement> buttons = buttonsOf(elements);
    std::vector<std::string> overlapping;
    for (std::size_t i = 0; i < buttons.size(); i++)
        for (std::size_t j = i + 1; j < buttons.size(); j++) {
            const ScreenElement& a = buttons[i];
            const ScreenElement& b = buttons[j];
            if (a.object->isDescendantOf(*b.object) || b.object->isDescendantOf(*a.object)) continue;
            if (a.rect.overlaps(b.rect)) overlapping.push_back(a.text() + "  overlaps  " + b.text());
        }
    EXPECT_TRUE(overlapping.empty()) << overlapping.size()
                                     << " pair(s) of buttons overlap:" << listed(overlapping);

    const float minSide = kMinButtonSide * w / 640.0f;
    std::vector<std::string> small;
    for (const ScreenElement& b : buttons)
        if (b.rect.width() < minSide - 0.5f || b.rect.height() < minSide - 0.5f) small.push_back(b.text());
    EXPECT_TRUE(small.empty()) << small.size() << " button(s) smaller than " << minSide << " x " << minSide
                               << " px:" << listed(small);
}

INSTANTIATE_TEST_SUITE_P(ScenesAndScreens, ScreenFit,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kStates))),
                                            ::testing::Range(0, static_cast<int>(std::size(kDevices)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(kStates[std::get<0>(info.param)].name) + "_" +
                                    kDevices[std::get<1>(info.param)].name;
                         });

class CountdownPlace : public TowerPlayRun, public ::testing::WithParamInterface<int> {};

// The last seconds' big digit has a place of its own: over a whole pulse (it swells to four times
// its size) it stays on the screen, clear of the timer and the other counters, and beside the
// tower's column, so it never hides the character or the blocks a player taps.
TEST_P(CountdownPlace, TheBigDigitCoversNeitherTheTimerNorTheCountersNorTheTower) {
    const Device& device = kDevices[GetParam()];
    SCOPED_TRACE(device.name);
    eng::setScreenSize(engine(), {device.width, device.height});
    engine().platform().deviceModel = device.model;
    startPlay(30, 0);
    if (HasFatalFailure()) return;
    Game& g = *game();
    ASSERT_TRUE(g.gameCamera && g._timeAttackEffectLabel);

    // The column: every block of the tower as the tower camera shows it.
    const eng::Screen screen = engine().screen();
    float columnLeft = 1e9f, columnRight = -1e9f;
    std::vector<TileSprite*> blocks;
    g.object().getComponentsInChildren(blocks);
    for (const TileSprite* block : blocks) {
        const auto* d = block->object().getComponent<eng::Drawable>();
        ScreenRect r;
        if (!d || !block->object().activeInHierarchy() || !screenRectOf(*d, *g.gameCamera, screen, r))
            continue;
        columnLeft = std::min(columnLeft, r.x0);
        columnRight = std::max(columnRight, r.x1);
    }
    ASSERT_LT(columnLeft, columnRight) << "the tower shows no block";

    g._isShouldStartCounting = true;
    g._timeCount = 5.6f;
    const std::string digit = "Canvas/TimeEffect";
    ScreenRect reach;
    bool seen = false;
    std::vector<std::string> covered;
    // One pulse is a second; a second and a half takes in the largest swell.
    for (int frame = 0; frame < 90; frame++) {
        frames(1);
        for (const ScreenElement& e : visibleUiElements(engine())) {
            if (e.path != digit) continue;
            reach = seen ? ScreenRect{std::min(reach.x0, e.rect.x0), std::min(reach.y0, e.rect.y0),
                                      std::max(reach.x1, e.rect.x1), std::max(reach.y1, e.rect.y1)}
                         : e.rect;
            seen = true;
        }
    }
    ASSERT_TRUE(seen) << "the big digit never showed";
    EXPECT_GT(reach.height(),
              3 * engine().find(digit)->getComponent<eng::Label>()->size().y * device.height / 1136.0f * 0.9f)
        << "the digit did not swell";
    const float w = static_cast<float>(device.width), h = static_cast<float>(device.height);
    EXPECT_TRUE(reach.x0 >= 0 && reach.y0 >= 0 && reach.x1 <= w && reach.y1 <= h) << reach.text();
    for (const ScreenElement& e : visibleUiElements(engine())) {
        const bool counter = e.path.rfind("Canvas/TimeLabel", 0) == 0 ||
                             e.path.rfind("Canvas/Pause", 0) == 0 || e.path.rfind("Canvas/Score", 0) == 0 ||
                             e.path.rfind("Canvas/CoinHud", 0) == 0;
        if (counter && reach.overlaps(e.rect)) covered.push_back(e.text());
    }
    EXPECT_TRUE(covered.empty()) << "the digit's pulse " << reach.text() << " covers:" << listed(covered);
    EXPECT_TRUE(reach.x1 <= columnLeft || reach.x0 >= columnRight)
        << "the digit's pulse " << reach.text() << " reaches over the tower's column, " << columnLeft
        << " to " << columnRight;
}

INSTANTIATE_TEST_SUITE_P(Screens, CountdownPlace, ::testing::Range(0, static_cast<int>(std::size(kDevices))),
                         [](const ::testing::TestParamInfo<int>& info) { return kDevices[info.param].name; });

class MissionBannerPlace : public TowerPlayRun, public ::testing::WithParamInterface<int> {};

// At a mission's start its stage plate stays clear of the character and what clears it stays on the
// screen, clear of the character too; under the help card it is not shown.
TEST_P(MissionBannerPlace, TheStagePlateAndTheGoalStayClearOfTheCharacter) {
    const Device& device = kDevices[GetParam()];
    SCOPED_TRACE(device.name);
    eng::setScreenSize(engine(), {device.width, device.height});
    engine().platform().deviceModel = device.model;
    const eng::Screen screen = engine().screen();
    for (int stage : {1, 6, 12, 21}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        startPlay(0, stage);
        if (HasFatalFailure()) return;
        Game& g = *game();
        frames(2);
        ScreenRect face;
        ASSERT_TRUE(screenRectOf(*character().getComponent<eng::Sprite>(), *g.gameCamera, screen, face));
        bool plate = false, goal = false;
        for (const ScreenElement& e : visibleUiElements(engine())) {
            if (e.path.rfind("Canvas/MissionBanner/Stage", 0) == 0) {
                plate = true;
                EXPECT_FALSE(e.rect.overlaps(face)) << e.text() << " over the character " << face.text();
            }
            if (e.path == "Canvas/MissionBanner/Goal") {
                goal = true;
                EXPECT_TRUE(e.rect.x0 >= 0 && e.rect.y0 >= 0 && e.rect.x1 <= device.width &&
                            e.rect.y1 <= device.height)
                    << e.text();
                EXPECT_FALSE(e.rect.overlaps(face)) << e.text() << " over the character " << face.text();
            }
        }
        EXPECT_TRUE(plate && goal) << "the banner's stage plate or goal is not shown";
        engine().find("Canvas/Help")->setActive(true);
        frames(1);
        EXPECT_FALSE(engine().find("Canvas/MissionBanner/Goal")->activeInHierarchy())
            << "the goal shows under the help card";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MissionBannerPlace,
                         ::testing::Range(0, static_cast<int>(std::size(kDevices))),
                         [](const ::testing::TestParamInfo<int>& info) { return kDevices[info.param].name; });

// A screen twice the reference's width: the reference keeps its scale, so one unit is one pixel
// and the interface's origin is the screen's centre (640, 568).
TEST(ScreenElements, ListsWhatAnInterfaceTreeShowsWhereTheScreenShowsIt) {
    eng::test::TestEngine engine;
    eng::setScreenSize(engine, {1280, 1136});
    eng::SceneObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<eng::Camera>();
    canvas->addComponent<eng::UiRoot>();
    auto panel = [&](const std::string& name, eng::SceneObject* parent, eng::Vec2 at, eng::Vec2 size) {
        eng::SceneObject* o = engine.createObject(name, parent);
        o->setLocalPosition({at.x, at.y, 0});
        eng::Panel* p = o->addComponent<eng::Panel>();
        p->width = size.x;
        p->height = size.y;
        return p;
    };
    panel("Plain", canvas, {100, 200}, {100, 50});
    // Turned a quarter under a parent of scale 2: 100 x 20 becomes 40 x 200 on the screen.
    eng::SceneObject* big = engine.createObject("Big", canvas);
    big->setLocalPosition({-300, 0, 0});
    big->setLocalScale({2, 2, 1});
    panel("Turned", big, {0, 0}, {100, 20})->object().setLocalEulerAngles({0, 0, 90});
    panel("Clear", canvas, {0, 0}, {10, 10})->setAlpha(0);
    panel("Tinted", canvas, {0, 0}, {10, 10})->setTint({1, 1, 1, 0});
    panel("Flat", canvas, {0, 0}, {10, 10})->object().setLocalScale({0, 1, 1});
    panel("Off", canvas, {0, 0}, {10, 10})->object().setActive(false);
    panel("Disabled", canvas, {0, 0}, {10, 10})->setEnabled(false);
    eng::SceneObject* noPicture = engine.createObject("NoPicture", canvas);
    noPicture->addComponent<eng::Sprite>()->width = 50;
    eng::SceneObject* tap = engine.createObject("Tap", canvas);
    tap->setLocalPosition({0, -400, 0});
    tap->addComponent<eng::ClickArea>()->size = {60, 60};
    panel("Button", canvas, {200, -200}, {80, 40})->object().addComponent<eng::Button>();
    panel("World", nullptr, {0, 0}, {500, 500});

    struct Want {
        std::string path;
        ScreenRect rect;
        bool button;
    };
    const Want wants[] = {
        {"Canvas/Plain", {690, 343, 790, 393}, false},
        {"Canvas/Big/Turned", {320, 468, 360, 668}, false},
        {"Canvas/Tap", {610, 938, 670, 998}, true},
        {"Canvas/Button", {800, 748, 880, 788}, true},
    };
    std::vector<ScreenElement> shown = visibleUiElements(engine);
    std::vector<std::string> paths;
    for (const ScreenElement& e : shown) paths.push_back(e.path);
    EXPECT_EQ(paths.size(), std::size(wants)) << listed(paths);
    for (const Want& want : wants) {
        SCOPED_TRACE(want.path);
        auto e = std::find_if(shown.begin(), shown.end(),
                              [&](const ScreenElement& s) { return s.path == want.path; });
        ASSERT_NE(e, shown.end());
        EXPECT_NEAR(e->rect.x0, want.rect.x0, 0.01f);
        EXPECT_NEAR(e->rect.y0, want.rect.y0, 0.01f);
        EXPECT_NEAR(e->rect.x1, want.rect.x1, 0.01f);
        EXPECT_NEAR(e->rect.y1, want.rect.y1, 0.01f);
        EXPECT_EQ(e->button, want.button);
    }
}

// A phone turned during a play: the play's interface is placed again for the new shape, inside the
// screen as on a play begun upright, and its pause button still takes a tap.
class TurnedScreen : public TowerPlayRun {};

TEST_F(TurnedScreen, APlayBegunInLandscapeKeepsItsInterfaceOnTheScreenInPortrait) {
    eng::setScreenSize(engine(), {1688, 780});
    startPlay(0, 0);
    frames(kSettleFrames);
    ASSERT_TRUE(manager()->IsPlayingGame());
    eng::setScreenSize(engine(), {780, 1688});
    frames(kSettleFrames);

    const std::vector<ScreenElement> elements = visibleUiElements(engine());
    ASSERT_FALSE(elements.empty());
    const std::vector<std::string> outside = outsideOf(elements, 780, 1688);
    EXPECT_TRUE(outside.empty()) << outside.size() << " element(s) reach past the edge of the turned screen:"
                                 << listed(outside);
    const std::vector<ScreenElement> buttons = buttonsOf(elements);
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const ScreenElement& b) {
        return b.path.size() >= 6 && b.path.compare(b.path.size() - 6, 6, "/Pause") == 0;
    })) << "no pause button is shown";
}

/// What the engine of a real start-up of the game holds about the device as the first scene loads.
struct StartUp {
    int exitCode = -1;
    std::string model;
    eng::Screen screen;
};

StartUp startGameWith(const std::vector<std::string>& flags) {
    eng::test::TempDir dir;
    StartUp seen;
    eng::GameHooks hooks;
    hooks.registerTypes = registerGameTypes;
    hooks.beforeFirstScene = [&seen](eng::Engine& engine) {
        engine.addModule(NativeModule::forDesktop(engine.platform()));
        MainManager::CreateSelf();
        seen.model = engine.platform().deviceModel;
        seen.screen = engine.screen();
    };
    std::vector<std::string> args = {"stacktumble", "--headless", "--frames",   "3",
                                     "--scene",     "Title",      "--data-dir", dir.path().string()};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    UserData::ResetState();
    seen.exitCode = eng::runApp(static_cast<int>(argv.size()), argv.data(), hooks);
    UserData::ResetState();
    ProjectSetting::ForgetEntity();
    CacheData::ForgetEntity();
    return seen;
}

bool isTabletModel(const std::string& model) { return model.find("iPad") != std::string::npos; }

TEST(ScreenFitDevice, TheModelGivenOnTheCommandLineReachesTheGameAndOnlyItIsATablet) {
    StartUp tablet = startGameWith({"--screen", "1536x2048", "--device-model", "iPad13,8"});
    EXPECT_EQ(tablet.exitCode, 0);
    EXPECT_EQ(tablet.model, "iPad13,8");
    EXPECT_TRUE(isTabletModel(tablet.model));
    EXPECT_EQ(tablet.screen.width, 1536);
    EXPECT_EQ(tablet.screen.height, 2048);

    // The same window without the flag is a wide desktop, not a tablet.
    StartUp desktop = startGameWith({"--screen", "1536x2048"});
    EXPECT_EQ(desktop.exitCode, 0);
    EXPECT_FALSE(desktop.model.empty());
    EXPECT_FALSE(isTabletModel(desktop.model)) << desktop.model;
    EXPECT_FALSE(isTabletModel(kDesktopModel)) << "the default of a headless engine";
}

}  // namespace
}  // namespace st::test
