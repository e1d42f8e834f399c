// Building the tower: the set-up of a play, the chunks laid below it, the clouds and the sky.
#include <string>

#include "engine/assets/atlas.h"
#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "game/layout/language.h"
#include "game/tower/game.h"
#include "game/tower/play_bookkeeper.h"
#include "game/tower/play_rules.h"
#include "game/tower/scene_visibility.h"
#include "game/tower/sky_phase.h"

namespace st {

// Also sets the state that a tutorial play overrides further down, so the saved mode and stage
// must be read before that block and not after it.
void Game::InitStats() {
    _currentY = 0;
    _destinateScore = _destinateCoin = _currentScore = _currentCoin = _lastRandType = 0;
    _currentBackgroundIndex = 1;
    _currentCloudY = 400;
    _isShowContinueVideo = false;
    _deadY = 0;

    PlaySettings settings =
        sanitizePlaySettings(UserData::getCurrentGameMode(), UserData::getCurrentGameStage());
    _mode = settings.mode;
    _stage = settings.stage;

    _isShowingFirstClear = false;
    _deadTimeCount = 0;
    // The mode number doubles as the countdown's starting value: mode 60 starts at 60, mode 0 at
    // 0.
    _timeCount = static_cast<float>(_mode);
    _isShouldStartCounting = _isShouldPlayAnimation = _isShouldPlayAnimation2 = false;
    _isWaitingForCheckGameClear = false;

    if (PlayBookkeeper* keeper = bookkeeper()) keeper->ReleaseHold();

    // The flag defaults to true and is cleared straight after it is read, so the tutorial comes up
    // in the first play and not in the next, even if that first play is abandoned.
    isTutorial = PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL, true);
    PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);

    int player = UserData::getCurrentPlayer();
    // A tutorial is forced to be an endless play with character 1. The saved mode and stage are
    // overwritten as well as the members, because the end of a play reads the mode back from
    // UserData.
    if (isTutorial) {
        PrefsUtility::Save(PrefKey::RESULT_TUTORIAL, true);
        UserData::setLastUseSkin(1);
        _mode = 0;
        _stage = 0;
        _timeCount = 0;
        UserData::setCurrentGameMode(0);
        UserData::setCurrentGameStage(0);
        player = 1;
    } else {
        PrefsUtility::Save(PrefKey::RESULT_TUTORIAL, false);
    }

    // Placed after the tutorial override, so a tutorial that replaced a mission still shows the
    // score; stage 1 and up hide it.
    setShown(_score.get(), _stage < 1);
    if (_playerSprite) _playerSprite->spriteName = "main_player_" + std::to_string(player);
    isShouldMoveCamera = true;
}

// The order matters: the character is placed while `_currentY` is still the top of the tower, then
// the chunks lower it, and the plate goes below the last of them.
void Game::InitInterface() {
    if (_mode == 60 || _mode == 30) {
        const bool sixty = _mode == 60;
        const char* key = sixty ? PrefKey::FIRST_TIME_TUTORIAL_60 : PrefKey::FIRST_TIME_TUTORIAL_30;
        bool first = PrefsUtility::Load(key, true);
        (sixty ? _isFirstTime60 : _isFirstTime30) = first;
        // The first play in a timed mode shows the introductory picture instead of the countdown
        // label; later plays show the label at once with its full time.
        if (first) {
            PrefsUtility::Save(key, false);
            setShown(_timeAttackSprite.get(), true);
            if (_timeAttackSprite)
                switchLocalizedPicture(_timeAttackSprite->object(),
                                       sixty ? "challenge_text_60" : "challenge_text_30");
        } else if (_timeAttackLabel) {
            setShown(_timeAttackLabel.get(), true);
            _timeAttackLabel->text = sixty ? "60.00" : "30.00";
        }
    } else if (_mode == 0) {
        setShown(_timeAttackSprite.get(), false);
        setShown(_missionSprite.get(), false);
    }

    const int skin = UserData::getLastUseSkin();
    std::string atlasPath = tileAtlasPathFor(skin, _stage);
    if (_stage >= 1) setShown(_missionSprite.get(), true);
    if (PlayBookkeeper* keeper = bookkeeper())
        keeper->UseTileAtlas(eng::Resources::of(engine()).load<eng::Atlas>(atlasPath));

    // The start x is remembered because a rebuild after a continue puts the character back there.
    if (hexa) {
        eng::Vec3 p = hexa->object().localPosition();
        p.y = _currentY + kFloorHeight;
        hexa->object().setLocalPosition(p);
        _firstHexaPosX = p.x;
    }

    // The tutorial chunk is kept in `tutorialChunk` and not in `patterns`, so a rebuild does not
    // lay it again. `_currentY` drops by its height so that the start chunks join on below it.
    if (isTutorial) {
        if (TutorialGuide* guide = tutorialGuide()) guide->ShowTutorial();
        if (Pattern* chunk = makeChunk(ChunkIndex::TUTORIAL)) {
            _currentY -= kFloorHeight * static_cast<float>(chunk->floors);
            tutorialChunk = chunk;
        } else {
            // Without its chunk the guide has nothing to point at; the play goes on without it.
            isTutorial = false;
            if (TutorialGuide* guide = tutorialGuide()) guide->HideTutorial();
        }
    }

    if (_stage <= 0) {
        for (int i = 0; i < ChunkIndex::START_CHUNKS; i++) CreateMapByIndex(ChunkIndex::START);
        _lastRandType = 0;
    } else {
        // Stage 5, for example, uses template 38.
        int index = _stage + ChunkIndex::MISSION_OFFSET;
        if (index >= static_cast<int>(chunkTemplates.size()) || chunkTemplates[index].empty()) {
            eng::Log::error("Game: no tower for mission stage " + std::to_string(_stage) +
                            "; the start chunk stands in");
            index = ChunkIndex::START;
        }
        CreateMapByIndex(index);
        // Overwrites the mission index that `CreateMapByIndex` just stored. Zero lies outside the
        // random range 1 to 33, so the next random draw has nothing to avoid.
        _lastRandType = 0;
    }
    if (floor) floor->setLocalPosition({0, _currentY - kPlateBelowTower, 0});

    // A failed instantiate ends the loop, since the same template would be used for the remaining
    // clouds.
    for (int i = 0; i < 4; i++) {
        Cloud* cloud = eng::instantiate(engine(), cloudPattern, &object());
        if (!cloud) break;
        cloud->object().setActive(true);
        cloud->UpdateSkin(cloudSkin());
        placeCloud(*cloud, true);
        clouds.push_back(cloud);
    }
}

// Follows the current sky: phase 1 draws a day picture, phase 2 a sunset picture, and other phases
// get picture 1.
int Game::cloudSkin() {
    if (_currentBackgroundIndex == 2) return engine().random().rangeInclusive(3, 4);
    if (_currentBackgroundIndex == 1) return engine().random().rangeInclusive(1, 2);
    return 1;
}

void Game::placeCloud(Cloud& cloud, bool first) {
    eng::Vec3 p = cloud.object().localPosition();
    if (first) {
        int r = engine().random().rangeInclusive(1, 9);
        // The draw of 1 to 9 gives x from 480 down to -480 in steps of 120, inside the wrap edges.
        // Later placements keep the cloud's own x.
        p.x = static_cast<float>((5 - r) * 120);
    }
    p.y = static_cast<float>(_currentCloudY + engine().random().rangeInclusive(0, 69));
    cloud.object().setLocalPosition(p);
    // Each placement moves the next one 450 down. Starting from 400, the clouds land at 400 to
    // 469, then -50 to 19, then -500 to -431, so their height bands do not overlap.
    _currentCloudY -= 450;
}

// Places the chunk at `_currentY` but does not lower it: the caller must subtract the chunk's
// height, or the next chunk would land on the same spot. The chunk is set up before it is
// activated. Null on a bad index, an empty template or a failed instantiate.
Pattern* Game::makeChunk(int index) {
    if (index < 0 || index >= static_cast<int>(chunkTemplates.size()) || chunkTemplates[index].empty()) {
        eng::Log::error("Game: no chunk template " + std::to_string(index));
        return nullptr;
    }
    Pattern* chunk = eng::instantiate(engine(), chunkTemplates[index], &object());
    if (!chunk) return nullptr;
    // The index lets `ResetGame` lay the same chunk again.
    chunk->setPatternIndex(index);
    chunk->object().setLocalPosition({0, _currentY, 0});
    chunk->object().setActive(true);
    return chunk;
}

void Game::CreateMap() {
    // Starting equal to the last type makes the loop run at least once.
    int index = _lastRandType;
    // Two templates at least, or the redraw could never end.
    while (index == _lastRandType)
        index = engine().random().rangeInclusive(ChunkIndex::FIRST_RANDOM, ChunkIndex::LAST_RANDOM);
    // The drawn index is stored even if the start chunk has to replace it, while the chunk itself
    // carries the start index.
    _lastRandType = index;
    Pattern* chunk = makeChunk(index);
    if (!chunk) {
        // A missing template is replaced by the start chunk, so the tower still grows.
        chunk = makeChunk(ChunkIndex::START);
        if (!chunk) return;
    }
    // A chunk of 3 floors lowers the next position by 3 times kFloorHeight.
    _currentY -= kFloorHeight * static_cast<float>(chunk->floors);
    patterns.push_back(chunk);
    if (floor) floor->setLocalPosition({0, _currentY - kPlateBelowTower, 0});
}

// Unlike `CreateMap`, there is no replacement for a missing template: the tower, its height and
// the plate stay as they were, though `_lastRandType` has changed.
void Game::CreateMapByIndex(int index) {
    _lastRandType = index;
    Pattern* chunk = makeChunk(index);
    if (!chunk) return;
    _currentY -= kFloorHeight * static_cast<float>(chunk->floors);
    patterns.push_back(chunk);
    if (floor) floor->setLocalPosition({0, _currentY - kPlateBelowTower, 0});
}

void Game::ChangeBackground() {
    _currentBackgroundIndex = nextSkyPhase(_currentBackgroundIndex);
    const SkyPhase* phase = skyPhase(_currentBackgroundIndex);
    if (!phase) return;
    setShown(star.get(), phase->showsStars);
    if (gameCamera) {
        // The lambdas run long after this call returns, so they hold a copy of the reference and
        // test it on each use; a camera destroyed during the fade is then skipped.
        eng::Ref<eng::Camera> camera = gameCamera;
        eng::TweenManager::of(engine()).to([camera] { return camera ? camera->background : eng::Color{}; },
                                           [camera](eng::Color c) {
                                               if (camera) camera->background = c;
                                           },
                                           phase->background, kBackgroundChangeSeconds,
                                           &gameCamera->object());
    }
    // Clouds may have been destroyed since they were listed, hence the test.
    for (auto& cloud : clouds)
        if (cloud) applyCloudRule(phase->clouds, *cloud);
}

}  // namespace st
