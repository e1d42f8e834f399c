/*
 * Replays a kept input script for each stage through the real scenes and checks what a first clear
 * leaves behind: the unlock, the coins, the saved flag and, for later stages, a character.
 * replay() reports the first fault as text, so the test can name the stage and go on to the next.
 * Saved state carries over between replays, which is how a repeated clear is told from a first
 * one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/files.h"
#include "engine/platform/script.h"
#include "engine/platform/script_runner.h"
#include "game/data/settings/cache_data.h"
#include "game/tower/play_rules.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

class MissionReplay : public TowerPlayRun {
protected:
    std::string solution(int stage) {
        char name[64];
        // Stage 7 reads Stage_07.txt.
        std::snprintf(name, sizeof name, "/Solutions/Stage_%02d.txt", stage);
        std::string text, error;
        EXPECT_EQ(eng::readWholeFile(std::string(ST_SOURCE_CONTENT_DIR) + name, text, error, 1 << 20),
                  eng::FileRead::Ok)
            << error;
        return text;
    }

    /// Plays `stage` from the tower scene with its kept solution; empty when it was cleared for
    /// the first time and the result screen followed, "cleared again" for a stage cleared before,
    /// otherwise what went wrong.
    std::string replay(int stage) {
        UserData::setCurrentGameMode(0);
        UserData::setCurrentGameStage(stage);
        if (engine().loadSceneNow("Game") != "") return "the tower scene did not load";
        eng::ScriptParseResult parsed = eng::parseScript(solution(stage));
        if (!parsed.ok()) return "the solution does not parse: " + parsed.error;
        eng::ScriptRunner runner(engine(), std::move(parsed.commands), 1.0f / 60.0f);
        bool begun = false;
        // At most 7200 frames, two minutes of play, so a script that never ends cannot hang the
        // test.
        for (int frame = 0; frame < 60 * 120; frame++) {
            auto status = runner.beforeFrame();
            if (status == eng::ScriptRunner::Status::Failed) return runner.error();
            if (status != eng::ScriptRunner::Status::Running) break;
            frames(1);
            if (!begun) {
                // The script's timing counts from the first frame, so play has to be running by
                // then.
                if (!manager() || !manager()->IsPlayingGame()) return "the play did not begin at once";
                begun = true;
            }
            // A stage cleared before ends the play within the script's last wait.
            if (!manager() || !manager()->IsPlayingGame()) break;
        }
        // Read before the reward popup is answered, so the payment shows up as a difference.
        const int coinsBefore = UserData::coinCount();
        if (!runUntil([&] { return sceneName() == "Result" || game()->firstClearVideoPopUp->activeSelf(); },
                      600))
            return "neither a reward nor the result screen after the script";
        // No reward popup came, so this was no first clear, and IsClear separates a repeat from a
        // loss. The scene name is tested first so that manager() is not dereferenced on the result
        // screen.
        if (sceneName() == "Result" || !manager()->IsPlayingGame())
            return CacheData::Entity().IsClear ? "cleared again" : "failed";
        manager()->ContinueGame(false);
        frames(2);
        if (sceneName() != "Result") return "the result screen did not follow";
        if (!CacheData::Entity().IsClear) return "the outcome is not a clear";
        if (!UserData::isUnlockStage(stage)) return "the stage was not unlocked";
        if (UserData::coinCount() < coinsBefore + 30) return "the reward was not paid";
        if (!PrefsUtility::Load(PrefKey::FIRST_CLEAR, false)) return "no first clear recorded";
        // Characters come from stage 7 on, numbered 42 above the stage: stage 7 gives 49.
        if (stage >= 7 && !UserData::isUnlockPlayer(stage + 42)) return "the stage's character was not given";
        return "";
    }
};

TEST_F(MissionReplay, EveryKeptSolutionClearsItsStageThroughTheWholeGame) {
    MainManager::CreateSelf();
    PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
    // Stage 1 is cleared in this loop, which makes its replay afterwards a repeat.
    for (int stage = 1; stage <= kLastStage; stage++) {
        std::string fault = replay(stage);
        EXPECT_EQ(fault, "") << "stage " << stage;
    }
    // A clear again is not a first clear.
    EXPECT_EQ(replay(1), "cleared again");
}

}  // namespace
}  // namespace st::test
