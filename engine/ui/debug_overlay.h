#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/screen_overlay.h"

namespace eng {

class GpuTexture;
class RenderModule;

/// The frame-rate overlay: frames per second and what the frames cost, over everything else in
/// the top left corner of the screen, laid out in units of the 640 x 1136 reference screen and
/// scaled as the interface is, but kept to the screen's corner. The readout gives frames per
/// second, the mean frame interval and the mean physics, drawing and other time of the newest half
/// second; the graph shows each of the last kHistoryFrames frames as a bar: physics at the bottom,
/// drawing above it, the rest of the frame's work on top, the whole interval between frames dimmed
/// behind, and a line at the target frame's time. The times are the engine's own measurements
/// (Engine::lastFrameTimings), headless too. It keeps sampling while hidden, so it shows a history
/// as soon as it is turned on. F3 (a key of the window or a script) shows and hides it. The runner
/// adds it (addTo), hidden unless --overlay is given; nothing of the game makes it.
class DebugOverlay : public EngineModule, public ScreenOverlay {
public:
    /// Frames the graph keeps: four seconds at 60 Hz.
    static constexpr std::size_t kHistoryFrames = 240;
    /// The key that shows and hides it.
    static constexpr const char* kToggleKey = "f3";

    /// One frame in the graph, in seconds.
    struct Sample {
        float interval = 0;
        float physics = 0;
        /// Drawing, without the wait for the display when presenting.
        float render = 0;
        /// The rest of the frame's work (hooks, tweens, input, destruction, scene loads).
        float other = 0;
    };

    /// A hidden overlay added to `engine` as a module and drawn by `renderer`.
    static std::shared_ptr<DebugOverlay> addTo(Engine& engine, RenderModule& renderer);

    bool shown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }

    /// The frames in the graph, oldest first; at most kHistoryFrames.
    std::size_t sampleCount() const { return count_; }
    const Sample& sample(std::size_t index) const;
    /// The number of the newest frame sampled (Time::frameCount), 0 before any.
    std::int64_t lastSampledFrame() const { return lastFrame_; }

    /// Where the overlay lies on `screen`, in pixels: nothing outside this rectangle changes.
    static ScreenRect screenRect(const Screen& screen);

    /// Takes the key, then the last finished frame's costs.
    void onInput(Engine& engine) override;
    void drawOverlay(OverlayCanvas& canvas) override;

private:
    struct Text {
        std::string text;
        int pixelSize = 0;
        std::shared_ptr<GpuTexture> texture;
        bool failed = false;
    };

    explicit DebugOverlay(Engine& engine) : engine_(engine) {}
    void record(const Sample& sample);
    void updateReadout();
    void drawText(OverlayCanvas& canvas, Text& slot, const std::string& text, Vec2 at, int pixelSize,
                  Color color);
    void drawGraph(OverlayCanvas& canvas, const ScreenRect& area);

    Engine& engine_;  // a module lives inside its engine
    bool shown_ = false;
    std::array<Sample, kHistoryFrames> samples_{};
    std::size_t next_ = 0, count_ = 0;
    std::int64_t lastFrame_ = 0;

    // Frame time and frames sampled since the readout's text was last made.
    double sinceReadout_ = 0;
    std::size_t framesSinceReadout_ = 0;
    bool haveReadout_ = false;
    std::array<std::string, 4> readout_;
    std::array<Text, 4> texts_;
    std::array<std::vector<ScreenRect>, 4> bars_;  // kept between pictures: no allocation per frame
};

}  // namespace eng
