#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace eng {

class DrawContext;

/// Lines in world units for finding one's way in a scene (a ray cast, a window's bounds). Every
/// camera except the interface roots' own-tree cameras draws them, one pixel wide, where it sees
/// those world points. Their time runs on unscaled time, so a paused game (time scale 0) does not
/// keep them for ever. A line lasts through the frame in which its time ends: one of 0 seconds
/// shows in the frame it was added. Costs nothing while there are none.
class DebugLines : public EngineService {
public:
    explicit DebugLines(Engine& engine) : engine_(engine) {}
    static DebugLines& of(Engine& engine) { return engine.service<DebugLines>(); }

    struct Line {
        Vec2 from, to;
        Color color;
        /// Unscaled time after which the line goes.
        double until = 0;
        bool depthTest = false;
    };

    /// A line from `from` to `to` (units) for `seconds` of real time. Without depth test it is drawn
    /// after the camera's pictures, over them; with it, before them, so any picture hides it (the 2D
    /// renderer keeps no depth, and every picture counts as nearer than the line). A point that is
    /// not finite is logged and the line dropped.
    void add(Vec2 from, Vec2 to, Color color, float seconds, bool depthTest = false);
    const std::vector<Line>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    void clear() { lines_.clear(); }

    /// Draws the lines of one kind (depth-tested or not) for the camera of `ctx`; only what lies on
    /// screen reaches the renderer.
    void draw(DrawContext& ctx, bool depthTested) const;

    /// Drops the lines whose time is up.
    void onAnimate(Engine& engine) override;

private:
    Engine& engine_;
    std::vector<Line> lines_;
};

}  // namespace eng
