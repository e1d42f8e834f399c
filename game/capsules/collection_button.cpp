/*
 * Runs the character grid of the collection. Each cell redraws itself every frame from the stored
 * unlock state and last used character, so a change in the player data shows without any message
 * between cells. A tap on an owned character clears the marks through the grid, stores the choice
 * and marks the tapped cell; the grid then notices the new choice and renames its label. Leaving
 * goes through the stored mode-select page and the navigator.
 */
#include "game/capsules/collection_button.h"

#include <deque>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/capsules/character_name.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/scene_name.h"
#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/frame/scene_navigator.h"
#include "game/sound/se_manager.h"

namespace st {

namespace {

constexpr const char* kPicture = "PlayerFrame";
constexpr const char* kMark = "SelectedIcon";

void playButtonSound() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
}

// Hiding is done by alpha, so the mark's object stays active and later searches and updates still
// reach it.
void setMark(eng::SceneObject& cell, bool shown) {
    if (eng::Sprite* mark = descendantSprite(cell, kMark)) mark->setAlpha(shown ? 1.0f : 0.0f);
}

}  // namespace

eng::SceneObject* findDescendant(eng::SceneObject& root, const char* name) {
    std::deque<eng::SceneObject*> todo;
    for (eng::SceneObject* c : root.children()) todo.push_back(c);
    // Taking from the front and adding children at the back visits the tree level by level, so a
    // direct child wins over a deeper object of the same name.
    while (!todo.empty()) {
        eng::SceneObject* o = todo.front();
        todo.pop_front();
        if (o->name() == name) return o;
        for (eng::SceneObject* c : o->children()) todo.push_back(c);
    }
    return nullptr;
}

eng::Sprite* descendantSprite(eng::SceneObject& root, const char* name) {
    eng::SceneObject* o = findDescendant(root, name);
    return o ? o->getComponent<eng::Sprite>() : nullptr;
}

void showLockedFrame(eng::SceneObject& cell) {
    if (auto* sprite = cell.getComponent<eng::Sprite>()) sprite->spriteName = "collection_frame";
    if (auto* button = cell.getComponent<eng::Button>()) {
        button->normalSprite = "collection_frame";
        button->hoverSprite = "collection_frame";
        button->pressedSprite = "collection_frame";
    }
}

void MainGridController::onUpdate() {
    const std::int32_t chosen = UserData::getLastUsePlayer();
    // The label is rewritten only when the choice differs from the one already named, which spares
    // a name lookup each frame.
    if (!_nameLabel || chosen == _namedCharacter) return;
    _namedCharacter = chosen;
    _nameLabel->text = localizedCharacterName(chosen);
}

void MainGridController::disableCurrentSelection() {
    std::vector<eng::Sprite*> sprites;
    object().getComponentsInChildren<eng::Sprite>(sprites, true);
    for (eng::Sprite* s : sprites)
        if (s->object().name() == kMark) s->setAlpha(0.0f);
}

void CollectionButton::onStart() {
    if (_ballFrameIndex == 0) return;
    ShowAppearance();
    eng::Label* hint = object().getComponentInChildren<eng::Label>(true);
    if (!hint) return;
    // Character 49 gives stage 49 - 42 = 7, so its hint reads "Lv 7" until stage 7 is unlocked.
    // For lower indices the difference means nothing, and the range check below hides their hint.
    const std::int32_t stage = _ballFrameIndex - kMissionOffset;
    const bool earnable = _ballFrameIndex >= kFirstMissionCharacter && !UserData::isUnlockStage(stage);
    hint->object().setActive(earnable);
    if (earnable) hint->text = StringUtility::FormatWith("Lv {0}", std::to_string(stage));
}

void CollectionButton::onUpdate() {
    if (_ballFrameIndex != 0) ShowAppearance();
}

void CollectionButton::ShowAppearance() {
    eng::Sprite* picture = descendantSprite(object(), kPicture);
    if (UserData::isUnlockPlayer(_ballFrameIndex)) {
        if (picture) picture->spriteName = "main_player_" + std::to_string(_ballFrameIndex);
    } else {
        showLockedFrame(object());
        if (picture) picture->spriteName = "collection_blank";
    }
    // The mark follows the stored choice, so after a new choice the other cells drop theirs on
    // their next update.
    setMark(object(), _ballFrameIndex == UserData::getLastUsePlayer());
}

void CollectionButton::OnBallFrameClick() {
    if (_ballFrameIndex == 0) return;
    playButtonSound();
    if (!UserData::isUnlockPlayer(_ballFrameIndex)) {
        // A locked character cannot be chosen: the tap makes its sound, but the stored choice and
        // the other cells' marks stay as they are.
        setMark(object(), false);
        return;
    }
    if (MainGridController* grid = MainGridController::Instance()) grid->disableCurrentSelection();
    {
        // The braces end this object's life right after the two writes, so both values go into one
        // save.
        UserData::SaveTogether choice;
        UserData::setCurrentPlayer(_ballFrameIndex);
        UserData::setLastUsePlayer(_ballFrameIndex);
    }
    setMark(object(), true);
}

std::int32_t CollectionButton::ReturnPage(std::int32_t page) {
    // Mode select stores the state of the page it shows; these are the requests that show it again.
    switch (page) {
        case 1: return 0;
        case 2: return 3;
        case 5: return 7;
        default: return page;
    }
}

void CollectionButton::OnBackToPrevSceneClick() {
    const std::int32_t page = UserData::getCurrentScene();
    const std::int32_t request = ReturnPage(page);
    // Pages without a special request keep their stored value, and the write is skipped.
    if (request != page) UserData::setCurrentScene(request);
    playButtonSound();
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (!navigator) return;
    // A collection opened first (tools, tests) has no scene before it: the title is the way out.
    const std::string before = navigator->BeforeSceneName();
    navigator->MoveScene(before.empty() ? std::string(SceneName::TITLE) : before);
}

}  // namespace st
