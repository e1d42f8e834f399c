#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace eng {

/// A timeline of tweens, intervals and callbacks. Build it before it first advances: additions
/// after that are ignored, and a nested tween's delay, loops and duration are read when it is
/// added (its delay shifts its start; endless loops play once). The sequence's own ease is unused.
///
/// Callbacks fire when the playhead crosses their time, in time order, going forwards or
/// backwards; those at time 0 fire when the sequence starts (its first advance with dt > 0, after
/// the delay). A callback under the playhead when it turns (Yoyo) fires once; a Restart loop
/// fires those at time 0 again. Nested tweens take their start values when the playhead first
/// reaches them and keep them through later loops.
class Sequence : public Tween {
public:
    /// Adds `tween` after everything appended so far.
    Sequence& append(std::shared_ptr<Tween> tween);
    /// Adds `tween` to start together with the last appended item.
    Sequence& join(std::shared_ptr<Tween> tween);
    /// Adds `tween` at an absolute time of the sequence.
    Sequence& insert(float atSeconds, std::shared_ptr<Tween> tween);
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float atSeconds, std::function<void()> callback);

    float duration() const override { return duration_; }
    void goTo(float t, bool firingCallbacks) override;
    void resetStart() override;

private:
    struct Item {
        float start;
        std::shared_ptr<Tween> tween;  // or empty for a callback
        std::function<void()> callback;
        float length = 0;
        float local = 0;       // last placement, seconds into the tween
        bool reached = false;  // the playhead got to `start`: start values are taken
        bool parked = false;   // placed at its start while the playhead is before it
        bool stale = false;    // moved without firing: the next firing placement must run it
    };
    void add(float start, std::shared_ptr<Tween> tween);
    void insertItem(Item item);
    bool canAdd() const;
    void placeTweens(float t, bool firingCallbacks, unsigned serial);
    void placeItem(Item& item, float local, bool firingCallbacks);
    void park(Item& item, bool firingCallbacks);
    void killNestedOwnedBy(const SceneObject& root) override;

    std::vector<Item> items_;  // by start time; equal starts keep their order of addition
    float duration_ = 0;
    float lastAppendStart_ = 0;
    float position_ = 0;             // last placement, for callback crossing
    bool placed_ = false;            // placed once: its layout is fixed
    bool pendingAtPosition_ = true;  // callbacks exactly at position_ are still to fire
};

}  // namespace eng
