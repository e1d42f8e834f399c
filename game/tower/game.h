#pragma once

#include <string>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/assets/registry.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/frame/singleton_component.h"
#include "game/tower/broken.h"
#include "game/tower/cloud.h"
#include "game/tower/hexa.h"
#include "game/tower/pattern.h"
#include "game/tower/play_outcome.h"
#include "game/tower/star.h"
#include "game/tower/tile_sprite.h"
#include "game/tower/tutorial_guide.h"

namespace eng {
class Camera;
class Label;
class Sprite;
}  // namespace eng

namespace st {

class PlayBookkeeper;

/// A block broken by a tap, for the feedback around it (the interface's pops and coins).
struct BlockBreak {
    /// Where the block was, in the world.
    eng::Vec3 worldPosition;
    /// The block's own colour (BlockColour of its picture).
    eng::Color colour;
    /// Points and coins the tap added to the targets.
    int points = 0;
    int coins = 0;
};

/// Template indices of `Game::chunkTemplates`.
struct ChunkIndex {
    static constexpr int START = 0;
    static constexpr int FIRST_RANDOM = 1;
    static constexpr int LAST_RANDOM = 33;
    /// Mission stage n is template n + MISSION_OFFSET.
    static constexpr int MISSION_OFFSET = 33;
    static constexpr int TUTORIAL = 55;
    static constexpr int START_CHUNKS = 7;
};

/// One play of the tower scene: the tower of chunks, the character, the camera, the clouds and the
/// in-play pop-ups. A scene singleton on the root object "Game"; chunks, clouds and break effects
/// are its children, and every position here is a local position in its plane (docs/TOWER.md).
/// It counts up into the scene's `PlayBookkeeper` and raises `OnPlayOutcome` for what follows an
/// outcome (saves, advertising, the leaderboard, analytics, music, unlocks, the end of the play).
/// Its methods live in game.cpp (the score), game_build.cpp (building the tower and the sky),
/// game_play.cpp (the play loop), game_window.cpp (breaking blocks, the physics window) and
/// game_continue.cpp (continue and the first-clear reward).
class Game : public SingletonComponent<Game> {
public:
    static constexpr const char* kClassName = "Game";

    // Scene data and scene objects, wired when the scene is authored.
    float _currentY = 0;
    std::vector<eng::TemplateOf<Pattern>> chunkTemplates;
    eng::TemplateOf<Cloud> cloudPattern;
    eng::Ref<Star> star;
    eng::Ref<eng::SceneObject> floor;
    eng::Ref<eng::SceneObject> firstClearx2Button;
    eng::Ref<eng::SceneObject> continueVideoPopUp;
    eng::Ref<eng::SceneObject> continueVideoPopUpEN;
    eng::Ref<eng::SceneObject> firstClearVideoPopUp;
    eng::Ref<eng::SceneObject> firstClearAfterVideoPopUp;
    eng::Ref<Hexa> hexa;
    eng::TemplateOf<Broken> broken;
    /// The tutorial overlay: an object with a component that is a TutorialGuide.
    eng::Ref<eng::SceneObject> tutorial;
    eng::Ref<eng::Camera> gameCamera;
    eng::Ref<eng::Sprite> _playerSprite;
    eng::Ref<eng::Sprite> _timeAttackSprite;
    eng::Ref<eng::Sprite> _missionSprite;
    eng::Ref<eng::Label> _timeAttackLabel;
    eng::Ref<eng::Label> _timeAttackEffectLabel;
    eng::Ref<eng::Sprite> _clearLabel;
    eng::Ref<eng::SceneObject> _score;

    // Play state.
    std::vector<eng::Ref<Pattern>> patterns;
    std::vector<eng::Ref<Cloud>> clouds;
    bool isTutorial = false;
    int _destinateScore = 0;
    int _destinateCoin = 0;
    int _currentScore = 0;
    int _currentCoin = 0;
    int _lastRandType = 0;
    /// In a tutorial play, the tutorial chunk (whose `tiles` this stands for).
    eng::Ref<Pattern> tutorialChunk;
    std::vector<int> tileIndexs;
    int _currentBackgroundIndex = 1;
    int _currentCloudY = 400;
    bool _isShowContinueVideo = false;
    float _firstHexaPosX = 0;
    float _deadY = 0;
    int _mode = 0;
    int _stage = 0;
    float _timeCount = 0;
    bool _isShouldStartCounting = false;
    bool _isShouldPlayAnimation = false;
    bool _isShouldPlayAnimation2 = false;
    bool _isFirstTime30 = false;
    bool _isFirstTime60 = false;
    bool _isPlayedEndSound = false;
    eng::Vec3 touchPosWorld;
    bool isShouldMoveCamera = true;
    bool _isShowingFirstClear = false;
    float _deadTimeCount = 0;
    bool _isWaitingForCheckGameClear = false;

    /// Raised for every outcome but None and ReachedPlate, after the tower showed its own part of it
    /// (a pop-up, the clear banner); the scene's GameManager subscribes and does what follows.
    eng::Event<const OutcomeReport&> OnPlayOutcome = eng::Event<const OutcomeReport&>::withEmptyHandler();

    /// Raised after a tap broke a block, once the targets are raised; presentation only: nothing
    /// that listens may change the play.
    eng::Event<const BlockBreak&> OnBlockBroken;

    static void reflect(eng::FieldBinder<Game>& f);

    void onStart() override;
    /// The play loop.
    void onUpdate() override;
    void describe(nlohmann::json& out) const override;

    /// Reads the play settings and one-time flags and resets every counter.
    void InitStats();
    /// Banners, the block atlas, the character, the first chunks, the ground plate, the clouds.
    void InitInterface();
    /// Appends one chunk drawn at random from the endless templates (never the last one again).
    void CreateMap();
    /// Appends one chunk made from template `index`.
    void CreateMapByIndex(int index);

    /// Breaks one block: it leaves its chunk, a break effect shows where it was, an emptied chunk goes.
    void DestroyTileSprite(TileSprite& tileSprite);
    /// Removes one block without an effect (the rebuild after a continue).
    void DestroyTileSpriteForReset(TileSprite& tileSprite);

    /// Raises the score target; each multiple of kPointsPerSkyPhase reached moves the sky on.
    void AddScore(int score);
    /// The score the play is counting up to.
    int GetCurrentScore() const { return _destinateScore; }
    void ResetScore();
    void AddCoin(int coin);

    /// The physics window while the character is over the tower column, and after it left it.
    void UpdateStaticFeature();
    void UpdateStaticFeatureAfterDead();

    /// The next sky phase: star field, camera colour (a 2 s tween), the clouds' pictures.
    void ChangeBackground();

    /// The answer to a video offer (continue after a fall, or the first-clear reward): raises
    /// OfferClosed, then rebuilds the tower, moves to the doubled reward or raises the reward taken.
    void ContinueGame(bool isContinue);
    /// Rebuilds the tower from the templates of the live chunks, below where the character fell.
    void ResetGame();
    /// Opens the first-clear reward pop-up (with the doubling button when a video can be shown).
    void ShowFirstTimeClearRewards();
    /// `original` with the stretch at `replaceIndex` replaced by `replaceWith` (same length). Throws
    /// std::invalid_argument("Wrong lengths for the operation") when it would run past the end.
    static std::string ReplaceStringByIndex(const std::string& original, const std::string& replaceWith,
                                            int replaceIndex);

    /// In a tutorial play, the tutorial chunk's blocks (empty otherwise).
    std::vector<eng::Ref<TileSprite>>* tiles();
    TutorialGuide* tutorialGuide() const;

    /// The countdown texts: the main label and, in the last 5.5 seconds, the effect digit ("" before).
    struct TimeTexts {
        std::string label;
        std::string effect;
    };
    static TimeTexts TimeAttackTexts(float timeCount);

private:
    /// The scene's bookkeeper, found on first use and kept while it lives; null, with the error
    /// logged, when the scene has none.
    PlayBookkeeper* bookkeeper();
    /// Raises `outcome`; the outcomes that settle the count-up hand over what is still owed.
    void raiseOutcome(PlayOutcome outcome, bool cheer = false);
    Pattern* makeChunk(int index);
    /// Handles a press; false when the rest of the frame stops.
    bool handleTap();
    /// Breaks a tapped block and tells the feedback what the tap gave.
    void breakTapped(TileSprite& block, int points, int coins);
    /// The end check; false when the rest of the frame stops.
    bool judge(eng::Vec3 character);
    EndCheck endCheck(eng::Vec3 character) const;
    /// Shows the clear banner above the character and says whether the cheer is due.
    bool showClear(eng::Vec3 character);
    void moveClouds(eng::Vec3 character);
    /// The countdown; false when the rest of the frame stops.
    bool countDown();
    int cloudSkin();
    void placeCloud(Cloud& cloud, bool first);
    /// Takes a block out of its chunk's list and destroys it; its chunk.
    Pattern* takeOut(TileSprite& tileSprite);
    /// An emptied chunk leaves the tower.
    void dropIfEmpty(Pattern* chunk);
    /// Visits every live block of the tower with its place in the Game plane; the blocks the visit
    /// collects in `removals_` are broken after the walk.
    template <class Visit>
    void walkBlocks(Visit visit);
    /// Breaks the blocks the window collected, after its walk.
    void destroyCollected();
    std::vector<TileSprite*> removals_;
    eng::Ref<eng::Component> bookkeeperComponent_;
    PlayBookkeeper* bookkeeper_ = nullptr;
};

}  // namespace st
