#pragma once

#include <memory>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/sequence.h"
#include "engine/ui/label.h"

namespace eng {

class SceneObject;

/// Turns its object about z at a steady speed (degrees per scaled second).
class Spinner : public Component {
public:
    float speed = 90;

    static void reflect(FieldBinder<Spinner>& f) { f.field("speed", &Spinner::speed); }
    void onUpdate() override;
};

/// Plays a looping tween sequence on `target` when it starts: a move by `offset` joined with a
/// scale up, a pause, a callback, and the way back. Shows the sequence's progress in snapshots.
class SequenceDemo : public Component {
public:
    Ref<SceneObject> target;
    Vec3 offset{200, 0, 0};
    float moveTime = 1.0f;
    float pauseTime = 0.5f;
    int loops = -1;
    int callbackCount = 0;

    static void reflect(FieldBinder<SequenceDemo>& f) {
        f.field("target", &SequenceDemo::target)
            .field("offset", &SequenceDemo::offset)
            .field("moveTime", &SequenceDemo::moveTime)
            .field("pauseTime", &SequenceDemo::pauseTime)
            .field("loops", &SequenceDemo::loops)
            .field("callbackCount", &SequenceDemo::callbackCount);
    }
    void onStart() override;
    void describe(nlohmann::json& out) const override;

private:
    std::shared_ptr<Sequence> sequence_;
};

/// Counts clicks on its object: shows "<prefix><count>" on `label` and switches the object's
/// Sprite between two colours, so a tap is visible on screen and in snapshots.
class TapCounter : public Component {
public:
    Ref<Label> label;
    std::string prefix = "Taps: ";
    int count = 0;
    Color idleColor;
    Color tappedColor = Color::fromBytes(255, 170, 60);

    static void reflect(FieldBinder<TapCounter>& f) {
        f.field("label", &TapCounter::label)
            .field("prefix", &TapCounter::prefix)
            .field("count", &TapCounter::count)
            .field("idleColor", &TapCounter::idleColor)
            .field("tappedColor", &TapCounter::tappedColor);
    }
    void onClick() override;
};

class ComponentRegistry;
/// The demonstration components (scenes "Basics" and "Sequences").
void registerDemoTypes(ComponentRegistry& registry);

}  // namespace eng
