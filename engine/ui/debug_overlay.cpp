#include "engine/ui/debug_overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/gpu_texture.h"
#include "engine/render/render_module.h"
#include "engine/ui/font_library.h"

namespace eng {
namespace {

// Layout in reference units, from the top left corner of the screen.
constexpr float kMargin = 8;
constexpr float kWidth = 256;
constexpr float kHeight = 178;
constexpr float kPadding = 8;
constexpr float kTitleY = 5;
constexpr float kTitleSize = 22;
constexpr float kLegendY = 38;
constexpr float kLegendStep = 23;  // the font's line height: text boxes must not overlap
constexpr float kLegendSize = 16;
constexpr float kKeySize = 10;
constexpr float kGraphY = 111;
constexpr float kGraphHeight = 60;
constexpr float kGraphWidth = 240;
static_assert(kGraphWidth + 2 * kPadding == kWidth);

// The readout covers the newest frames that span this long (or the whole graph, if less), and is
// made again after that long, or once the whole graph has passed: a headless frame that draws no
// picture takes microseconds.
constexpr double kReadoutSeconds = 0.5;

// Opaque throughout: the software renderer blends a pixel at many times the cost of filling it.
constexpr Color kBackground = Color::fromBytes(16, 18, 24);
constexpr Color kGraphBackground = Color::fromBytes(30, 33, 42);
constexpr Color kIntervalColor = Color::fromBytes(78, 82, 96);
constexpr Color kBudgetColor = Color::fromBytes(170, 170, 180);
constexpr Color kTextColor{1, 1, 1, 1};
constexpr Color kPhysicsColor = Color::fromBytes(90, 200, 255);
constexpr Color kRenderColor = Color::fromBytes(255, 150, 50);
constexpr Color kOtherColor = Color::fromBytes(150, 230, 100);

std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

SDL_Color bytes(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// Below a millisecond in microseconds: a headless frame's steps take a few.
std::string duration(const char* name, double seconds) {
    return std::string(name) +
           (seconds < 1e-3 ? format(" %.0f \u00b5s", seconds * 1e6) : format(" %.2f ms", seconds * 1e3));
}

}  // namespace

std::shared_ptr<DebugOverlay> DebugOverlay::addTo(Engine& engine, RenderModule& renderer) {
    std::shared_ptr<DebugOverlay> overlay(new DebugOverlay(engine));
    engine.addModule(overlay);
    renderer.addOverlay(overlay);
    return overlay;
}

const DebugOverlay::Sample& DebugOverlay::sample(std::size_t index) const {
    static const Sample none;
    if (index >= count_) return none;
    return samples_[(next_ + kHistoryFrames - count_ + index) % kHistoryFrames];
}

ScreenRect DebugOverlay::screenRect(const Screen& screen) {
    // Whole pixels, so the edges of what is drawn inside never reach past it.
    const float s = screen.scaleFromReference();
    const float x0 = std::floor(kMargin * s), y0 = std::floor(kMargin * s);
    const float x1 = std::ceil((kMargin + kWidth) * s), y1 = std::ceil((kMargin + kHeight) * s);
    return {x0, y0, x1 - x0, y1 - y0};
}

void DebugOverlay::onInput(Engine& engine) {
    if (engine.input().keyPressedThisFrame(kToggleKey)) shown_ = !shown_;
    // The last frame has ended by now; this frame's costs are known only after it.
    const FrameTimings& t = engine.lastFrameTimings();
    if (t.frame == 0 || t.frame == lastFrame_) return;
    lastFrame_ = t.frame;
    double present = 0;
    if (const RenderModule* renderer = engine.module<RenderModule>())
        present = std::clamp(renderer->lastPresentSeconds(), 0.0, t.render);
    Sample s;
    s.interval = static_cast<float>(t.interval);
    s.physics = static_cast<float>(t.physics);
    s.render = static_cast<float>(t.render - present);
    s.other = static_cast<float>(std::max(0.0, t.total - t.physics - t.render));
    record(s);
}

void DebugOverlay::record(const Sample& sample) {
    samples_[next_] = sample;
    next_ = (next_ + 1) % kHistoryFrames;
    count_ = std::min(count_ + 1, kHistoryFrames);
    sinceReadout_ += sample.interval;
    framesSinceReadout_++;
}

void DebugOverlay::updateReadout() {
    double interval = 0, physics = 0, render = 0, other = 0;
    int frames = 0;
    for (std::size_t i = count_; i-- > 0 && interval < kReadoutSeconds;) {
        const Sample& s = sample(i);
        interval += s.interval;
        physics += s.physics;
        render += s.render;
        other += s.other;
        frames++;
    }
    const double n = std::max(frames, 1);
    readout_[0] = interval > 0
                      ? format("%.0f fps", frames / interval) + format("  %.1f ms", interval / n * 1e3)
                      : std::string("-- fps");
    readout_[1] = duration("physics", physics / n);
    readout_[2] = duration("render", render / n);
    readout_[3] = duration("other", other / n);
    sinceReadout_ = 0;
    framesSinceReadout_ = 0;
    haveReadout_ = true;
}

void DebugOverlay::drawOverlay(OverlayCanvas& canvas) {
    if (!shown_) return;
    // The numbers change twice a second at most, so their text is rendered no more often.
    if (!haveReadout_ || sinceReadout_ >= kReadoutSeconds || framesSinceReadout_ >= kHistoryFrames)
        updateReadout();

    const Screen& screen = canvas.screen();
    const float s = screen.scaleFromReference();
    const ScreenRect panel = screenRect(screen);
    canvas.clipTo(panel);
    canvas.fill(panel, kBackground);
    auto at = [&](float x, float y) { return Vec2{(kMargin + x) * s, (kMargin + y) * s}; };

    drawText(canvas, texts_[0], readout_[0], at(kPadding, kTitleY),
             static_cast<int>(std::lround(kTitleSize * s)), kTextColor);
    const Color keys[3] = {kPhysicsColor, kRenderColor, kOtherColor};
    for (int i = 0; i < 3; i++) {
        const float y = kLegendY + i * kLegendStep;
        const Vec2 key = at(kPadding, y + 6);
        canvas.fill({key.x, key.y, kKeySize * s, kKeySize * s}, keys[i]);
        drawText(canvas, texts_[i + 1], readout_[i + 1], at(kPadding + kKeySize + 6, y),
                 static_cast<int>(std::lround(kLegendSize * s)), keys[i]);
    }
    const Vec2 graph = at(kPadding, kGraphY);
    drawGraph(canvas, {graph.x, graph.y, kGraphWidth * s, kGraphHeight * s});
}

void DebugOverlay::drawGraph(OverlayCanvas& canvas, const ScreenRect& area) {
    canvas.fill(area, kGraphBackground);
    const int fps = engine_.time().targetFrameRate();
    const float period = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
    const float top = 2 * period;  // the graph's height: two target frames
    const float bottom = area.y + area.h;
    const float barWidth = area.w / static_cast<float>(kHistoryFrames);
    auto height = [&](float seconds) { return std::clamp(seconds / top, 0.0f, 1.0f) * area.h; };

    for (auto& bars : bars_) bars.clear();
    for (std::size_t i = 0; i < count_; i++) {
        const Sample& s = sample(i);
        const float x = area.x + static_cast<float>(kHistoryFrames - count_ + i) * barWidth;
        const float interval = height(s.interval);
        bars_[0].push_back({x, bottom - interval, barWidth, interval});
        // Stacked from the bottom: physics, drawing, the rest; cut at the top of the graph.
        float y = bottom;
        const float parts[3] = {s.physics, s.render, s.other};
        for (int k = 0; k < 3; k++) {
            const float h = std::min(height(parts[k]), y - area.y);
            y -= h;
            bars_[k + 1].push_back({x, y, barWidth, h});
        }
    }
    canvas.fill(bars_[0], kIntervalColor);
    canvas.fill(bars_[1], kPhysicsColor);
    canvas.fill(bars_[2], kRenderColor);
    canvas.fill(bars_[3], kOtherColor);
    const float budget = bottom - height(period);
    canvas.line({area.x, budget}, {area.x + area.w, budget}, kBudgetColor);
}

void DebugOverlay::drawText(OverlayCanvas& canvas, Text& slot, const std::string& text, Vec2 at,
                            int pixelSize, Color color) {
    if (text.empty() || pixelSize < 1) return;
    if (slot.text != text || slot.pixelSize != pixelSize ||
        (slot.texture && !canvas.isCurrent(*slot.texture))) {
        slot.text = text;
        slot.pixelSize = pixelSize;
        slot.texture.reset();
        slot.failed = false;
    }
    if (!slot.texture && !slot.failed) {
        // The labels' font; without one the overlay goes on without its text (the font library
        // reports that once).
        TTF_Font* font = FontLibrary::shared().font(pixelSize, engine_.platform().systemLanguage);
        SDL_Surface* surface =
            font ? TTF_RenderUTF8_Shaded(font, text.c_str(), bytes(color), bytes(kBackground)) : nullptr;
        if (surface) {
            slot.texture = canvas.makeTexture(surface, true);
            SDL_FreeSurface(surface);
        }
        slot.failed = !slot.texture;
    }
    if (slot.texture) canvas.draw(*slot.texture, at, Color{});  // its colours are its own
}

}  // namespace eng
