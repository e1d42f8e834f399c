/*
 * Checks three things on the built screens: which character the help cards draw, how the buttons
 * of the result's lower row are spread, and whether the contents of the cards stay inside their
 * seam. The tests set the saved data or the language first, then load the scene, run some frames
 * and read sprites and positions back. The seam test opens its cards in one engine, language by
 * language, and reports what sticks out in a single failure at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/user/user_data.h"
#include "tests/game/layout/screen_elements.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

class HelpCardAndRow : public TowerPlayRun {
protected:
    // A path that leads to no sprite returns a marker with the path in it, so the failed
    // comparison names the broken path.
    std::string picture(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        eng::Sprite* s = o ? o->getComponent<eng::Sprite>() : nullptr;
        return s ? s->spriteName : "<no sprite at " + path + ">";
    }
    /// The x of each lower-row button shown, left to right as the scene lists them.
    std::vector<float> rowShown() {
        // The values are not sorted, so two buttons in the wrong order show up as a negative gap
        // in the spacing check. A local position is relative to the parent, so comparing the
        // Ranking buttons with the others relies on their two groups sitting at x 0.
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
        // The choice is saved before either scene is loaded, so both cards have to draw it from
        // the same stored value.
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

// A gap of 150 around a mean of 0 puts three buttons at -150, 0 and 150, and two at -75 and 75.
// Leaving one button out therefore has to move the others.
TEST_F(HelpCardAndRow, TheResultsLowerRowIsEvenlySpacedAndCentredOverTheButtonsShown) {
    struct Case {
        int stage;
        bool tutorial;
        size_t shown;
    };
    const Case cases[] = {{0, false, 3}, {0, true, 3}, {3, false, 2}};
    for (const Case& c : cases) {
        startPlay(0, c.stage);
        // These values are set after the play has started and before the result scene loads, so
        // that the scene opens with them. A stage above 0 is marked as won and is expected to show
        // two buttons.
        CacheData::Entity().StageNo = c.stage;
        UserData::isPlayWin(c.stage > 0 ? 1 : 0);
        PrefsUtility::Save(PrefKey::RESULT_TUTORIAL, c.tutorial);
        ASSERT_EQ(engine().loadSceneNow("Result"), "");
        frames(2);
        const std::vector<float> xs = rowShown();
        // Stopping on a wrong count also keeps the mean below from being taken over an empty row.
        ASSERT_EQ(xs.size(), c.shown) << "stage " << c.stage;
        float sum = 0;
        for (float x : xs) sum += x;
        EXPECT_FLOAT_EQ(sum / static_cast<float>(xs.size()), 0.0f) << "stage " << c.stage;
        for (size_t i = 1; i < xs.size(); ++i)
            EXPECT_FLOAT_EQ(xs[i] - xs[i - 1], 150.0f) << "stage " << c.stage;
    }
}

// Every card's words and buttons stay inside its stitched seam (the panel picture's dashed line, 14
// pixels in from its top and sides and 22 from its bottom lip), in every language: only the ribbon,
// which is drawn across the card's top edge, and a sticker on a corner may leave it.
TEST_F(HelpCardAndRow, EveryCardsWordsAndButtonsStayInsideItsSeam) {
    struct Card {
        const char* scene;
        const char* root;
        const char* sticker = "";  // a badge stuck across the card's corner, as a stamp is
        bool byDraw = false;       // opened by a draw of the capsule machine
    };
    const Card cards[] = {
        {"Game", "Canvas/Help"},
        {"Game", "Canvas/ContinuePopup"},
        {"Game", "Canvas/FirstClearPopup"},
        {"Game", "Canvas/FirstClearAfterVideoPopup"},
        {"Game", "Canvas/PausePanel"},
        {"Game", "Canvas/PausePanelMission"},
        {"Result", "Canvas/BonusCoinPopup"},
        {"Result", "Canvas/GetCoinSuccessPopup"},
        {"Collection", "Canvas/Popup"},
        {"Title", "Canvas/HelpPanel"},
        {"Gacha", "Canvas/ResultPopUp/Panel", "New", true},
    };
    // Offenders are gathered over all cards and languages, so one run lists them all instead of
    // ending at the first.
    std::vector<std::string> outside;
    for (const char* language : {"ja", "en", "zh-Hans", "zh-Hant"}) {
        for (const Card& card : cards) {
            const std::string where = std::string(card.scene) + " " + card.root + " in " + language;
            SCOPED_TRACE(where);
            engine().platform().systemLanguage = language;
            // A Game card needs a running play, so it goes through startPlay. For the other scenes
            // start() is used only while no manager exists; after that the scene is simply loaded
            // into the running engine.
            if (std::string(card.scene) == "Game")
                startPlay(0, 0);
            else if (!engine().find("MainManager"))
                start(card.scene);
            else
                ASSERT_EQ(engine().loadSceneNow(card.scene), "");
            // A fatal failure inside a helper leaves only that helper, so the test has to ask for
            // it and stop here itself.
            if (HasFatalFailure()) return;
            eng::SceneObject* root = engine().find(card.root);
            ASSERT_NE(root, nullptr);
            if (card.byDraw) {
                // The capsule result as a draw opens it: scaled in, its OK faded in.
                UserData::coinCount(200);
                frames(1);
                click("Canvas/Machine/Body");
                // At 60 frames a second this is ten seconds, time for the draw to play out before
                // the card is measured.
                frames(600);
            }
            root->setActive(true);
            // Only direct children with these two names are switched on; other hidden parts stay
            // as the scene has them.
            for (eng::SceneObject* part : root->children())
                if (part->name() == "Frame" || part->name() == "Text") part->setActive(true);
            frames(60);
            const std::vector<ScreenElement> shown = visibleUiElements(engine());
            // The closing slash keeps a card apart from one whose name merely begins the same way:
            // "Canvas/PausePanel/" does not match parts of "Canvas/PausePanelMission".
            const std::string prefix = std::string(card.root) + "/";
            auto frame = std::find_if(shown.begin(), shown.end(),
                                      [&](const ScreenElement& e) { return e.path == prefix + "Frame"; });
            ASSERT_NE(frame, shown.end()) << "the card's frame is not shown";
            const auto* sprite = frame->object->getComponent<eng::Sprite>();
            ASSERT_TRUE(sprite && sprite->frame());
            // Pixels of the picture to pixels of the screen, per axis: a card may be drawn taller.
            const float sx = frame->rect.width() / sprite->frame()->size.x;
            const float sy = frame->rect.height() / sprite->frame()->size.y;
            const ScreenRect seam{frame->rect.x0 + 14 * sx, frame->rect.y0 + 14 * sy,
                                  frame->rect.x1 - 14 * sx, frame->rect.y1 - 22 * sy};
            for (const ScreenElement& e : shown) {
                // Skipped are elements outside this card, the frame and the dimming layer
                // themselves, everything whose name begins with Ribbon, and the card's own
                // sticker. The sticker is matched by its exact path, so anything nested under it
                // is still measured.
                if (e.path.rfind(prefix, 0) != 0 || e.path == prefix + "Frame" || e.path == prefix + "Dim" ||
                    e.path.rfind(prefix + "Ribbon", 0) == 0 ||
                    (*card.sticker && e.path == prefix + card.sticker))
                    continue;
                const ScreenRect r = e.rect;
                const float slack = 1;
                // One screen pixel of overrun is tolerated on each side, to absorb rounding.
                if (r.x0 < seam.x0 - slack || r.y0 < seam.y0 - slack || r.x1 > seam.x1 + slack ||
                    r.y1 > seam.y1 + slack)
                    outside.push_back(where + ": " + e.text() + " outside the seam " + seam.text());
            }
        }
    }
    std::string list;
    for (const std::string& o : outside) list += "\n  " + o;
    EXPECT_TRUE(outside.empty()) << outside.size() << " part(s) of cards run over their seam:" << list;
}

}  // namespace
}  // namespace st::test
