#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui_module.h"
#include "game/app/game_types.h"
#include "game/app/main_manager.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"
#include "game/services/native_module.h"
#include "game/sound/bgm_manager.h"
#include "game/sound/se_manager.h"
#include "tests/game/services/native_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace st::test {

/// The game as the runner starts it, headless: the real content (baked sound and pictures, authored
/// scenes), the interface kit, silent audio that keeps time, and a store in a temporary folder.
class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        UserData::ResetState();
        forgetSettings();
        PrefsUtility::SetStore(nullptr);
        engine_ = std::make_unique<eng::test::TestEngine>();
        eng::PrefStore::of(engine()).useFile(prefsFile());
        eng::PrefStore::of(engine()).load();
        eng::Resources::of(engine()).setRoots({ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
        engine().addModule(std::make_shared<eng::UiModule>());
        engine().addModule(eng::AudioModule::forRun(true));
        if (auto bridge = makeBridge()) engine().addModule(std::make_shared<NativeModule>(std::move(bridge)));
        registerGameTypes(eng::ComponentRegistry::of(engine()));
        ASSERT_EQ(eng::loadBuildList(engine()), "");
    }
    void TearDown() override {
        engine_.reset();
        UserData::ResetState();
        forgetSettings();
    }

    /// The settings assets are kept for a run; each test is a run of its own.
    static void forgetSettings() {
        ProjectSetting::ForgetEntity();
        CacheData::ForgetEntity();
    }

    /// The plug-in is outside the game; by default a recorder stands in, as the bridge is all the game
    /// sees. Null runs the game without native services.
    virtual std::unique_ptr<NativeBridge> makeBridge() {
        auto bridge = std::make_unique<RecordingBridge>();
        bridge_ = bridge.get();
        return bridge;
    }

    /// The managers, then the first scene.
    void start(const std::string& first = "Title") {
        MainManager::CreateSelf();
        ASSERT_EQ(engine().loadSceneNow(first), "");
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) engine().frame(1.0f / 60.0f);
    }
    /// Moves and lets the switch happen.
    void moveTo(const std::string& scene) {
        SceneNavigator::Instance()->MoveScene(scene);
        frames(1);
    }
    /// Clicks an object of the loaded scenes, as a tap on it would.
    void click(const std::string& path) {
        eng::SceneObject* target = engine().find(path);
        ASSERT_NE(target, nullptr) << path;
        eng::UiModule::click(*target);
    }

    /// What the store's file holds now.
    eng::PrefStore onDisk() const {
        eng::PrefStore disk(prefsFile());
        EXPECT_TRUE(disk.load());
        return disk;
    }
    std::filesystem::path prefsFile() const { return dir_ / "prefs.dat"; }
    eng::Engine& engine() { return *engine_; }
    RecordingBridge& plugin() { return *bridge_; }
    /// The analytics events sent since the plug-in's calls were last taken (takes them all).
    std::vector<std::string> flurry() {
        std::vector<std::string> out;
        for (const std::string& c : plugin().take())
            if (c.starts_with("reportToFlurry(")) out.push_back(c);
        return out;
    }

    /// Sources of the effect manager playing `clip`.
    static int playing(const std::string& clip) {
        int n = 0;
        for (const auto& s : SEManager::Instance()->AudioSources())
            if (s && s->isPlaying() && s->clip() && s->clip()->name() == clip) n++;
        return n;
    }
    /// The music playing now, or "".
    static std::string music() {
        eng::AudioSource* s = BGMManager::Instance()->Source();
        return s && s->isPlaying() && s->clip() ? s->clip()->name() : "";
    }

private:
    eng::test::TempDir dir_;
    std::unique_ptr<eng::Engine> engine_;
    RecordingBridge* bridge_ = nullptr;
};

}  // namespace st::test
