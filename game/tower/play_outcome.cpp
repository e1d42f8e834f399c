/*
 * Turns plain values about one frame into an outcome of the play, and an outcome into the way the
 * play ends. judgeFrame asks characterIsDown first, then splits mode plays from missions; an
 * outcome then goes through settlesCountUp and playEndFor. Nothing here keeps state, so what spans
 * several frames, such as the offer made or the wait on the plate, has to come in through
 * EndCheck.
 */
#include "game/tower/play_outcome.h"

#include <cmath>

namespace st {

bool isMissionStage(int stage) { return stage >= kFirstMissionStage; }

bool characterIsDown(const EndCheck& c) {
    // Once the camera has stopped, the plate is the measure: with its object at −1000 the
    // character is down below −905. A height the scene lacks means not down, in either branch.
    if (!c.cameraFollows) return c.floorY && c.characterY - *c.floorY < kDownAbovePlate;
    return c.cameraY && c.characterY - *c.cameraY < -kDownBelowViewCentre;
}

PlayOutcome judgeFrame(const EndCheck& c) {
    if (!characterIsDown(c)) return PlayOutcome::None;
    if (!isMissionStage(c.stage)) {
        // One offer a play, in the endless play only, never during the tutorial's guided taps.
        const bool offer = !c.offerMade && c.videoAvailable && c.mode == kEndlessMode &&
                           c.tutorialIndex == 0 && c.stage == 0 && c.hasContinuePopUp;
        return offer ? PlayOutcome::ContinueOffered : PlayOutcome::Fell;
    }
    // Tested before the plate, so a character beyond ±180 fails the stage even at plate height and
    // even during the wait.
    if (c.characterX > kOffTowerReach || c.characterX < -kOffTowerReach) return PlayOutcome::FellOffTower;
    // The distance counts both ways: 135 or more below the plate's object also gives None.
    if (!c.floorY || std::fabs(c.characterY - *c.floorY) >= kOnPlateReach) return PlayOutcome::None;
    if (!c.waitingOnPlate) return PlayOutcome::ReachedPlate;
    return c.stageClearedBefore ? PlayOutcome::ClearedAgain : PlayOutcome::FirstClear;
}

bool isOverColumn(float characterX) {
    return characterX > -kOverColumnReach && characterX < kOverColumnReach;
}

bool towerNeedsChunk(float characterY, float towerBottomY, int stage) {
    return characterY - towerBottomY < kTowerLookahead && stage == 0;
}

bool missionCameraStops(float characterY, float towerBottomY, int stage) {
    return characterY - towerBottomY < kMissionCameraStop && isMissionStage(stage);
}

std::optional<int> missionCharacter(int stage) {
    if (stage < kFirstCharacterStage) return std::nullopt;
    return stage + kMissionCharacterOffset;
}

bool settlesCountUp(PlayOutcome outcome) {
    switch (outcome) {
        case PlayOutcome::ContinueOffered:
        case PlayOutcome::Fell:
        case PlayOutcome::FellOffTower:
        case PlayOutcome::ClearedAgain:
        case PlayOutcome::FirstClear:
        case PlayOutcome::TimeUp: return true;
        default: return false;
    }
}

std::optional<PlayEnd> playEndFor(PlayOutcome outcome) {
    switch (outcome) {
        // The game-over sound adds its second to each loss.
        case PlayOutcome::Fell: return PlayEnd{false, 0, true};
        case PlayOutcome::TimeUp:
        case PlayOutcome::FellOffTower: return PlayEnd{false, 0.5f, true};
        // The cheer sounds out before the result.
        case PlayOutcome::ClearedAgain: return PlayEnd{true, 1.0f, true};
        // The pop-up already held the play.
        case PlayOutcome::RewardTaken: return PlayEnd{true, 0, true};
        // No interstitial straight after a watched video.
        case PlayOutcome::DoubledRewardTaken: return PlayEnd{true, 0.5f, false};
        // FirstClear and ContinueOffered land here although they settle the count-up; a first
        // clear ends with RewardTaken or DoubledRewardTaken.
        default: return std::nullopt;
    }
}

}  // namespace st
