#pragma once

#include <optional>

namespace st {

// The rules that decide how a frame of the play ends up, as plain values: positions are local to the
// Game plane (docs/TOWER.md). The tower's column holds every block within ±160 of the centre; the
// character is a disc of radius 26; the ground plate's object lies 10 below the tower's bottom, so a
// character resting on the plate is 36 above that object and one resting on a last row of blocks 106.

/// Mode 0 is the endless play, the only one that offers a continue.
inline constexpr int kEndlessMode = 0;
/// Stages from 1 on are missions; 0 is a mode play.
inline constexpr int kFirstMissionStage = 1;

/// Over the column while −210 < x < 210: within about the character's width (52) of the blocks' ±160;
/// beyond, it has left the tower, so the camera stops and the window keeps the place of the fall.
inline constexpr float kOverColumnReach = 210;
/// While the camera follows, the character is down once it is 200 below the view's centre: the
/// camera's lead keeps a character on the tower above the centre, so only a fall gets it there.
inline constexpr float kDownBelowViewCentre = 200;
/// Once a mission's camera stopped, the character is down below 95 above the plate's object: lower
/// than it can rest on a last row (106), so it reached the plate or went past it.
inline constexpr float kDownAbovePlate = 95;
/// A mission character centred beyond ±180, 20 past the column's edge, rests on nothing of the tower:
/// the stage is failed.
inline constexpr float kOffTowerReach = 180;
/// Within 135 of the plate's object (a last row's 106 and some bounce) the character stands on the
/// plate when the clear is judged.
inline constexpr float kOnPlateReach = 135;
/// Seconds the character gets on the plate, to settle or roll off, before the clear is judged.
inline constexpr float kPlateWaitSeconds = 2;

/// A chunk is added while the tower's bottom is less than 850 below the character: the view reaches
/// at most 848 below it (play_rules.h), so the ground plate never comes into sight.
inline constexpr float kTowerLookahead = 850;
/// Within 350 of a mission tower's bottom the camera stops, so the view holds the last rows and the plate.
inline constexpr float kMissionCameraStop = 350;

/// The first six missions teach; a first clear from stage 7 on gives a character.
inline constexpr int kFirstCharacterStage = 7;
/// Mission characters follow the 48 of the start, the capsule machine and the skins: stage 7 gives 49.
inline constexpr int kMissionCharacterOffset = 42;
/// The first-clear reward, and what it becomes after a watched video.
inline constexpr int kFirstClearCoins = 30;
inline constexpr int kDoubledFirstClearCoins = 60;

/// The countdown turns red and shows its big digit from 5.5 s left (the digit then reads 6 at most).
inline constexpr float kCountdownWarningSeconds = 5.5f;
/// Under half a second left the digit, 0 by then, pulses once more, slower.
inline constexpr float kCountdownLastPulseSeconds = 0.5f;

/// What the play comes to. The end check of a frame gives the first seven; the countdown gives
/// TimeUp and the answer to a video offer the last three. All but None and ReachedPlate are raised to
/// the bookkeeper (Game::OnPlayOutcome), which does what follows.
enum class PlayOutcome {
    /// The play goes on.
    None,
    /// An endless character is down, the play has had no offer and a video can be shown.
    ContinueOffered,
    /// A mode play's character is down: the play is lost.
    Fell,
    /// A mission character is beyond the tower's edge: the stage is failed.
    FellOffTower,
    /// A mission character came down onto the plate: the wait before the judgement starts.
    ReachedPlate,
    /// After the wait, still on the plate, in a stage cleared before.
    ClearedAgain,
    /// After the wait, still on the plate, in a stage never cleared.
    FirstClear,
    /// The time-attack clock passed zero.
    TimeUp,
    /// A video offer was answered (watched, failed or declined): the rectangle advertisement goes.
    OfferClosed,
    /// The first-clear reward taken without the video.
    RewardTaken,
    /// The doubled first-clear reward taken after the video.
    DoubledRewardTaken,
};

/// What the end check reads of a frame.
struct EndCheck {
    float characterX = 0;
    float characterY = 0;
    /// The camera follows the character (in a mission it stops near the bottom).
    bool cameraFollows = true;
    /// The tower camera's y and the ground plate's, when the scene has them.
    std::optional<float> cameraY;
    std::optional<float> floorY;
    int mode = 0;
    int stage = 0;
    /// The tutorial's step (0 also when there is no tutorial).
    int tutorialIndex = 0;
    /// The play's one video offer has been made.
    bool offerMade = false;
    /// The scene has the continue pop-up.
    bool hasContinuePopUp = false;
    /// A video can be shown; asked only when a mode play's character is down.
    bool videoAvailable = false;
    /// The wait on the plate is running or over.
    bool waitingOnPlate = false;
    /// The mission stage was cleared before; read only when a mission character is down.
    bool stageClearedBefore = false;
};

bool isMissionStage(int stage);
/// The character has fallen, or, once a mission's camera stopped, come down to the plate.
bool characterIsDown(const EndCheck& check);
/// The outcome of the frame's end check; None also for a mission character that is down but neither
/// off the tower nor on the plate.
PlayOutcome judgeFrame(const EndCheck& check);

/// The character is over the tower column (the camera follows it and the tower grows).
bool isOverColumn(float characterX);
/// An endless tower gets another chunk below its bottom.
bool towerNeedsChunk(float characterY, float towerBottomY, int stage);
/// A mission's camera stops following.
bool missionCameraStops(float characterY, float towerBottomY, int stage);

/// The character a first clear of `stage` gives; nothing before kFirstCharacterStage.
std::optional<int> missionCharacter(int stage);
/// The outcomes that hand the rest of the count-up to the bookkeeper at once.
bool settlesCountUp(PlayOutcome outcome);

/// How the play ends after an outcome (GameManager::End's arguments).
struct PlayEnd {
    bool isClear = false;
    /// Seconds before the result screen (a loss adds one for its sound).
    float delayTime = 0;
    /// The interstitial before the result screen.
    bool showAds = true;
};
/// The end of the play that `outcome` brings; nothing for the outcomes that do not end it.
std::optional<PlayEnd> playEndFor(PlayOutcome outcome);

/// An outcome as the play raises it, with the count-up it still owed the bookkeeper (handed over in
/// the outcome's own order).
struct OutcomeReport {
    PlayOutcome outcome = PlayOutcome::None;
    int mode = 0;
    int stage = 0;
    int owedScore = 0;
    int owedCoin = 0;
    /// A clear's cheer is due (once a play).
    bool cheer = false;
};

}  // namespace st
