#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/platform/app.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace st {

class Game;
class Hexa;

/// The automatic player of --autoplay, for tests, benchmarks and soak runs. It plays whatever play
/// is running like a careful player and acts only by pressing at screen points through the
/// engine's input, releasing a frame later, as a finger would: it reads the scene to choose where,
/// never calls the game. Its choices come from its own random source, so the game's draws are
/// those of a run without it.
///
/// Each frame it takes the first of: a dialog of the desktop plug-in, closed (never "Rate" or
/// "Open"); the help overlay's start; the pause panel's resume; the continue offer; the first-clear
/// reward and its follow-up; in a play, a block under the character once it is nearly at rest (the
/// tutorial's next block in a tutorial); the result screen's retry; the title's start. Buttons are
/// tapped once they have stayed in place a moment (pop-ups scale in). Missing objects mean nothing
/// to do.
///
/// When it has pressed nothing of its own choosing for kIdleFrames and knows nothing to press,
/// what is on screen is something it does not know: it takes the first way out there is
/// (kWaysOut: a pop-up's "no", back, home, or the pause button and then the pause panel's home)
/// until its own choices act again.
///
/// Every few results (2 to 4, seeded) it runs an errand instead of the retry, taking the capsule
/// machine, the collection and the title in turn, so a long run goes through every scene: in the
/// machine a draw when the coins label shows enough, the result pop-up's close once it has faded
/// in, then back; in the collection the skin tab (declining a skin's price offer), then back; home
/// to the title, whose start leads through mode select.
class AutoPlayer : public eng::FrameInputSource {
public:
    struct Settings {
        std::uint64_t seed = 1;
        /// --ads watch: videos offered are taken about half of the time.
        bool watchAds = false;
    };

    /// Frames from one press to the next at least (the game has seen the release, the blocks move).
    static constexpr long kTapGapFrames = 12;
    /// A button must have been there this many frames before it is tapped.
    static constexpr long kButtonSettleFrames = 30;
    /// The character counts as at rest below this speed (m/s) ...
    static constexpr float kRestSpeed = 0.3f;
    /// ... or this long after the last block tap, whichever comes first.
    static constexpr float kMostRestSeconds = 1.5f;
    /// Half the tower's width: a character beyond it has fallen off (or lies on blocks that stick out).
    static constexpr float kColumnHalfWidth = 160;
    /// Blocks whose centre lies further out than this are the column's edge cells.
    static constexpr float kEdgeCentreX = 96;
    /// How often it takes the second-best block instead of the best.
    static constexpr float kSecondChoiceChance = 0.15f;
    /// The result's buttons the errands take, in turn.
    static constexpr const char* kErrandButtons[] = {"Canvas/Gacha", "Canvas/Collection", "Canvas/Home"};
    /// Results between errands: this many at least ...
    static constexpr int kFewestPlaysBetweenErrands = 2;
    /// ... and at most.
    static constexpr int kMostPlaysBetweenErrands = 4;
    /// Coins a capsule draw costs.
    static constexpr int kDrawPrice = 50;
    /// A draw whose pop-up has not come within this many frames missed; the machine is left.
    static constexpr long kMostDrawFrames = 900;
    /// Beyond the column the character must have lain still this long before it taps a block there.
    static constexpr long kOffColumnRestFrames = 90;
    /// No press of its own choosing for this many frames (15 s) means it is stuck. The longest
    /// waits of a normal run are shorter: a character falling beside the tower (up to 13 s seen), a
    /// capsule draw (8 s), a result screen coming in (5 s).
    static constexpr long kIdleFrames = 900;
    /// The ways out when stuck, first found first: never a button that spends coins, opens a page
    /// or starts anything.
    static constexpr const char* kWaysOut[] = {
        "Canvas/Popup/No", "Canvas/PausePanel/Home", "Canvas/PausePanelMission/Home", "Canvas/Back",
        "Canvas/Home",     "Canvas/Mode/Home",       "Canvas/Challenge/Home",         "Canvas/Mission/Home",
        "Canvas/Pause"};

    explicit AutoPlayer(Settings settings);

    void beforeFrame(eng::Engine& engine) override;

    /// Presses made so far.
    long taps() const { return taps_; }
    /// What the last press was at ("block Game/Pattern_3/B02", "button Canvas/Retry"), for logs.
    const std::string& lastTarget() const { return lastTarget_; }
    /// Draws started in the capsule machine so far.
    long draws() const { return draws_; }
    /// Presses made to get out of a screen it was stuck on.
    long waysOut() const { return waysOut_; }

private:
    struct Target {
        std::string what;
        eng::Vec2 point;
        bool block = false;
    };

    std::optional<Target> chooseButton(eng::Engine& engine);
    /// The button of a desktop plug-in dialog that closes it; nullopt when there is none to press.
    std::optional<Target> chooseDialogButton(eng::Engine& engine, const eng::SceneObject& dialog);
    /// The first of kWaysOut that can be pressed.
    std::optional<Target> chooseWayOut(eng::Engine& engine);
    std::optional<Target> chooseBlock(eng::Engine& engine, Game& game);
    /// In the capsule machine or the collection, what to press next; nullopt elsewhere.
    std::optional<Target> chooseErrandButton(eng::Engine& engine);
    /// The screen point of an interface button, when it is active, shown, and the topmost target there.
    std::optional<eng::Vec2> buttonPoint(eng::Engine& engine, const std::string& path) const;
    /// The play's `Game`, or null outside a play.
    Game* findGame(eng::Engine& engine);
    /// A seeded yes/no, drawn once each time the offer at `path` appears.
    bool decide(const std::string& path, float chance);
    /// `wayOut`: chosen because it was stuck, not by its rules.
    void press(eng::Engine& engine, const Target& target, bool wayOut = false);

    eng::Random random_;
    // The errands draw from their own source, so the blocks chosen in a play stay those of a
    // run without errands.
    eng::Random errandRandom_;
    Settings settings_;
    long frame_ = 0;
    long lastPress_ = -kTapGapFrames;
    long lastPlannedPress_ = 0;  // the last press its rules chose (not a way out)
    bool leaving_ = false;       // the last press was a way out
    long stillSince_ = -1;       // the frame since which the character has been at rest, or -1
    long lastBlockPress_ = -kTapGapFrames;
    double secondsSinceBlock_ = 1e9;
    eng::Ref<Game> game_;
    eng::Ref<Hexa> seenHexa_;
    bool releasePending_ = false;
    eng::Vec2 releaseAt_;
    // The button that was there the frame before, and since when.
    std::string seenButton_;
    long seenSince_ = 0;
    // The offer whose answer is drawn, and the answer.
    std::string decidedFor_;
    bool decision_ = false;
    long taps_ = 0;
    long draws_ = 0;
    long waysOut_ = 0;
    std::string lastTarget_;
    // Results left by a retry (or next) since the last errand, how many are due before the next,
    // and which of kErrandButtons the next errand takes.
    int playsSinceErrand_ = 0;
    int playsBeforeErrand_ = kFewestPlaysBetweenErrands;
    int nextErrand_ = 0;
    // What this visit of the machine or the collection has done; cleared on leaving it.
    long drawPressedAt_ = -1;
    bool drawClosed_ = false;
    bool tabSwitched_ = false;
};

/// The GameHooks::makeAutoplay of the game: seeded from --seed, videos taken only with --ads watch.
std::unique_ptr<eng::FrameInputSource> makeAutoPlayer(eng::Engine& engine, const eng::Options& options);

}  // namespace st
