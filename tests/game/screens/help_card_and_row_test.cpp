#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/sprite.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/user/user_data.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

class HelpCardAndRow : public TowerPlayRun {
protected:
    std::string picture(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        eng::Sprite* s = o ? o->getComponent<eng::Sprite>() : nullptr;
        return s ? s->spriteName : "<no sprite at " + path + ">";
    }
    /// The x of each lower-row button shown, left to right as the scene lists them.
    std::vector<float> rowShown() {
        std::vector<float> xs;
        for (const char* path :
             {"Canvas/Gacha", "Canvas/NoGoal/Ranking", "Canvas/Tutorial/Ranking", "Canvas/Collection"})
            if (eng::SceneObject* o = engine().find(path); o && o->activeInHierarchy())
                xs.push_back(o->localPosition().x);
        return xs;
    }
};

TEST_F(HelpCardAndRow, BothHelpCardsDrawTheChosenCharacter) {
    for (int chosen : {1, 17, 63}) {
        UserData::setCurrentPlayer(chosen);
        const std::string expected = "main_player_" + std::to_string(chosen);
        startPlay(0, 0);
        EXPECT_EQ(picture("Canvas/Help/Player"), expected);
        ASSERT_EQ(engine().loadSceneNow("Title"), "");
        frames(1);
        eng::SceneObject* panel = engine().find("Canvas/HelpPanel");
        ASSERT_NE(panel, nullptr);
        panel->setActive(true);
        frames(1);
        EXPECT_EQ(picture("Canvas/HelpPanel/Player"), expected);
    }
}

TEST_F(HelpCardAndRow, TheResultsLowerRowIsEvenlySpacedAndCentredOverTheButtonsShown) {
    struct Case {
        int stage;
        bool tutorial;
        size_t shown;
    };
    const Case cases[] = {{0, false, 3}, {0, true, 3}, {3, false, 2}};
    for (const Case& c : cases) {
        startPlay(0, c.stage);
        CacheData::Entity().StageNo = c.stage;
        UserData::isPlayWin(c.stage > 0 ? 1 : 0);
        PrefsUtility::Save(PrefKey::RESULT_TUTORIAL, c.tutorial);
        ASSERT_EQ(engine().loadSceneNow("Result"), "");
        frames(2);
        const std::vector<float> xs = rowShown();
        ASSERT_EQ(xs.size(), c.shown) << "stage " << c.stage;
        float sum = 0;
        for (float x : xs) sum += x;
        EXPECT_FLOAT_EQ(sum / static_cast<float>(xs.size()), 0.0f) << "stage " << c.stage;
        for (size_t i = 1; i < xs.size(); ++i)
            EXPECT_FLOAT_EQ(xs[i] - xs[i - 1], 150.0f) << "stage " << c.stage;
    }
}

}  // namespace
}  // namespace st::test
