#include "game/screens/save_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/screen_size.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_root.h"
#include "tests/game/app/game_run.h"
#include "tests/support/read_file.h"
#include "tests/support/small_disk.h"

namespace st::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBanner = "MainManager/SaveNotice";
constexpr const char* kText = "MainManager/SaveNotice/Frame/Text";
// Half the notice plate (notice_frame, 580 x 128) less its rounded ends, and the warning badge's half.
constexpr float kPlateHalfWidth = 290 - 16;
constexpr float kPlateHeight = 128 - 8;
constexpr float kBadgeHalf = 22;

class ClickCounter : public eng::Component {
public:
    void onClick() override { clicks++; }
    int clicks = 0;
};

/// The game with its store in a folder that is not there, so every save fails (a cause that is not
/// a full or read-only disk) until the folder is made.
class SaveNoticeRun : public GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        eng::PrefStore::of(engine()).useFile(folder_ / "prefs.dat");
    }
    void letSavesWork() { fs::create_directories(folder_); }
    fs::path storeFile() const { return folder_ / "prefs.dat"; }

    eng::SceneObject* banner() {
        eng::SceneObject* o = engine().find(kBanner);
        return o && !o->isDestroyPending() ? o : nullptr;
    }
    std::string text() {
        eng::SceneObject* o = engine().find(kText);
        eng::Label* label = o ? o->getComponent<eng::Label>() : nullptr;
        return label ? label->text : "";
    }
    SaveNotice* notice() { return engine().find("MainManager")->getComponent<SaveNotice>(); }
    /// The words lie on the plate, clear of the badge.
    void expectFits(const std::string& what) {
        eng::SceneObject* words = engine().find(kText);
        ASSERT_NE(words, nullptr) << what;
        eng::Vec2 size = words->getComponent<eng::Label>()->size();
        EXPECT_GT(size.x, 0) << what << ": the words are drawn";
        eng::SceneObject* badge = engine().find("MainManager/SaveNotice/Frame/Badge");
        float from = badge ? badge->localPosition().x + kBadgeHalf : -kPlateHalfWidth;
        EXPECT_GE(words->localPosition().x - size.x / 2, from) << what;
        EXPECT_LE(words->localPosition().x + size.x / 2, kPlateHalfWidth) << what;
        EXPECT_LE(size.y, kPlateHeight) << what;
    }

private:
    eng::test::TempDir dir_;
    fs::path folder_ = dir_ / "not yet";
};

TEST_F(SaveNoticeRun, AFailedSaveIsToldOverEverySceneUntilASaveWorksThenSavingAgainIsToldAndGoes) {
    MainManager::CreateSelf();
    frames(2);
    ASSERT_NE(notice(), nullptr) << "the notice lives on the long-lived manager";
    EXPECT_EQ(banner(), nullptr) << "nothing to tell before a save";

    // The title's first start stores what it sets up: the first save.
    eng::LogCapture log;
    ASSERT_EQ(engine().loadSceneNow("Title"), "");
    frames(1);
    ASSERT_NE(banner(), nullptr);
    UserData::PlayCount(3);
    moveTo("Gacha");
    EXPECT_EQ(text(), "Your progress can't be saved:\nthe file can't be written.");
    EXPECT_NE(engine().find("MainManager/SaveNotice/Frame/Badge"), nullptr);
    EXPECT_EQ(notice()->Showing(), SaveNoticeMessage::CannotWrite);
    EXPECT_FALSE(log.contains(eng::LogLevel::Info, "the player data was saved")) << "the save failed";
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "UserData: the player data could not be written"));

    // Its own camera draws it above every other, the desktop plug-in's dialogs included.
    eng::Camera* camera = banner()->getComponent<eng::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(camera->depth, 1001);
    EXPECT_FALSE(camera->clear);
    EXPECT_NE(banner()->getComponent<eng::UiRoot>(), nullptr);

    // Saves that fail the same way leave it as it is, over every scene.
    eng::Ref<eng::SceneObject> shown(banner());
    for (const char* scene : {"Title", "Game", "Title"}) {
        moveTo(scene);
        frames(1);
        EXPECT_EQ(banner(), shown.get()) << scene;
        EXPECT_EQ(text(), "Your progress can't be saved:\nthe file can't be written.") << scene;
    }

    letSavesWork();
    UserData::PlayCount(7);
    moveTo("Gacha");
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "UserData: the player data was saved"));
    EXPECT_EQ(text(), "Saving works again.");
    EXPECT_EQ(engine().find("MainManager/SaveNotice/Frame/Badge"), nullptr) << "no warning mark";
    eng::PrefStore disk(storeFile());
    ASSERT_TRUE(disk.load());
    EXPECT_EQ(disk.getInt(UserData::PLAY_COUNT_KEY), 7) << "the progress reached the disk";

    // It stays its few seconds, paused or not, and goes.
    engine().time().setTimeScale(0);
    frames(static_cast<int>(SaveNotice::kWorksAgainSeconds * 60) - 3);
    EXPECT_EQ(text(), "Saving works again.");
    frames(4);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_EQ(notice()->Showing(), std::nullopt);

    // A later save that works tells nothing more.
    engine().time().setTimeScale(1);
    moveTo("Title");
    frames(2);
    EXPECT_EQ(banner(), nullptr);
}

TEST_F(SaveNoticeRun, TheNoticeTakesNoTapsMeantForTheGame) {
    start();
    // A button of the game right under the notice.
    eng::SceneObject* canvas = engine().createObject("Canvas");
    canvas->setLayer(eng::kUiLayer);
    eng::Camera* camera = canvas->addComponent<eng::Camera>();
    camera->depth = 10;
    camera->clear = false;
    canvas->addComponent<eng::UiRoot>();
    eng::SceneObject* button = engine().createObject("Under", canvas);
    button->setLayer(eng::kUiLayer);
    button->setLocalPosition({0, 370, 0});
    eng::Panel* picture = button->addComponent<eng::Panel>();
    picture->width = 500;
    picture->height = 100;
    picture->takesClicks = true;
    ClickCounter* counter = button->addComponent<ClickCounter>();

    UserData::Save();
    frames(1);
    ASSERT_NE(banner(), nullptr);
    std::optional<eng::Vec2> point = engine().screenPointOf(*engine().find("MainManager/SaveNotice/Frame"));
    ASSERT_TRUE(point);
    eng::Drawable* hit = eng::UiModule::hitTest(engine(), *point);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->object(), button) << "the tap goes through the notice";

    engine().input().press(*point);
    frames(1);
    engine().input().release(*point);
    frames(1);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_NE(banner(), nullptr) << "and leaves it in place";
}

// On a taller or a wider screen it keeps its distance from the top edge, as the score plate does.
TEST_F(SaveNoticeRun, TheNoticeStaysUnderTheTopEdgeOfEveryScreen) {
    start();
    frames(1);
    ASSERT_NE(banner(), nullptr);
    struct Case {
        int width, height;
    };
    const Case screens[] = {{640, 1136}, {540, 1170}, {1125, 2436}, {768, 1024}, {1280, 1136}};
    std::optional<float> onReference;  // its centre's distance from the top, in reference units
    for (const Case& c : screens) {
        eng::setScreenSize(engine(), {c.width, c.height});
        frames(1);
        const float scale = engine().screen().scaleFromReference();
        eng::Vec2 centre = *engine().screenPointOf(*engine().find("MainManager/SaveNotice/Frame"));
        if (!onReference) onReference = centre.y / scale;
        EXPECT_NEAR(centre.y / scale, *onReference, 1) << c.width << "x" << c.height;
        EXPECT_NEAR(centre.x, c.width / 2.0f, 1) << c.width << "x" << c.height;
    }
    EXPECT_NEAR(*onReference, 200, 10) << "just under the score plate";
}

struct LanguageCase {
    const char* device;
    const char* cannotWrite;
    const char* worksAgain;
};

class SaveNoticeLanguages : public SaveNoticeRun, public ::testing::WithParamInterface<LanguageCase> {};

// In each language the game shows its pictures in, the words fit the plate.
TEST_P(SaveNoticeLanguages, TheNoticeSpeaksTheDeviceLanguageAndFitsItsPlate) {
    const LanguageCase& c = GetParam();
    engine().platform().systemLanguage = c.device;
    start();
    UserData::Save();
    frames(1);
    EXPECT_EQ(text(), c.cannotWrite);
    expectFits("the failure");

    letSavesWork();
    UserData::Save();
    frames(1);
    EXPECT_EQ(text(), c.worksAgain);
    expectFits("saving again");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SaveNoticeLanguages,
    ::testing::Values(LanguageCase{"en", "Your progress can't be saved:\nthe file can't be written.",
                                   "Saving works again."},
                      LanguageCase{"ja", "プレイデータを保存できません。\nファイルに書き込めません。",
                                   "また保存できるようになりました。"},
                      LanguageCase{"zh-Hans", "无法保存游戏进度：\n无法写入文件。", "现在又可以保存了。"},
                      LanguageCase{"zh-TW", "無法儲存遊戲進度：\n無法寫入檔案。", "現在又可以儲存了。"},
                      // The game has no Korean pictures: Korean reads English, as the pictures do.
                      LanguageCase{"ko", "Your progress can't be saved:\nthe file can't be written.",
                                   "Saving works again."}),
    [](const auto& info) {
        std::string name = info.param.device;
        std::erase(name, '-');
        return name;
    });

// On a real disk that fills up, then goes read-only, then has room again, in one run and in every
// language: the notice follows the reason, the words fit, and the progress lands once saving works.
TEST_F(SaveNoticeRun, ARealDiskFullThenReadOnlyThenFreeIsToldAsItHappens) {
    eng::test::TempDir dir;
    fs::create_directory(dir / "disk");
    std::string skipped;
    bool passed = eng::test::SmallDisk::run(
        dir / "disk", 1 << 20,
        [&](const eng::test::SmallDisk& disk) {
            eng::PrefStore::of(engine()).useFile(disk / "prefs.dat");
            start();
            frames(1);
            ASSERT_EQ(banner(), nullptr) << "the first save worked";
            struct Words {
                const char* language;
                const char* diskFull;
                const char* readOnly;
                const char* worksAgain;
            };
            const Words languages[] = {
                {"en", "Your progress can't be saved:\nthe disk is full.",
                 "Your progress can't be saved:\nthe data folder is read-only.", "Saving works again."},
                {"ja", "プレイデータを保存できません。\nディスクの空き容量が足りません。",
                 "プレイデータを保存できません。\nデータフォルダーが読み取り専用です。",
                 "また保存できるようになりました。"},
                {"zh-Hans", "无法保存游戏进度：\n磁盘已满。", "无法保存游戏进度：\n数据文件夹是只读的。",
                 "现在又可以保存了。"},
                {"zh-Hant", "無法儲存遊戲進度：\n磁碟已滿。", "無法儲存遊戲進度：\n資料夾為唯讀。",
                 "現在又可以儲存了。"},
            };
            std::int32_t plays = 0;
            for (const Words& w : languages) {
                engine().platform().systemLanguage = w.language;
                const std::string stored = eng::test::readFile(disk / "prefs.dat");
                ASSERT_TRUE(disk.fill()) << w.language;
                UserData::PlayCount(++plays);
                moveTo("Game");
                EXPECT_EQ(text(), w.diskFull);
                expectFits(std::string(w.language) + ", disk full");

                ASSERT_TRUE(disk.setReadOnly(true));
                moveTo("Title");
                EXPECT_EQ(text(), w.readOnly);
                expectFits(std::string(w.language) + ", read-only");
                EXPECT_EQ(eng::test::readFile(disk / "prefs.dat"), stored) << "the old store stays whole";

                ASSERT_TRUE(disk.setReadOnly(false));
                ASSERT_TRUE(disk.free());
                moveTo("Gacha");
                EXPECT_EQ(text(), w.worksAgain);
                expectFits(std::string(w.language) + ", saving again");
                eng::PrefStore onDisk(disk / "prefs.dat");
                ASSERT_TRUE(onDisk.load());
                EXPECT_EQ(onDisk.getInt(UserData::PLAY_COUNT_KEY), plays) << "the new progress is stored";
            }
        },
        skipped);
    if (!skipped.empty()) GTEST_SKIP() << "no small disk can be mounted here: " << skipped;
    EXPECT_TRUE(passed) << "the checks on the small disk failed (their messages are above)";
}

}  // namespace
}  // namespace st::test
