#pragma once

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace eng {

/// Pointer and key state of the current frame. A mouse button and a touch are the same pointer.
/// Positions are screen pixels, origin top left.
class Input {
public:
    /// A press went down in this frame.
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    bool held() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    /// The interface hit a widget with this frame's press; the game must not act on it.
    bool pressTakenByInterface() const { return pressTaken_; }
    /// A press went down in this frame and no widget took it.
    bool gamePressedThisFrame() const { return pressed_ && !pressTaken_; }
    /// A mouse is over the screen (touches and scripted taps do not hover).
    bool hovering() const { return hovering_; }
    /// Key names are lower case: "space", "escape", "m", "return", "f11", ...
    bool keyPressedThisFrame(const std::string& key) const { return keys_.count(key) > 0; }
    /// The player asked to go back in this frame: a key of kBackKeys, what a phone's back button is
    /// on a desktop (the window names SDL's Android back key "back"). The game decides what back
    /// means on the screen it shows.
    bool backRequested() const { return anyKeyOf(kBackKeys); }
    /// The player asked to pause or resume a play in this frame (kPauseKeys).
    bool pauseRequested() const { return anyKeyOf(kPauseKeys); }
    /// The player asked to switch full screen on or off in this frame: F11 (the window also
    /// presses "f11" for Alt+Enter, so a recording replays it). The runner switches a window.
    bool fullscreenRequested() const { return anyKeyOf(kFullscreenKeys); }
    static constexpr std::string_view kBackKeys[] = {"escape", "backspace", "back"};
    static constexpr std::string_view kPauseKeys[] = {"p"};
    static constexpr std::string_view kFullscreenKeys[] = {"f11"};
    /// Every key pressed in this frame, for recording.
    const std::set<std::string>& keysThisFrame() const { return keys_; }

    void press(Vec2 screen) {
        pressed_ = true;
        held_ = true;
        position_ = screen;
    }
    void release(Vec2 screen) {
        released_ = true;
        held_ = false;
        position_ = screen;
    }
    void move(Vec2 screen) { position_ = screen; }
    void setHovering(bool hovering) { hovering_ = hovering; }
    void takePress() { pressTaken_ = true; }
    void pressKey(const std::string& key) { keys_.insert(key); }
    /// Clears the per-frame edges; called after the frame.
    void endFrame() {
        pressed_ = false;
        released_ = false;
        pressTaken_ = false;
        keys_.clear();
    }

private:
    template <std::size_t N>
    bool anyKeyOf(const std::string_view (&names)[N]) const {
        return std::any_of(std::begin(names), std::end(names),
                           [this](std::string_view n) { return keys_.count(std::string(n)) > 0; });
    }

    bool pressed_ = false;
    bool released_ = false;
    bool held_ = false;
    bool pressTaken_ = false;
    bool hovering_ = false;
    Vec2 position_;
    std::set<std::string> keys_;
};

}  // namespace eng
