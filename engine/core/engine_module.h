#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace eng {

class Engine;
class SceneObject;

/// A back end that takes part in the frame (physics, interface kit, renderer, audio). Called in
/// the order the modules were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// After start hooks, before physics: route this frame's taps and keys.
    virtual void onInput(Engine& engine) { (void)engine; }
    /// Fixed steps of scaled time; trigger hooks are dispatched here, after each step.
    virtual void onFixedUpdate(Engine& engine) { (void)engine; }
    /// After frame hooks, delayed calls and tweens.
    virtual void onLateFrame(Engine& engine) { (void)engine; }
    virtual void onRender(Engine& engine) { (void)engine; }
    /// Where `object` appears on screen (pixels, origin top left), if this module places it
    /// (the interface kit places widgets); otherwise empty.
    virtual std::optional<Vec2> screenPointOf(const SceneObject& object) {
        (void)object;
        return std::nullopt;
    }
    /// Writes the last finished frame to a PNG; false with `error` set if this module cannot.
    virtual bool screenshot(const std::string& path, std::string& error) {
        (void)path;
        error = "no renderer";
        return false;
    }
    virtual bool canScreenshot() const { return false; }
};

}  // namespace eng
