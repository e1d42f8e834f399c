/*
 * Checks the pop-ups that offer a continue or a reward, the buttons that pass a choice to them,
 * and the badges that appear when the coins are enough. A click goes to a PopupChoiceButton, which
 * finds its pop-up by reference or by searching upwards and hands it the choice; the pop-up then
 * asks the plugin for a video or has the manager continue the play. Results are read from the
 * plugin's recorded calls, the log and the sounds playing. The badges are stepped frame by frame
 * while coins and skins change under them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/drawable.h"
#include "game/screens/first_clear_after_video.h"
#include "game/screens/first_clear_popup.h"
#include "game/screens/noti_gacha.h"
#include "game/screens/noti_skin.h"
#include "game/screens/popup_choice_button.h"
#include "game/screens/second_bonus_coin_popup.h"
#include "game/screens/video_pop_up_button.h"
#include "tests/game/screens/ui_run.h"

namespace st::test {
namespace {

using Choice = PopupChoiceButton::Choice;
const std::string kVideo = "_ShowMovieAd()";
const std::string kNoGame = "Game empty !";  // the manager's word that it handed on a continue

/// A pop-up object with `P` on it and one child button per choice, as the scenes wire them.
class Popups : public UiRun {
protected:
    // The buttons get no reference to the pop-up, so they have to find it through their parents.
    // Each is named after the number of its choice, and press() rebuilds that name to find it.
    template <class P>
    P* popup(std::initializer_list<Choice> choices) {
        eng::SceneObject* o = engine().createObject("Popup");
        P* p = o->addComponent<P>();
        for (Choice c : choices) {
            eng::SceneObject* b = child(o, "Button" + std::to_string(static_cast<int>(c)));
            b->addComponent<PopupChoiceButton>()->_choice = c;
        }
        return p;
    }
    // Works just for choices that were passed to popup(), because the button found is used
    // directly.
    void press(eng::Component& popup, Choice c) {
        eng::UiModule::click(*popup.object().find("Button" + std::to_string(static_cast<int>(c))));
    }
    int videos() {
        // Taking the calls empties the record, so a second count covers just what came after the
        // first.
        auto calls = plugin().take();
        return static_cast<int>(std::count(calls.begin(), calls.end(), kVideo));
    }
    void stopSounds() { SEManager::Instance()->StopSE(AudioName::SE_BUTTON); }
};

TEST_F(Popups, TheContinueOfferWatchesAVideoOrDeclinesWithOneButtonSound) {
    enter();
    addGameManager();
    auto* offer = popup<VideoPopUpButton>({Choice::Yes, Choice::No});
    frames(1);
    plugin().take();

    press(*offer, Choice::Yes);
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
    EXPECT_TRUE(musicPaused());
    EXPECT_EQ(videos(), 1);
    stopSounds();

    // Opened after the Yes press, so the log holds what the No press caused and nothing earlier.
    eng::LogCapture log;
    press(*offer, Choice::No);
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, kNoGame));
    EXPECT_FALSE(musicPaused());  // the continue resumes the music
    EXPECT_EQ(videos(), 0);
}

TEST_F(Popups, TheFirstClearOfferTakesOneChoiceInItsLifetime) {
    struct Case {
        std::vector<Choice> presses;
        int videos;
        int continues;
    };
    // The first press decides and later ones are ignored: No, Yes, No gives one continue and no
    // video.
    const Case cases[] = {{{Choice::Yes, Choice::Yes}, 1, 0},
                          {{Choice::Yes, Choice::No}, 1, 0},
                          {{Choice::No, Choice::Yes, Choice::No}, 0, 1}};
    enter();
    addGameManager();
    for (const auto& c : cases) {
        auto* offer = popup<FirstClearPopup>({Choice::Yes, Choice::No});
        frames(1);
        plugin().take();
        eng::LogCapture log;
        for (Choice p : c.presses) press(*offer, p);
        EXPECT_TRUE(offer->_isChoosed);
        EXPECT_EQ(videos(), c.videos);
        EXPECT_EQ(log.count(eng::LogLevel::Info, kNoGame), c.continues);
        // Ignored presses stay silent too: even three presses give a single sound.
        EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
        stopSounds();
        offer->object().destroy();
        // A Yes leaves the music paused for the video, so it is resumed here before the next case.
        BGMManager::Instance()->Resume();
    }
}

TEST_F(Popups, TheAfterVideoButtonTakesTheReward) {
    enter();
    addGameManager();
    auto* after = popup<FirstClearAfterVideo>({Choice::Get});
    frames(1);
    eng::LogCapture log;
    press(*after, Choice::Get);
    // This pop-up does not lock after one choice: two presses hand on two continues and sound
    // twice.
    press(*after, Choice::Get);
    EXPECT_EQ(log.count(eng::LogLevel::Info, kNoGame), 2);
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 2);
}

TEST_F(Popups, AChoiceButtonFindsItsPopupByReferenceOrUpwardsAndSaysWhenThereIsNone) {
    enter();
    addGameManager();
    auto* offer = popup<FirstClearPopup>({});
    eng::SceneObject* elsewhere = engine().createObject("Elsewhere");
    auto* named = child(elsewhere, "Yes")->addComponent<PopupChoiceButton>();
    // This button lies outside the pop-up and reaches it through the reference alone. Its choice
    // is left at the default, which acts as Yes: the test ends with one video.
    named->_popup = &offer->object();
    auto* lost = child(elsewhere, "No")->addComponent<PopupChoiceButton>();
    lost->_choice = Choice::No;
    // This one finds the pop-up above it but asks for a choice that FirstClearPopup does not
    // offer.
    auto* unoffered = child(&offer->object(), "Get")->addComponent<PopupChoiceButton>();
    unoffered->_choice = Choice::Get;
    frames(1);
    plugin().take();

    eng::LogCapture log;
    eng::UiModule::click(lost->object());
    EXPECT_TRUE(
        log.contains(eng::LogLevel::Error, "PopupChoiceButton: no pop-up for the No button 'Elsewhere/No'"));
    eng::UiModule::click(unoffered->object());
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "This pop-up offers no Get"));
    // A refused choice must not use up the single choice, or the valid click below would be
    // ignored.
    EXPECT_FALSE(offer->_isChoosed);
    eng::UiModule::click(named->object());
    EXPECT_TRUE(offer->_isChoosed);
    EXPECT_EQ(videos(), 1);
}

TEST_F(Popups, TheBonusCoinPopupShowsTheJapaneseVariantOnlyInJapanese) {
    struct Case {
        const char* language;
        bool japanese;
    };
    const Case cases[] = {{"ja", true}, {"ja-JP", true}, {"zh", false}, {"en", false}, {"", false}};
    enter();
    for (const auto& c : cases) {
        engine().platform().systemLanguage = c.language;
        auto* bonus = engine().createObject("Bonus")->addComponent<SecondBonusCoinPopup>();
        // Both variants start in the wrong state, so the component has to switch one on and the
        // other off rather than leave them as they were.
        bonus->popupJP = child(&bonus->object(), "JP", !c.japanese);
        bonus->popupOthers = child(&bonus->object(), "Others", c.japanese);
        frames(1);
        EXPECT_EQ(bonus->popupJP->activeSelf(), c.japanese) << c.language;
        EXPECT_EQ(bonus->popupOthers->activeSelf(), !c.japanese) << c.language;
        bonus->object().destroy();
    }
}

/// Whether the badge on `badge`'s object shows: its picture drawn and its children out.
bool badgeShows(const eng::Component& badge) {
    // The picture and the first child have to agree, so a badge that is half hidden fails. The
    // object needs at least one child, which is why the tests add a Glow.
    const eng::SceneObject& o = badge.object();
    const bool drawn = o.getComponent<eng::Drawable>()->enabled();
    EXPECT_EQ(o.child(0)->activeSelf(), drawn);
    return drawn;
}

TEST_F(Popups, TheCapsuleBadgeShowsWhileTheCoinsPayForADraw) {
    struct At {
        int coins;
        bool shows;
    };
    // A draw costs 50, and exactly 50 is enough. The same badge lives through all the steps, so it
    // has to go away again as well as appear, each time within one frame.
    const At steps[] = {{49, false}, {50, true}, {49, false}, {500, true}, {0, false}};
    UserData::coinCount(49);
    enter();
    auto* badge = onLabel<NotiGacha>("Noti", "!");
    child(&badge->object(), "Glow");
    for (const auto& s : steps) {
        UserData::coinCount(s.coins);
        frames(1);
        EXPECT_EQ(badgeShows(*badge), s.shows) << s.coins;
    }
}

TEST_F(Popups, TheSkinBadgeShowsWhileTheCoinsPayForASkinStillLocked) {
    struct Case {
        int coins;
        std::vector<int> owned;
        bool shows;
    };
    // The badge needs both 200 coins and a locked skin among 2, 3 and 4. With 200 coins and just
    // skin 3 owned it shows; with 199 and none owned, or 1000 and all three owned, it does not.
    const Case cases[] = {{250, {2, 3, 4}, false}, {250, {3, 4}, true},     {250, {2, 4}, true},
                          {250, {2, 3}, true},     {250, {}, true},         {200, {3}, true},
                          {199, {}, false},        {1000, {2, 3, 4}, false}};
    enter();
    auto* badge = onLabel<NotiSkin>("Noti", "!");
    child(&badge->object(), "Glow");
    for (const auto& c : cases) {
        UserData::coinCount(c.coins);
        // Writes all three skins, the locked ones too, so that nothing owned in the case before
        // carries over.
        for (int skin : {2, 3, 4})
            UserData::setUnLockSkin(skin, std::find(c.owned.begin(), c.owned.end(), skin) != c.owned.end());
        frames(1);
        EXPECT_EQ(badgeShows(*badge), c.shows) << c.coins << " coins, " << c.owned.size() << " skins owned";
    }
}

}  // namespace
}  // namespace st::test
