/*
 * Runs the skin page of the collection, from tapping a cell to buying or choosing a skin. A tap on
 * a cell either selects an owned skin or, through ContentController, hands its number to
 * SkinPopup, whose buttons confirm or cancel. The components share their state through UserData:
 * the purchase only writes there, and the cells pick up the change because they read it again on
 * each update. Tabs take a separate path, from TabButton through TabController to the content with
 * the same index.
 */
#include "game/capsules/skin.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "game/capsules/collection_button.h"
#include "game/data/constants/audio_name.h"
#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/services/common_native_manager.h"
#include "game/sound/se_manager.h"

namespace st {

namespace {

void playButtonSound() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
}

void setAlpha(eng::SceneObject& cell, const char* name, float alpha) {
    if (eng::Sprite* s = descendantSprite(cell, name)) s->setAlpha(alpha);
}

bool canAfford() { return UserData::coinCount() >= SkinRule::PRICE; }

}  // namespace

std::int32_t SkinPopup::GetTotalSkin() {
    std::int32_t total = 0;
    for (std::int32_t i = 1; i <= SkinRule::MAX_NUMBER_STAGE; ++i)
        if (UserData::isUnlockSkin(i)) ++total;
    return total;
}

// Hides the pop-up first, so it closes on the early returns too. The balance is checked again
// here, and nothing is written until both the price and the skin number have passed.
void SkinPopup::YesDidTouched() {
    object().setActive(false);
    const std::int32_t coins = UserData::coinCount();
    if (coins < SkinRule::PRICE) return;
    if (skinId < 1 || skinId > SkinRule::MAX_NUMBER_STAGE) {
        eng::Log::error("SkinPopup: no skin " + std::to_string(skinId));
        return;
    }
    // Must stay a named local declared before the first write: it lives to the end of the
    // function, whereas an unnamed temporary would end on its own line.
    UserData::SaveTogether purchase;  // the price, the skin and its character in one save
    UserData::coinCount(coins - SkinRule::PRICE);
    // Counted before the unlock below, hence the + 1: with only skin 1 owned, buying another
    // reports StageUnlock_2.
    if (CommonNativeManager* native = CommonNativeManager::Instance())
        native->ReportToFlurry("StageUnlock_" + std::to_string(GetTotalSkin() + 1));
    UserData::setUnLockSkin(skinId, true);
    UserData::setLastUseSkin(skinId);
    // Skin 3 gives character 47. Skins 2 to 4 thus map to 46 to 48, just above the capsule
    // characters, which end at 45. Skin 1 maps to character 1, for which no unlock is written.
    const std::int32_t character = skinId == 1 ? 1 : skinId + SkinRule::CHARACTER_OFFSET;
    if (skinId != 1) UserData::setUnLockPlayer(character, true);
    UserData::setCurrentPlayer(character);
    UserData::setLastUsePlayer(character);
}

void SkinPopup::NoDidTouched() { object().setActive(false); }

void SkinPopupButton::OnClick() {
    ButtonAssistant::OnClick();
    playButtonSound();
    SkinPopup* popup = nullptr;
    // The search starts at the parent and stops at the nearest SkinPopup, so the button may sit at
    // any depth below it.
    for (eng::SceneObject* o = object().parent(); o && !popup; o = o->parent())
        popup = o->getComponent<SkinPopup>();
    if (!popup) {
        eng::Log::error("SkinPopupButton: no SkinPopup above " + object().name());
        return;
    }
    if (_value)
        popup->YesDidTouched();
    else
        popup->NoDidTouched();
}

void ContentController::SkinDidTouchOnIndex(std::int32_t index) {
    if (!popup) {
        eng::Log::error("ContentController: no pop-up");
        return;
    }
    popup->skinId = index;
    popup->object().setActive(true);
}

void ContentController::UpdateContentByIndex(std::int32_t index) {
    // Matches the index field, not the position in the list. Contents sharing an index show
    // together, and an index that none has hides them all.
    for (const auto& content : _cotents)
        if (content) content->object().setActive(content->index == index);
}

void SkinButton::onStart() {
    if (_ballFrameIndex != 0) ShowAppearance();
}

void SkinButton::onUpdate() {
    // Only the appearance depends on a skin number; the price dimming below also runs for a cell
    // whose number is 0.
    if (_ballFrameIndex != 0) {
        ShowAppearance();
        setAlpha(object(), "NotiSkin", UserData::isUnlockSkin(_ballFrameIndex) ? 0.0f : 1.0f);
    }
    if (eng::SceneObject* price = findDescendant(object(), "Price")) {
        // Dims the price to half brightness below the cost: 199 coins give 0.5, 200 give 1.
        const float level = canAfford() ? 1.0f : 0.5f;
        std::vector<eng::Graphic*> graphics;
        price->getComponentsInChildren<eng::Graphic>(graphics, true);
        for (eng::Graphic* g : graphics) g->setTint({level, level, level, 1.0f});
    }
}

// Derives the whole look from the saved flags, so it can be repeated at will. Skin 2 shows
// "stage2_set" when owned and "stage2_blank" when not.
void SkinButton::ShowAppearance() {
    const bool owned = UserData::isUnlockSkin(_ballFrameIndex);
    const std::string index = std::to_string(_ballFrameIndex);
    eng::Sprite* picture = descendantSprite(object(), "PlayerFrame");
    if (owned) {
        if (picture) picture->spriteName = StringUtility::FormatWith("stage{0}_set", index);
    } else {
        showLockedFrame(object());
        if (picture) picture->spriteName = StringUtility::FormatWith("stage{0}_blank", index);
    }
    setAlpha(object(), "SelectedIcon", _ballFrameIndex == UserData::getLastUseSkin() ? 1.0f : 0.0f);
    if (eng::SceneObject* price = findDescendant(object(), "Price")) price->setActive(!owned);
}

void SkinButton::OnBallFrameClick() {
    if (_ballFrameIndex == 0) return;
    playButtonSound();
    if (UserData::isUnlockSkin(_ballFrameIndex)) {
        if (MainGridController* grid = MainGridController::Instance()) grid->disableCurrentSelection();
        UserData::setLastUseSkin(_ballFrameIndex);
        // Shows the mark at once; from the next update on, ShowAppearance sets it from the last
        // used skin saved above.
        setAlpha(object(), "SelectedIcon", 1.0f);
        return;
    }
    setAlpha(object(), "SelectedIcon", 0.0f);
    // Too few coins end the tap here, after the click sound and without a pop-up.
    if (!canAfford()) return;
    if (ContentController* content = ContentController::Instance())
        content->SkinDidTouchOnIndex(_ballFrameIndex);
}

void TabButton::OnClick() {
    ButtonAssistant::OnClick();
    eng::Log::info("OnClick");
    if (_controller) _controller->TabButtonOnClicked(index);
}

// Enabled means selectable, that is, not the open tab: the button and its other side are always
// switched to opposite states.
void TabButton::SetEnabled(bool isEnabled) {
    object().setActive(isEnabled);
    if (_otherSide) _otherSide->setActive(!isEnabled);
}

void TabController::TabButtonOnClicked(std::int32_t index) {
    eng::Log::info(StringUtility::FormatWith("TabButtonOnClicked: index  {0}", std::to_string(index)));
    for (const auto& tab : _tabButtons) {
        if (!tab) continue;
        eng::Log::info(
            StringUtility::FormatWith("TabButtonOnClicked: loop-index  {0}", std::to_string(tab->index)));
        // With tabs 0, 1 and 2 and a tap on 1, tabs 0 and 2 get true and tab 1 gets false, which
        // also restores the tab that was open before.
        tab->SetEnabled(tab->index != index);
    }
    if (_content) _content->UpdateContentByIndex(index);
}

}  // namespace st
