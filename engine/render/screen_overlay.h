#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/platform_info.h"

struct SDL_FPoint;
struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class GpuTexture;

/// A rectangle of screen pixels, origin top left.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

/// Immediate drawing in screen pixels, over every camera's picture: what the renderer hands an
/// overlay while it draws one frame. Colours blend by their alpha; opaque ones cost least.
class OverlayCanvas {
public:
    OverlayCanvas(SDL_Renderer* renderer, std::shared_ptr<char> token, const Screen& screen);
    ~OverlayCanvas();
    OverlayCanvas(const OverlayCanvas&) = delete;
    OverlayCanvas& operator=(const OverlayCanvas&) = delete;

    const Screen& screen() const { return screen_; }
    /// Keeps everything drawn after this (until the canvas goes) inside `rect`, in whole pixels.
    void clipTo(const ScreenRect& rect);

    void fill(const ScreenRect& rect, Color color);
    /// Many rectangles of one colour in one call (the bars of a graph).
    void fill(std::span<const ScreenRect> rects, Color color);
    /// A line one pixel wide.
    void line(Vec2 from, Vec2 to, Color color);
    /// Lines one pixel wide through `points`, in one call.
    void lines(std::span<const Vec2> points, Color color);

    /// A texture of this renderer from a surface (text), kept by the caller across frames. An
    /// opaque one is copied as it is, without blending (text rendered onto its background).
    std::shared_ptr<GpuTexture> makeTexture(SDL_Surface* surface, bool opaque);
    /// Whether `texture` belongs to this renderer (textures of an earlier one must be remade).
    bool isCurrent(const GpuTexture& texture) const;
    /// `texture` at its own pixel size with its top left corner at `at` (whole pixels), tinted.
    void draw(const GpuTexture& texture, Vec2 at, Color tint);

private:
    SDL_Renderer* renderer_;
    std::shared_ptr<char> token_;
    Screen screen_;
    int blendBefore_ = 0;
    std::vector<SDL_FRect> scratch_;
    std::vector<SDL_FPoint> points_;
};

/// Something the renderer draws after every camera, over the whole picture, in screen pixels (the
/// debug overlay). Called only for frames that draw a picture, so a headless frame that draws none
/// costs it nothing.
class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    virtual void drawOverlay(OverlayCanvas& canvas) = 0;
};

}  // namespace eng
