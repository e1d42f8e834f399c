/*
 * Empties a tower to reach its first clear, then follows the banner through the reward popups:
 * visible before the first card, hidden from then on, also after the video reward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

class ClearBanner : public TowerPlayRun {
protected:
    bool shown(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        // A missing object counts as not shown, and so does one under an inactive parent.
        return o && o->activeInHierarchy();
    }
};

// "CLEAR!" stands in the tower's plane; once the reward card is up it would stand out above the card.
TEST_F(ClearBanner, TheBannerShowsOnTheFirstClearAndStandsDownForTheRewardCards) {
    plugin().answers["_IsCanShowVideo"] = true;
    startPlay(0, 2);
    Game& g = *game();
    // Both loops walk copies, so destroying blocks may change the tower's own lists meanwhile;
    // empty entries are skipped.
    for (auto& chunk : std::vector<eng::Ref<Pattern>>(g.patterns)) {
        std::vector<eng::Ref<TileSprite>> blocks = chunk->tiles;
        for (auto& t : blocks)
            if (t) g.DestroyTileSpriteForReset(*t);
    }
    const std::string banner = "Game/ClearLabel";
    ASSERT_TRUE(runUntil([&] { return shown(banner); }, 10 * 60));
    EXPECT_FALSE(shown("Canvas/FirstClearPopup"));
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/FirstClearPopup"); }, 2 * 60));
    EXPECT_FALSE(shown(banner));
    frames(30);
    EXPECT_FALSE(shown(banner));

    eng::SceneObject* video = engine().find("Canvas/FirstClearPopup/Video");
    ASSERT_NE(video, nullptr);
    tap(*video);
    frames(1);
    // The test plays the plug-in's part here, reporting the video as finished.
    plugin().post("NativeManager", "FinishedPlayingMovieAd", "true");
    frames(2);
    ASSERT_TRUE(shown("Canvas/FirstClearAfterVideoPopup"));
    EXPECT_FALSE(shown(banner));
}

}  // namespace
}  // namespace st::test
