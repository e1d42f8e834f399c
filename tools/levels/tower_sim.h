#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/tower/hexa.h"
#include "game/tower/pattern.h"
#include "tools/levels/tower_play.h"

namespace st::levels {

/// Chunk template indices: 0 the start chunk, 1..33 endless, 34..54 missions 1..21, 55 tutorial.
inline constexpr int kTemplateCount = 56;
inline constexpr int kFirstEndless = 1;
inline constexpr int kLastEndless = 33;
inline constexpr int kFirstMission = 34;
inline constexpr int kLastMission = 54;
inline constexpr int kTutorial = 55;
inline constexpr float kFloorHeight = 70;
inline constexpr float kColumnHalfWidth = 160;

std::string templatePath(int index);
/// A module that answers where an object is shown through the camera that draws its layer, as the
/// renderer does for a script's tap-object, without drawing anything.
std::shared_ptr<eng::EngineModule> makeCameraPoints();
bool isMission(int index);
bool isEndless(int index);

/// A tower on the real engine, headless: the real prefabs and Box2D at the game's fixed step, a
/// tower camera that follows the character as the play does, silent sound. The tower's root object
/// is "Game" (at the origin), so the Game plane is the world; chunks are its children, named after
/// their templates, and scripts name blocks as "Game/Pattern_34/B03".
class TowerSim {
public:
    explicit TowerSim(const std::vector<std::filesystem::path>& roots);
    ~TowerSim();
    TowerSim(const TowerSim&) = delete;
    TowerSim& operator=(const TowerSim&) = delete;

    eng::Engine& engine() { return *engine_; }
    TowerPlay& play() { return *play_; }

    /// A copy of a template below the tower built so far (its top edge at the current bottom);
    /// joins the physics window unless `inWindow` is false (the tutorial chunk). Null with `error`
    /// set when the template cannot be made.
    Pattern* addChunk(const std::string& path, std::string& error, bool inWindow = true);
    /// The ground plate 10 units below the tower's bottom (a static 360 x 40 plate whose top edge
    /// is 10 units above its object, like the plate picture).
    void addGround();
    /// Moves the plate to 10 units below the tower's bottom as built so far.
    void placeGround();
    /// The character 70 units above the tower's top, at x.
    Hexa* addHexa(float x = 0);

    void frame();
    void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    long frameCount() const { return frameCount_; }

    /// Presses, in the next frame, where `block` (or its "Tap" point) is shown, as a script's
    /// tap-object does; false when that point is off the screen.
    bool tap(const eng::SceneObject& block);
    /// The object a script taps for this block: its "Tap" child when it has one.
    static const eng::SceneObject& tapPointOf(const eng::SceneObject& block);
    /// The script path of the block's tap point.
    static std::string tapPath(const eng::SceneObject& block);
    /// Whether a press on the block's tap point would break this block now (it is on the screen
    /// and is what the pick finds there).
    bool canTap(const eng::SceneObject& block);

    /// Every live block of the tower (chunks in the window first, then the others).
    std::vector<TileSprite*> blocks();
    eng::SceneObject* character() { return play_->hexa.get(); }
    /// The largest speed (m/s) of the character and the awake dynamic blocks.
    float fastestSpeed();

private:
    std::unique_ptr<eng::Engine> engine_;
    eng::SceneObject* root_ = nullptr;
    TowerPlay* play_ = nullptr;
    std::vector<eng::Ref<Pattern>> allChunks_;
    bool releasePending_ = false;
    long frameCount_ = 0;
};

}  // namespace st::levels
