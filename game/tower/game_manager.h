#pragma once

#include <memory>
#include <utility>

#include "engine/assets/atlas.h"
#include "engine/assets/registry.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/frame/game_pause_flag.h"
#include "game/frame/singleton_component.h"
#include "game/services/video_reward_receiver.h"
#include "game/tower/play_bookkeeper.h"

namespace st {

class Game;
struct OutcomeReport;

/// The bookkeeper of one play, next to `Game` in the tower scene: whether a play runs, its score
/// and coins (every coin is written to the player data as it counts up), the pause flag, what follows
/// each outcome of the play (saves, advertising, analytics, music, unlocks) and the end of the play
/// (best scores, leaderboard, the outcome record, the music, the move to "Result"). A finished
/// rewarded video comes back here.
class GameManager : public SingletonComponent<GameManager>,
                    public VideoRewardReceiver,
                    public GamePauseFlag,
                    public PlayBookkeeper {
public:
    static constexpr const char* kClassName = "GameManager";

    /// Shown when the play begins.
    eng::Ref<eng::SceneObject> _gameSample;
    eng::Ref<Game> _game;
    /// The pause button sets it; the play loop ignores taps while it is set.
    bool isPausing = false;
    /// While set the play loop behaves as when paused; cleared at the start of every play.
    bool isMspo = false;
    int type = 0;
    /// The block atlas of the play, chosen when the tower scene starts.
    std::shared_ptr<eng::Atlas> currentTileAtlas;

    eng::Event<bool> OnGameEnd = eng::Event<bool>::withEmptyHandler();
    eng::Event<int> OnChangeScore = eng::Event<int>::withEmptyHandler();
    eng::Event<int> OnChangeCoin = eng::Event<int>::withEmptyHandler();

    static void reflect(eng::FieldBinder<GameManager>& f);

    /// Resets the play state and subscribes FollowOutcome to `_game`'s outcomes.
    void Init() override;
    void onStart() override;
    void describe(nlohmann::json& out) const override;

    void Begin();
    bool IsPlayingGame() const { return _isPlayingGame; }
    void AddScore(int score, int mode) override;
    void ResetScore();
    void AddCoin(int coin) override;
    void ContinueGame(bool isContinue) override;
    void SetIsPausing(bool pausing) override { isPausing = pausing; }
    /// Ends the play once; later calls, and calls before Begin, do nothing.
    void End(bool isClear, float delayTime, bool showAds = true);

    bool HoldsPlay() const override { return isPausing || isMspo; }
    void ReleaseHold() override { isMspo = false; }
    void UseTileAtlas(std::shared_ptr<eng::Atlas> atlas) override { currentTileAtlas = std::move(atlas); }
    bool CanShowVideoAds() override;
    /// What follows an outcome of the play, in the order the play has always had it: the count-up it
    /// still owed, the reward flags and unlocks, analytics, the rectangle advertisement, the music
    /// and the clear's cheer, and the end of the play (playEndFor). An outcome repeated in later
    /// frames does it all again; End ignores every call after the first.
    void FollowOutcome(const OutcomeReport& report);

    int Score() const { return _score; }
    int Coin() const { return _coin; }
    int CurCoin() const { return _curCoin; }
    int Mode() const { return _mode; }

private:
    bool _isPlayingGame = false;
    int _score = 0;
    int _coin = 0;
    int _curCoin = 0;
    int _mode = 0;
};

}  // namespace st
