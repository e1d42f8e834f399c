#include "game/tower/game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/constants/tag_name.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "game/layout/language.h"
#include "game/services/ad_manager.h"
#include "game/services/common_native_manager.h"
#include "game/sound/bgm_manager.h"
#include "game/sound/se_manager.h"
#include "game/tower/game_manager.h"
#include "game/tower/play_rules.h"
#include "game/tower/sky_phase.h"

namespace st {

namespace {

constexpr float kFloorHeight = 70;

void setShown(eng::Component* c, bool show) {
    if (c) c->object().setActive(show);
}
void setShown(eng::SceneObject* o, bool show) {
    if (o) o->setActive(show);
}
bool shown(const eng::Ref<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }

void playSE(const char* name) {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(name);
}

/// A block's place in the Game plane: its own local position plus its chunk's.
eng::Vec2 planePosition(const TileSprite& tile) {
    eng::Vec3 p = tile.object().localPosition();
    if (eng::SceneObject* chunk = tile.object().parent()) {
        eng::Vec3 c = chunk->localPosition();
        return {p.x + c.x, p.y + c.y};
    }
    return {p.x, p.y};
}

void setBodyType(TileSprite& tile, eng::BodyType2D type) {
    // The body ignores a set to the type it has, so setting it every frame costs a comparison.
    if (auto* body = tile.body()) body->setBodyType(type);
}

}  // namespace

void Game::reflect(eng::FieldBinder<Game>& f) {
    f.field("chunkTemplates", &Game::chunkTemplates)
        .field("cloudPattern", &Game::cloudPattern)
        .field("star", &Game::star)
        .field("floor", &Game::floor)
        .field("firstClearx2Button", &Game::firstClearx2Button)
        .field("continueVideoPopUp", &Game::continueVideoPopUp)
        .field("continueVideoPopUpEN", &Game::continueVideoPopUpEN)
        .field("firstClearVideoPopUp", &Game::firstClearVideoPopUp)
        .field("firstClearAfterVideoPopUp", &Game::firstClearAfterVideoPopUp)
        .field("hexa", &Game::hexa)
        .field("broken", &Game::broken)
        .field("tutorial", &Game::tutorial)
        .field("gameCamera", &Game::gameCamera)
        .field("_playerSprite", &Game::_playerSprite)
        .field("_timeAttackSprite", &Game::_timeAttackSprite)
        .field("_missionSprite", &Game::_missionSprite)
        .field("_timeAttackLabel", &Game::_timeAttackLabel)
        .field("_timeAttackEffectLabel", &Game::_timeAttackEffectLabel)
        .field("_clearLabel", &Game::_clearLabel)
        .field("_score", &Game::_score);
}

TutorialGuide* Game::tutorialGuide() const {
    if (eng::SceneObject* overlay = tutorial.get())
        for (const auto& c : overlay->components())
            if (auto* guide = dynamic_cast<TutorialGuide*>(c.get()); guide && !c->isDestroyPending())
                return guide;
    return nullptr;
}

std::vector<eng::Ref<TileSprite>>* Game::tiles() { return tutorialChunk ? &tutorialChunk->tiles : nullptr; }

void Game::onStart() {
    InitStats();
    InitInterface();
}

// ---------------------------------------------------------------------------------------------
// Setting up a play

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
    _timeCount = static_cast<float>(_mode);
    _isShouldStartCounting = _isShouldPlayAnimation = _isShouldPlayAnimation2 = false;
    _isWaitingForCheckGameClear = false;

    if (GameManager* manager = GameManager::Instance()) manager->isMspo = false;

    isTutorial = PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL, true);
    PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);

    int player = UserData::getCurrentPlayer();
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

    setShown(_score.get(), _stage < 1);
    if (_playerSprite) _playerSprite->spriteName = "main_player_" + std::to_string(player);
    isShouldMoveCamera = true;
}

void Game::InitInterface() {
    if (_mode == 60 || _mode == 30) {
        const bool sixty = _mode == 60;
        const char* key = sixty ? PrefKey::FIRST_TIME_TUTORIAL_60 : PrefKey::FIRST_TIME_TUTORIAL_30;
        bool first = PrefsUtility::Load(key, true);
        (sixty ? _isFirstTime60 : _isFirstTime30) = first;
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
    if (GameManager* manager = GameManager::Instance())
        manager->currentTileAtlas = eng::Resources::of(engine()).load<eng::Atlas>(atlasPath);

    if (hexa) {
        eng::Vec3 p = hexa->object().localPosition();
        p.y = _currentY + kFloorHeight;
        hexa->object().setLocalPosition(p);
        _firstHexaPosX = p.x;
    }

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
        int index = _stage + ChunkIndex::MISSION_OFFSET;
        if (index >= static_cast<int>(chunkTemplates.size()) || chunkTemplates[index].empty()) {
            eng::Log::error("Game: no tower for mission stage " + std::to_string(_stage) +
                            "; the start chunk stands in");
            index = ChunkIndex::START;
        }
        CreateMapByIndex(index);
        _lastRandType = 0;
    }
    if (floor) floor->setLocalPosition({0, _currentY - 10, 0});

    for (int i = 0; i < 4; i++) {
        Cloud* cloud = eng::instantiate(engine(), cloudPattern, &object());
        if (!cloud) break;
        cloud->object().setActive(true);
        cloud->UpdateSkin(cloudSkin());
        placeCloud(*cloud, true);
        clouds.push_back(cloud);
    }
}

int Game::cloudSkin() {
    if (_currentBackgroundIndex == 2) return engine().random().rangeInclusive(3, 4);
    if (_currentBackgroundIndex == 1) return engine().random().rangeInclusive(1, 2);
    return 1;
}

void Game::placeCloud(Cloud& cloud, bool first) {
    eng::Vec3 p = cloud.object().localPosition();
    if (first) {
        int r = engine().random().rangeInclusive(1, 9);
        p.x = static_cast<float>((5 - r) * 120);
    }
    p.y = static_cast<float>(_currentCloudY + engine().random().rangeInclusive(0, 69));
    cloud.object().setLocalPosition(p);
    _currentCloudY -= 450;
}

Pattern* Game::makeChunk(int index) {
    if (index < 0 || index >= static_cast<int>(chunkTemplates.size()) || chunkTemplates[index].empty()) {
        eng::Log::error("Game: no chunk template " + std::to_string(index));
        return nullptr;
    }
    Pattern* chunk = eng::instantiate(engine(), chunkTemplates[index], &object());
    if (!chunk) return nullptr;
    chunk->setPatternIndex(index);
    chunk->object().setLocalPosition({0, _currentY, 0});
    chunk->object().setActive(true);
    return chunk;
}

void Game::CreateMap() {
    int index = _lastRandType;
    // Two templates at least, or the redraw could never end.
    while (index == _lastRandType)
        index = engine().random().rangeInclusive(ChunkIndex::FIRST_RANDOM, ChunkIndex::LAST_RANDOM);
    _lastRandType = index;
    Pattern* chunk = makeChunk(index);
    if (!chunk) {
        // A missing template is replaced by the start chunk, so the tower still grows.
        chunk = makeChunk(ChunkIndex::START);
        if (!chunk) return;
    }
    _currentY -= kFloorHeight * static_cast<float>(chunk->floors);
    patterns.push_back(chunk);
    if (floor) floor->setLocalPosition({0, _currentY - 10, 0});
}

void Game::CreateMapByIndex(int index) {
    _lastRandType = index;
    Pattern* chunk = makeChunk(index);
    if (!chunk) return;
    _currentY -= kFloorHeight * static_cast<float>(chunk->floors);
    patterns.push_back(chunk);
    if (floor) floor->setLocalPosition({0, _currentY - 10, 0});
}

// ---------------------------------------------------------------------------------------------
// Score

void Game::AddScore(int score) {
    _destinateScore += score;
    if (_destinateScore % 300 == 0) ChangeBackground();
}

void Game::ResetScore() {
    _destinateScore = 0;
    _currentScore = 0;
}

void Game::AddCoin(int coin) { _destinateCoin += coin; }

void Game::settleCountUp() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->AddScore(_destinateScore - _currentScore, _mode);
    _currentScore = _destinateScore;
    manager->AddCoin(_destinateCoin - _currentCoin);
    _currentCoin = _destinateCoin;
}

// ---------------------------------------------------------------------------------------------
// The play loop

void Game::onUpdate() {
    if (shown(continueVideoPopUp) || shown(firstClearVideoPopUp) || shown(firstClearAfterVideoPopUp) ||
        _isShowingFirstClear)
        return;

    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (_currentScore < _destinateScore) {
        manager->AddScore(1, _mode);
        _currentScore += 1;
    }
    if (_currentCoin < _destinateCoin) {
        manager->AddCoin(1);
        _currentCoin += 1;
    }
    if (manager->isPausing || manager->isMspo) return;

    if (engine().input().gamePressedThisFrame() && !handleTap()) return;

    if (_isWaitingForCheckGameClear && _deadTimeCount < 2.0f) {
        _deadTimeCount += engine().time().deltaTime();
        return;
    }

    if (!hexa) return;
    const eng::Vec3 character = hexa->object().localPosition();
    if (!judge(character)) return;

    moveClouds(character);

    if (character.x > -210 && character.x < 210) {
        float cameraY = 0;
        if (gameCamera) {
            eng::Vec3 c = gameCamera->object().position();
            if (_stage == 0 || isShouldMoveCamera) c.y = followingCameraY(character.y);
            gameCamera->object().setPosition(c);
            cameraY = c.y;
        }
        // The countdown is part of the interface and keeps its place on the screen.
        if (star) {
            eng::Vec3 p = star->object().localPosition();
            p.y = starFieldY(character.y, cameraY);
            star->object().setLocalPosition(p);
        }
        if (character.y - _currentY < 850 && _stage == 0) CreateMap();
        if (character.y - _currentY < 350 && _stage >= 1) isShouldMoveCamera = false;
        UpdateStaticFeature();
    } else {
        if (_deadY == 0) _deadY = character.y;
        UpdateStaticFeatureAfterDead();
    }

    if (_isShouldStartCounting && _mode > 0 && !countDown()) return;
    setShown(_timeAttackEffectLabel.get(), false);
}

bool Game::handleTap() {
    if (_isShouldStartCounting && _mode > 0 && _timeCount <= 0) return false;
    if (!gameCamera) return true;
    eng::Vec2 world = gameCamera->screenToWorld(engine().input().pointerPosition(), engine().screen());
    touchPosWorld = {world.x, world.y, 0};
    eng::PhysicsWorld* physics = eng::PhysicsWorld::of(engine());
    if (!physics) return true;
    auto hit = physics->raycast(world, {0, 0}, 0);
    if (!hit || !hit->object) return true;
    if (hit->object->tag() == TagName::HEXA) return false;
    TileSprite* block = hit->object->getComponent<TileSprite>();
    if (!block) return false;

    TutorialGuide* guide = tutorialGuide();
    if (isTutorial && guide && guide->TutoritalIndex() >= 0 && guide->TutoritalIndex() <= 2) {
        auto* list = tiles();
        if (!list || list->empty() || (*list)[0].get() != block) return false;
        const int step = guide->TutoritalIndex();
        _destinateScore += 5;
        if (_destinateScore % 300 == 0) ChangeBackground();
        DestroyTileSprite(*block);
        playSE(AudioName::SE_TAP);
        if (step == 0) {
            guide->Show2nd();
        } else if (step == 1) {
            guide->Show3rd();
        } else {
            guide->HideTutorial();
            isTutorial = false;
        }
        return false;
    }

    if (block->tileId == "coin") {
        _destinateCoin += 1;
    } else {
        _destinateScore += 5;
        if (_destinateScore % 300 == 0) ChangeBackground();
    }
    DestroyTileSprite(*block);
    playSE(AudioName::SE_TAP);
    _isShouldStartCounting = true;
    setShown(_timeAttackSprite.get(), false);
    setShown(_missionSprite.get(), false);
    return true;
}

bool Game::characterIsDown(eng::Vec3 character) const {
    if (!isShouldMoveCamera) return floor && character.y - floor->localPosition().y < 95;
    return gameCamera && character.y - gameCamera->object().position().y < -200;
}

bool Game::judge(eng::Vec3 character) {
    if (!characterIsDown(character)) return true;
    GameManager* manager = GameManager::Instance();
    if (!manager) return false;
    TutorialGuide* guide = tutorialGuide();
    const int tutorialIndex = guide ? guide->TutoritalIndex() : 0;

    if (_stage < 1) {
        AdManager* ads = AdManager::Instance();
        const bool can = ads && ads->CanShowVideoAds();
        settleCountUp();
        if (!_isShowContinueVideo && can && _mode == 0 && tutorialIndex == 0 && _stage == 0 &&
            continueVideoPopUp) {
            _isShowContinueVideo = true;
            continueVideoPopUp->setActive(true);
            ads->ShowGameRect(true);
            return false;
        }
        UserData::isPlayWin(0);
        manager->End(false, 0, true);
        return false;
    }

    if (character.x > 180 || character.x < -180) {
        manager->End(false, 0.5f, true);
        UserData::isPlayWin(0);
        settleCountUp();
        PrefsUtility::Save(PrefKey::GET_NEW_CHAR, false);
        PrefsUtility::Save(PrefKey::FIRST_CLEAR, false);
        return false;
    }
    if (!floor || std::fabs(character.y - floor->localPosition().y) >= 135) return true;

    if (!_isWaitingForCheckGameClear) {
        _isWaitingForCheckGameClear = true;
        _deadTimeCount = 0;
        return false;
    }
    if (BGMManager* bgm = BGMManager::Instance()) bgm->StopBGM();
    if (_clearLabel) {
        _clearLabel->object().setActive(true);
        eng::Vec3 p = _clearLabel->object().localPosition();
        p.y = character.y + 450;
        _clearLabel->object().setLocalPosition(p);
    }
    if (!_isPlayedEndSound) {
        _isPlayedEndSound = true;
        playSE(AudioName::SE_CHEER_1);
        playSE(AudioName::SE_WHISTLE2);
    }
    if (UserData::isUnlockStage(_stage)) {
        PrefsUtility::Save(PrefKey::FIRST_CLEAR, false);
        PrefsUtility::Save(PrefKey::GET_NEW_CHAR, false);
        settleCountUp();
        UserData::isPlayWin(1);
        manager->End(true, 1.0f, true);
        return false;
    }
    if (CommonNativeManager* native = CommonNativeManager::Instance())
        native->ReportToFlurry("MissionClear_Lv" + std::to_string(_stage));
    UserData::setUnLockStage(_stage, true);
    PrefsUtility::Save(PrefKey::FIRST_CLEAR, true);
    if (_stage < 7) {
        PrefsUtility::Save(PrefKey::GET_NEW_CHAR, false);
    } else {
        PrefsUtility::Save(PrefKey::GET_NEW_CHAR, true);
        UserData::setUnLockPlayer(_stage + 42, true);
    }
    _isShowingFirstClear = true;
    auto& tweens = eng::TweenManager::of(engine());
    eng::Ref<Game> self(this);
    tweens.sequence(&object())->appendInterval(1.0f).appendCallback([self] {
        if (Game* game = self.get()) game->ShowFirstTimeClearRewards();
    });
    settleCountUp();
    return false;
}

void Game::moveClouds(eng::Vec3 character) {
    for (auto& ref : clouds) {
        Cloud* cloud = ref.get();
        if (!cloud) continue;
        if (cloud->object().localPosition().y - character.y <= 700) continue;
        placeCloud(*cloud, false);
        cloud->UpdateSkin(cloudSkin());
    }
}

bool Game::countDown() {
    setShown(_timeAttackLabel.get(), true);
    _timeCount -= engine().time().deltaTime();
    auto& tweens = eng::TweenManager::of(engine());
    if (_timeCount < 0) {
        _timeCount = 0;
        TimeTexts texts = TimeAttackTexts(0);
        if (_timeAttackLabel) _timeAttackLabel->text = texts.label;
        if (_timeAttackEffectLabel) {
            _timeAttackEffectLabel->object().setActive(true);
            _timeAttackEffectLabel->text = texts.effect;
        }
        settleCountUp();
        if (GameManager* manager = GameManager::Instance()) manager->End(false, 0.5f, true);
        UserData::isPlayWin(0);
        return false;
    }
    const eng::Color red{1, 0, 0, 1};
    if (_timeCount <= 5.5f) {
        if (_timeAttackEffectLabel) _timeAttackEffectLabel->color = red;
        if (_timeAttackLabel) _timeAttackLabel->color = red;
    }
    if (_timeCount <= 5.5f && !_isShouldPlayAnimation && _timeAttackEffectLabel) {
        _isShouldPlayAnimation = true;
        eng::SceneObject& target = _timeAttackEffectLabel->object();
        auto seq = tweens.sequence(&target);
        seq->append(tweens.scale(target, 4.0f, 0.25f))
            .append(tweens.scale(target, 1.0f, 0.5f))
            .appendInterval(0.25f);
        seq->setLoops(5);
    }
    if (_timeCount < 0.5f && !_isShouldPlayAnimation2 && _timeAttackEffectLabel) {
        _isShouldPlayAnimation2 = true;
        eng::SceneObject& target = _timeAttackEffectLabel->object();
        auto seq = tweens.sequence(&target);
        seq->append(tweens.scale(target, 4.0f, 0.5f)).append(tweens.scale(target, 1.0f, 1.5f));
    }
    TimeTexts texts = TimeAttackTexts(_timeCount);
    if (_timeAttackLabel) _timeAttackLabel->text = texts.label;
    if (!texts.effect.empty()) {
        if (_timeAttackEffectLabel) {
            _timeAttackEffectLabel->object().setActive(true);
            _timeAttackEffectLabel->text = texts.effect;
        }
        return false;
    }
    return true;
}

Game::TimeTexts Game::TimeAttackTexts(float timeCount) {
    // Half to even, as the countdown has always rounded; nearbyint follows the default mode.
    const double r = std::nearbyint(static_cast<double>(timeCount) * 100.0) / 100.0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", r);
    std::string t = buffer;
    TimeTexts out;
    if (timeCount <= 5.5f) {
        out.label = "0 " + t.substr(1);
        out.effect = std::to_string(static_cast<long>(std::nearbyint(static_cast<double>(timeCount))));
        return out;
    }
    // A leading zero keeps two digits before the point; 9.996 rounds to 10.00 and gets none.
    out.label = r < 10 ? "0" + t : t;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Breaking blocks

void Game::DestroyTileSprite(TileSprite& tileSprite) {
    eng::Log::info("DestroyTileSprite (1)");
    const eng::Vec2 at = planePosition(tileSprite);
    eng::Log::info("DestroyTileSprite (2)");
    Pattern* chunk = takeOut(tileSprite);
    eng::Log::info("DestroyTileSprite (3)");
    if (eng::SceneObject* effect =
            eng::instantiate(engine(), eng::Template{broken.prefab, broken.object}, &object())) {
        effect->setLocalScale({1, 1, 1});
        effect->setActive(true);
        effect->setLocalPosition({at.x, at.y, effect->localPosition().z});
    }
    eng::Log::info("DestroyTileSprite (4)");
    dropIfEmpty(chunk);
    eng::Log::info("DestroyTileSprite (5)");
}

void Game::DestroyTileSpriteForReset(TileSprite& tileSprite) { dropIfEmpty(takeOut(tileSprite)); }

Pattern* Game::takeOut(TileSprite& tileSprite) {
    eng::SceneObject* parent = tileSprite.object().parent();
    Pattern* chunk = parent ? parent->getComponent<Pattern>() : nullptr;
    if (chunk)
        std::erase_if(chunk->tiles,
                      [&](const eng::Ref<TileSprite>& t) { return !t || t.get() == &tileSprite; });
    tileSprite.object().destroy();
    return chunk;
}

void Game::dropIfEmpty(Pattern* chunk) {
    if (!chunk || !chunk->tiles.empty()) return;
    std::erase_if(patterns, [&](const eng::Ref<Pattern>& p) { return !p || p.get() == chunk; });
    chunk->object().destroy();
}

void Game::destroyCollected() {
    // Taken out of the member first: a break may reach back into the window.
    std::vector<TileSprite*> doomed;
    doomed.swap(removals_);
    for (TileSprite* t : doomed) DestroyTileSprite(*t);
    doomed.clear();
    removals_.swap(doomed);
}

// ---------------------------------------------------------------------------------------------
// The physics window

template <class Visit>
void Game::walkBlocks(Visit visit) {
    removals_.clear();
    for (auto& chunk : patterns) {
        if (!chunk) continue;
        for (auto& t : chunk->tiles)
            if (TileSprite* tile = t.get()) visit(*tile, planePosition(*tile));
    }
    destroyCollected();
}

void Game::UpdateStaticFeature() {
    if (!hexa || !floor) return;
    const float characterY = hexa->object().localPosition().y;
    const float floorY = floor->localPosition().y;
    walkBlocks([&](TileSprite& tile, eng::Vec2 b) {
        if (characterY - b.y <= 700)
            setBodyType(tile, eng::BodyType2D::Dynamic);
        else if (b.x >= -160 && b.x <= 160)
            setBodyType(tile, eng::BodyType2D::Static);
        if (floorY - b.y > 250 && (b.x > 160 || b.x < -160)) removals_.push_back(&tile);
    });
}

void Game::UpdateStaticFeatureAfterDead() {
    walkBlocks([&](TileSprite& tile, eng::Vec2 b) {
        if (_deadY - b.y <= 800) {
            setBodyType(tile, eng::BodyType2D::Dynamic);
        } else {
            setBodyType(tile, eng::BodyType2D::Static);
            if (b.x > 160 || b.x < -160) removals_.push_back(&tile);
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Scenery

void Game::ChangeBackground() {
    _currentBackgroundIndex = nextSkyPhase(_currentBackgroundIndex);
    const SkyPhase* phase = skyPhase(_currentBackgroundIndex);
    if (!phase) return;
    setShown(star.get(), phase->showsStars);
    if (gameCamera) {
        eng::Ref<eng::Camera> camera = gameCamera;
        eng::TweenManager::of(engine()).to([camera] { return camera ? camera->background : eng::Color{}; },
                                           [camera](eng::Color c) {
                                               if (camera) camera->background = c;
                                           },
                                           phase->background, kBackgroundChangeSeconds,
                                           &gameCamera->object());
    }
    for (auto& cloud : clouds)
        if (cloud) applyCloudRule(phase->clouds, *cloud);
}

// ---------------------------------------------------------------------------------------------
// Continue and rewards

void Game::ResetGame() {
    std::vector<TileSprite*> blocks;
    for (auto& chunk : patterns) {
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
    _currentY = characterYForCamera(cameraY);
    if (hexa) {
        eng::SceneObject& h = hexa->object();
        h.setLocalEulerAngles({0, 0, 0});
        h.setLocalPosition({_firstHexaPosX, _currentY + kFloorHeight, h.localPosition().z});
        if (auto* body = h.getComponent<eng::Rigidbody2D>()) {
            body->setVelocity({0, 0});
            body->setAngularVelocity(0);
        }
    }
    std::vector<int> indices;
    indices.swap(tileIndexs);
    for (int index : indices) CreateMapByIndex(index);
    tileIndexs.clear();
    _isPlayedEndSound = false;
}

void Game::ContinueGame(bool isContinue) {
    AdManager* ads = AdManager::Instance();
    if (ads) ads->ShowGameRect(false);
    GameManager* manager = GameManager::Instance();
    if (shown(continueVideoPopUp)) {
        if (isContinue) ResetGame();
        continueVideoPopUp->setActive(false);
    } else if (shown(firstClearVideoPopUp)) {
        if (isContinue) {
            firstClearVideoPopUp->setActive(false);
            setShown(firstClearAfterVideoPopUp.get(), true);
        } else {
            if (manager) manager->AddCoin(30);
            UserData::isPlayWin(1);
            if (manager) manager->End(true, 0, true);
            _isShowingFirstClear = false;
        }
    } else if (shown(firstClearAfterVideoPopUp)) {
        if (manager) manager->AddCoin(60);
        UserData::isPlayWin(1);
        if (manager) manager->End(true, 0.5f, false);
        _isShowingFirstClear = false;
    }
}

void Game::ShowFirstTimeClearRewards() {
    setShown(firstClearVideoPopUp.get(), true);
    AdManager* ads = AdManager::Instance();
    if (!_isShowContinueVideo && ads && ads->CanShowVideoAds()) {
        _isShowContinueVideo = true;
        setShown(firstClearx2Button.get(), true);
    } else {
        setShown(firstClearx2Button.get(), false);
    }
}

std::string Game::ReplaceStringByIndex(const std::string& original, const std::string& replaceWith,
                                       int replaceIndex) {
    if (replaceIndex < 0 || original.size() < static_cast<std::size_t>(replaceIndex) + replaceWith.size())
        throw std::invalid_argument("Wrong lengths for the operation");
    std::string out = original;
    out.replace(static_cast<std::size_t>(replaceIndex), replaceWith.size(), replaceWith);
    return out;
}

void Game::describe(nlohmann::json& out) const {
    out["_currentY"] = _currentY;
    out["_mode"] = _mode;
    out["_stage"] = _stage;
    out["isTutorial"] = isTutorial;
    out["_destinateScore"] = _destinateScore;
    out["_destinateCoin"] = _destinateCoin;
    out["_currentBackgroundIndex"] = _currentBackgroundIndex;
    out["_timeCount"] = _timeCount;
    out["patterns"] = patterns.size();
    out["_isShowContinueVideo"] = _isShowContinueVideo;
    out["_isShowingFirstClear"] = _isShowingFirstClear;
    out["isShouldMoveCamera"] = isShouldMoveCamera;
}

}  // namespace st
