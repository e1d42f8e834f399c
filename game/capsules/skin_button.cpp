/*
 * Keeps one skin cell in step with the user data and turns a tap into either a selection or a
 * purchase offer. Ownership, last used skin and coins are read afresh on each update, so a change
 * made elsewhere shows without a notification. A tap on an owned skin stores the choice at once; a
 * tap on any other goes to ContentController if the coins suffice, and no coins are spent here.
 */
#include "game/capsules/skin_button.h"

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "game/capsules/collection_button.h"
#include "game/capsules/content_controller.h"
#include "game/capsules/skin_rule.h"
#include "game/data/constants/audio_name.h"
#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/frame/shake_cue.h"
#include "game/sound/se_manager.h"

namespace st {

namespace {

void setAlpha(eng::SceneObject& cell, const char* name, float alpha) {
    if (eng::Sprite* s = descendantSprite(cell, name)) s->setAlpha(alpha);
}

// Shared by the price tint and the tap, so a dimmed price and a refused tap agree. Exactly PRICE
// coins are enough.
bool canAfford() { return UserData::coinCount() >= SkinRule::PRICE; }

}  // namespace

void SkinButton::onStart() {
    if (_ballFrameIndex != 0) ShowAppearance();
}

void SkinButton::onUpdate() {
    if (_ballFrameIndex != 0) {
        ShowAppearance();
        // The badge stays visible for as long as the skin is not owned.
        setAlpha(object(), "NotiSkin", UserData::isUnlockSkin(_ballFrameIndex) ? 0.0f : 1.0f);
    }
    if (eng::SceneObject* price = findDescendant(object(), "Price")) {
        const float level = canAfford() ? 1.0f : 0.5f;
        std::vector<eng::Graphic*> graphics;
        price->getComponentsInChildren<eng::Graphic>(graphics, true);
        // The factor 0.5 dims the colour while alpha stays 1, so an unaffordable price darkens but
        // does not turn transparent.
        for (eng::Graphic* g : graphics) g->setTint({level, level, level, 1.0f});
    }
}

void SkinButton::ShowAppearance() {
    const bool owned = UserData::isUnlockSkin(_ballFrameIndex);
    const std::string index = std::to_string(_ballFrameIndex);
    eng::Sprite* picture = descendantSprite(object(), "PlayerFrame");
    if (owned) {
        // Skin 2 takes "stage2_set" once owned and "stage2_blank" until then.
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
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    if (UserData::isUnlockSkin(_ballFrameIndex)) {
        // The old selection is dropped before this cell's icon is lit, so the clearing cannot take
        // the new mark with it.
        if (MainGridController* grid = MainGridController::Instance()) grid->disableCurrentSelection();
        UserData::setLastUseSkin(_ballFrameIndex);
        setAlpha(object(), "SelectedIcon", 1.0f);
        return;
    }
    setAlpha(object(), "SelectedIcon", 0.0f);
    if (!canAfford()) {
        // Nothing is bought; the price shakes and a soft thud says why.
        if (ShakeCue* cue = ShakeCue::On(findDescendant(object(), "Price"))) cue->Play();
        if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BOUND);
        return;
    }
    if (ContentController* content = ContentController::Instance())
        content->SkinDidTouchOnIndex(_ballFrameIndex);
}

}  // namespace st
