#include "engine/render/render_module.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/draw_context.h"
#include "engine/render/draw_list.h"
#include "engine/render/drawable.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/turn_cache.h"

namespace eng {

RenderModule::RenderModule(Engine& engine) : engine_(engine) {
    // The handler outlives no module: it watches the module's own token.
    std::weak_ptr<char> alive = alive_;
    engine.screenChanged().subscribe([alive, this](const Screen&) {
        if (!alive.expired()) resized_ = true;
    });
}

// Pending writes are joined first: destroying a std::thread that is still joinable ends the
// program, and their callbacks are still owed an answer.
RenderModule::~RenderModule() {
    finishWrites(true);
    dropRenderer();
}

void RenderModule::dropRenderer() {
    turns_.reset();  // its copies are textures of this renderer
    token_.reset();  // textures of this renderer must not free themselves after it
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    targetWidth_ = targetHeight_ = 0;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

bool RenderModule::makeSoftware(int width, int height, std::string& error) {
    dropRenderer();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error = std::string("cannot make an off-screen surface of ") + std::to_string(width) + " x " +
                std::to_string(height) + ": " + SDL_GetError();
        dropRenderer();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    token_ = std::make_shared<char>(0);
    turns_ = std::make_unique<TurnCache>(renderer_);
    frameDrawn_ = false;
    return true;
}

std::shared_ptr<RenderModule> RenderModule::headless(Engine& engine, std::string& error) {
    // The constructor is private, which std::make_shared could not call.
    std::shared_ptr<RenderModule> m(new RenderModule(engine));
    if (!m->makeSoftware(engine.screen().width, engine.screen().height, error)) return nullptr;
    return m;
}

std::shared_ptr<RenderModule> RenderModule::forWindow(Engine& engine, SDL_Window* window,
                                                      std::string& error) {
    std::shared_ptr<RenderModule> m(new RenderModule(engine));
    m->window_ = window;
    m->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m->renderer_) {
        Log::warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        m->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m->renderer_) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m->renderer_, &info) == 0) {
        m->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // Only SDL's software renderer turns a picture by copying it; the others turn quads as such.
        if ((info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_TARGETTEXTURE))
            m->turns_ = std::make_unique<TurnCache>(m->renderer_);
    }
    m->token_ = std::make_shared<char>(0);
    // A scene's pictures are read as it loads, not in the first frame that shows them. The
    // handler outlives no renderer: it watches the token, which goes with the renderer.
    std::weak_ptr<char> alive = m->token_;
    RenderModule* self = m.get();
    engine.sceneLoaded().subscribe([alive, self](Scene&, LoadMode) {
        if (!alive.expired()) self->preparePages(true);
    });
    Log::info("renderer: " + m->rendererName() + (m->vsync_ ? " with vsync" : ""));
    return m;
}

void RenderModule::preparePages(bool afterLoad) {
    bool switched = false;
    if (!renderer_ || !pages_.stale(engine_, token_, switched)) return;
    pages_.prepare(engine_, renderer_, token_, window_ != nullptr, switched || afterLoad);
}

std::string RenderModule::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

// Keeps one target texture and remakes it only when the size changes. On false target_ is null:
// drawFrame then draws straight to the window, and readFrame knows that no picture is kept.
bool RenderModule::ensureTarget(int width, int height) {
    if (target_ && width == targetWidth_ && height == targetHeight_) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target_) return false;
    targetWidth_ = width;
    targetHeight_ = height;
    return true;
}

namespace {

// Whether the quad [min, max] of `object`, placed as drawQuad places it (world position, z
// rotation, lossy scale), reaches into the screen. Rotated quads are tested by their bounding box,
// so nothing that shows a pixel is skipped.
bool reachesScreen(const DrawContext& ctx, const Screen& screen, const SceneObject& object, Vec2 min,
                   Vec2 max) {
    Vec3 scale = object.lossyScale();
    Vec2 origin = object.position().xy();
    float r = object.eulerAngles().z * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    // The box starts inside out, so the first corner sets all four edges.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Each corner is scaled, turned and moved, as after a turn any of them can be the outermost. A
    // square from -0.5 to 0.5 turned by 45 degrees has its corners about 0.71 from the centre, so
    // its box grows from 1 to about 1.41 wide.
    for (Vec2 corner : {min, Vec2{max.x, min.y}, Vec2{min.x, max.y}, max}) {
        Vec2 l{scale.x * corner.x, scale.y * corner.y};
        Vec2 p = ctx.worldToScreen({origin.x + cs * l.x - sn * l.y, origin.y + sn * l.x + cs * l.y});
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    constexpr float kMargin = 1;  // pixels a filtered edge may bleed
    // The margin itself still counts as on screen: a box ending at x = -1 is drawn, one ending at
    // -1.5 is skipped.
    return x1 >= -kMargin && y1 >= -kMargin && x0 <= screen.width + kMargin && y0 <= screen.height + kMargin;
}

}  // namespace

void RenderModule::drawScene(Engine& engine) {
    // Headless, the pages are read with the first picture of a scene, so a run that draws none reads none.
    preparePages(false);
    stats_ = {};
    const Screen screen = engine.screen();
    const DebugLines& debugLines = DebugLines::of(engine);
    if (turns_) turns_->beginPicture();
    const std::vector<CameraView> views = collectViews(engine);
    // The frame starts black, unless the first camera fills it anyway (a fill costs a tenth of a
    // software frame).
    if (views.empty() || !views.front().camera->clear) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (const CameraView& view : views) {
        const Camera& cam = *view.camera;
        if (cam.clear) {
            auto byte = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
            SDL_SetRenderDrawColor(renderer_, byte(cam.background.r), byte(cam.background.g),
                                   byte(cam.background.b), 255);
            SDL_RenderClear(renderer_);
        }
        DrawContext ctx(renderer_, token_, cam, screen, &pages_, turns_.get());
        // An interface root's camera maps its own tree, not the world the lines are in.
        const bool lines = !debugLines.empty() && !cam.drawsOwnTreeOnly();
        if (lines) debugLines.draw(ctx, true);
        for (Drawable* d : view.drawables) {
            Vec2 min, max;
            if (d->drawBounds(ctx, min, max) && !reachesScreen(ctx, screen, d->object(), min, max)) {
                stats_.culled++;
                continue;
            }
            stats_.drawn++;
            d->draw(ctx);
        }
        if (lines) debugLines.draw(ctx, false);
    }
    if (!overlays_.empty()) {
        std::erase_if(overlays_, [](const auto& o) { return o.expired(); });
        OverlayCanvas canvas(renderer_, token_, screen);
        for (const auto& weak : overlays_)
            if (auto overlay = weak.lock()) overlay->drawOverlay(canvas);
    }
    picturesDrawn_++;
}

void RenderModule::addOverlay(std::weak_ptr<ScreenOverlay> overlay) {
    overlays_.push_back(std::move(overlay));
}

void RenderModule::drawFrame(Engine& engine, bool present) {
    pictureRequested_ = false;
    const Screen& s = engine.screen();
    const bool resized = std::exchange(resized_, false);
    if (window_) {
        // The platform keeps the screen at the window's drawable size; the kept target follows it.
        if (s.width <= 0 || s.height <= 0) return;
        bool toTarget = ensureTarget(s.width, s.height);
        SDL_SetRenderTarget(renderer_, toTarget ? target_ : nullptr);
        drawScene(engine);
        if (toTarget) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        }
        if (present) {
            const auto began = std::chrono::steady_clock::now();
            SDL_RenderPresent(renderer_);
            presentSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        }
    } else {
        if (!surface_ || resized) {
            std::string error;
            if (!makeSoftware(s.width, s.height, error)) {
                Log::error(error);
                return;
            }
        }
        drawScene(engine);
        SDL_RenderFlush(renderer_);
    }
    frameDrawn_ = true;
}

// When no picture is drawn, frameDrawn_ is cleared, so that readFrame draws the scene anew instead
// of handing out the picture of an earlier frame.
void RenderModule::onRender(Engine& engine) {
    // Headless, nobody looks at a picture that no one asked for: drawing it was nearly all of a frame.
    if (window_ || drawEveryFrame_ || pictureRequested_)
        drawFrame(engine, true);
    else
        frameDrawn_ = false;
}

// Returns four bytes per pixel without padding between rows. The size comes from the target in a
// window, from the surface headless, and from the renderer's output when a window has no target.
// On false `error` is filled; `out` has already been resized if the read itself failed.
bool RenderModule::readFrame(FramePixels& out, std::string& error) {
    if (!renderer_) {
        error = "the renderer could not be made";
        return false;
    }
    // Without a kept target, the back buffer after presenting is undefined: draw the scene again.
    if (!frameDrawn_ || (window_ && !target_)) drawFrame(engine_, false);
    int w = window_ ? targetWidth_ : (surface_ ? surface_->w : 0);
    int h = window_ ? targetHeight_ : (surface_ ? surface_->h : 0);
    if (window_ && !target_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) {
        error = "nothing has been drawn";
        return false;
    }
    out.width = w;
    out.height = h;
    // The cast comes first so that the product is not worked out as an int: 40000 x 20000 x 4 is
    // 3.2 billion, more than 32 bits with a sign can hold.
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    // SDL reads from the current render target. It is set back afterwards, or later drawing would
    // land in the kept picture.
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4);
    if (target_) SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Empty when no camera is found for the object's layer.
std::optional<Vec2> RenderModule::screenPointOf(const SceneObject& object) {
    if (Camera* cam = Camera::forLayer(object.engine(), object.layer()))
        return cam->worldToScreen(object.position().xy(), object.engine().screen());
    return std::nullopt;
}

bool RenderModule::screenshot(const std::string& path, std::string& error) {
    FramePixels frame;
    if (!readFrame(frame, error)) return false;
    // Empty text means success, so this also clears whatever `error` held before the call.
    error = writePng(frame, path);
    return error.empty();
}

std::string RenderModule::writePng(const FramePixels& frame, const std::string& path) {
    // The pixels are only read; SDL wants a writable pointer.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.rgba.data()), frame.width,
                                           frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return SDL_GetError();
    // Encoded in memory first: SDL_image writing to the file itself ignores a failure to close it,
    // so a full disk would pass unnoticed.
    std::string png;
    SDL_RWops* sink = SDL_AllocRW();
    int rc = -1;
    if (sink) {
        sink->type = SDL_RWOPS_UNKNOWN;
        sink->hidden.unknown.data1 = &png;
        sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
        sink->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
        sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
            static_cast<std::string*>(rw->hidden.unknown.data1)
                ->append(static_cast<const char*>(data), size * count);
            return count;
        };
        sink->close = [](SDL_RWops* rw) -> int {
            SDL_FreeRW(rw);
            return 0;
        };
        rc = IMG_SavePNG_RW(s, sink, 1);
    }
    SDL_FreeSurface(s);
    if (rc != 0) return "cannot write '" + path + "': " + IMG_GetError();
    // Never through a link, never into a pipe or a device; a kill leaves the old picture or the new.
    if (std::string error; !writeFileAtomically(path, png, error))
        return "cannot write '" + path + "': " + error;
    return "";
}

void RenderModule::onLateFrame(Engine& engine) {
    (void)engine;
    if (!writes_.empty()) finishWrites(false);
}

}  // namespace eng
