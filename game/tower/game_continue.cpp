// Continue and rewards: the rebuild after a watched video, the answers to the video offers.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/ui/sprite.h"
#include "game/tower/game.h"
#include "game/tower/play_bookkeeper.h"
#include "game/tower/play_outcome.h"
#include "game/tower/play_rules.h"
#include "game/tower/scene_visibility.h"

namespace st {

void Game::ResetGame() {
    // The blocks are gathered first because removing one takes it out of its chunk's list, which
    // must not change while it is being walked.
    std::vector<TileSprite*> blocks;
    for (auto& chunk : patterns) {
        // Chunks that have already left the tower are skipped, so they are not rebuilt.
        if (!chunk) continue;
        tileIndexs.push_back(chunk->patternIndex());
        for (auto& t : chunk->tiles)
            if (t) blocks.push_back(t.get());
    }
    for (TileSprite* t : blocks) DestroyTileSpriteForReset(*t);
    blocks.clear();
    _deadY = 0;
    patterns.clear();
    const float cameraY = gameCamera ? gameCamera->object().position().y : 0;
    // The new top is worked out from the camera's world height and must be set before the
    // character and the chunks, which are both placed from it.
    _currentY = characterYForCamera(cameraY);
    if (hexa) {
        eng::SceneObject& h = hexa->object();
        h.setLocalEulerAngles({0, 0, 0});
        h.setLocalPosition({_firstHexaPosX, _currentY + kFloorHeight, h.localPosition().z});
        if (auto* body = h.getComponent<eng::Rigidbody2D>()) {
            // Without this the body would carry the speed and spin of its fall into the continued
            // play.
            body->setVelocity({0, 0});
            body->setAngularVelocity(0);
        }
    }
    std::vector<int> indices;
    indices.swap(tileIndexs);
    // Chunks return in their old order and with all their blocks: live templates 0, 12 and 7 are
    // laid again as 0, 12, 7 from the top.
    for (int index : indices) CreateMapByIndex(index);
    tileIndexs.clear();
    _isPlayedEndSound = false;
}

// The open pop-up decides what the answer means, so the tests must run before any pop-up is
// switched.
void Game::ContinueGame(bool isContinue) {
    raiseOutcome(PlayOutcome::OfferClosed);
    if (shown(continueVideoPopUp)) {
        if (isContinue) ResetGame();
        continueVideoPopUp->setActive(false);
    } else if (shown(firstClearVideoPopUp)) {
        if (isContinue) {
            firstClearVideoPopUp->setActive(false);
            // No reward is raised yet: the next answer finds this pop-up open and raises the
            // doubled one, so a clear pays one amount or the other.
            setShown(firstClearAfterVideoPopUp.get(), true);
        } else {
            raiseOutcome(PlayOutcome::RewardTaken);
            _isShowingFirstClear = false;
        }
    } else if (shown(firstClearAfterVideoPopUp)) {
        raiseOutcome(PlayOutcome::DoubledRewardTaken);
        _isShowingFirstClear = false;
    }
}

void Game::ShowFirstTimeClearRewards() {
    // The card has its own ribbon; the banner, drawn in the tower's plane, would stand out above it.
    if (_clearLabel) _clearLabel->object().setActive(false);
    setShown(firstClearVideoPopUp.get(), true);
    PlayBookkeeper* keeper = bookkeeper();
    if (!_isShowContinueVideo && keeper && keeper->CanShowVideoAds()) {
        // The flag stays set until `InitStats`, so the doubling button is offered here at most
        // once in a play.
        _isShowContinueVideo = true;
        setShown(firstClearx2Button.get(), true);
    } else {
        setShown(firstClearx2Button.get(), false);
    }
}

std::string Game::ReplaceStringByIndex(const std::string& original, const std::string& replaceWith,
                                       int replaceIndex) {
    // The negative test must come before the cast, which would turn -1 into a huge number. With
    // "abcdef" and "XY", index 4 gives "abcdXY" and index 5 throws.
    if (replaceIndex < 0 || original.size() < static_cast<std::size_t>(replaceIndex) + replaceWith.size())
        throw std::invalid_argument("Wrong lengths for the operation");
    std::string out = original;
    out.replace(static_cast<std::size_t>(replaceIndex), replaceWith.size(), replaceWith);
    return out;
}

}  // namespace st
