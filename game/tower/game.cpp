/*
 * Keeps the running totals of a play and passes its results on. Points and coins are added to
 * target values at once, while separate current values follow them; an outcome that settles closes
 * the gap and reports the difference. The scene's bookkeeper is looked up lazily and cached, and
 * the set-up at start runs in two ordered steps.
 */
#include "game/tower/game.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/tower/play_bookkeeper.h"
#include "game/tower/sky_phase.h"

namespace st {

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

// Takes the first component of the overlay that is a TutorialGuide and is not already waiting to
// be destroyed; null without an overlay or a match.
TutorialGuide* Game::tutorialGuide() const {
    if (eng::SceneObject* overlay = tutorial.get())
        for (const auto& c : overlay->components())
            if (auto* guide = dynamic_cast<TutorialGuide*>(c.get()); guide && !c->isDestroyPending())
                return guide;
    return nullptr;
}

// Points into the tutorial chunk's own list, so the pointer must not be kept beyond the life of
// that chunk. Null when there is no such chunk.
std::vector<eng::Ref<TileSprite>>* Game::tiles() { return tutorialChunk ? &tutorialChunk->tiles : nullptr; }

// The stats come first: the interface step reads the mode, stage, tutorial flag and `_currentY`
// they set.
void Game::onStart() {
    InitStats();
    InitInterface();
}

PlayBookkeeper* Game::bookkeeper() {
    if (!bookkeeperComponent_) {
        bookkeeper_ = engine().findFirst<PlayBookkeeper>();
        // The raw interface pointer cannot tell when its object dies, so the component reference
        // beside it is what gets tested; once that is null, the next call searches again.
        bookkeeperComponent_ = dynamic_cast<eng::Component*>(bookkeeper_);
    }
    if (!bookkeeperComponent_) {
        // The message the play has always given for a scene without its manager.
        eng::Log::error("GameManager is nothing");
        return nullptr;
    }
    return bookkeeper_;
}

// The sky follows the target, not the counted score, so it can change before the count-up gets
// there.
void Game::AddScore(int score) {
    _destinateScore += score;
    if (skyMovesOnAt(_destinateScore)) ChangeBackground();
}

// Target and current are cleared together, so no score is owed afterwards.
void Game::ResetScore() {
    _destinateScore = 0;
    _currentScore = 0;
}

void Game::AddCoin(int coin) { _destinateCoin += coin; }

void Game::raiseOutcome(PlayOutcome outcome, bool cheer) {
    OutcomeReport report{outcome, _mode, _stage, 0, 0, cheer};
    // With a target of 120 and 100 counted, the report owes 20. The current values catch up before
    // the event is raised, so a second settling report would owe 0 rather than pay the same points
    // twice.
    if (settlesCountUp(outcome)) {
        report.owedScore = _destinateScore - _currentScore;
        report.owedCoin = _destinateCoin - _currentCoin;
        _currentScore = _destinateScore;
        _currentCoin = _destinateCoin;
    }
    OnPlayOutcome.raise(report);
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
