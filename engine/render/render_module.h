#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/atlas_pages.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class ScreenOverlay;
class TurnCache;

/// RGBA bytes of a drawn frame, rows from the top.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::array<std::uint8_t, 4> at(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

/// What the last picture cost: drawables drawn, and those skipped as wholly outside their camera's view.
struct DrawStats {
    int drawn = 0;
    int culled = 0;
};

/// Draws the cameras by ascending depth (each clears to its background when asked), each with its
/// drawables (see collectViews), skipping what lies wholly outside the view, and the debug lines
/// (DebugLines) of the world cameras under and over those drawables, then the screen overlays
/// (addOverlay) over everything. Into a window every frame, or headless into an off-screen
/// software surface, so screenshots need no display; both at the engine's screen size, which the
/// platform sets (a window's drawable size): the renderer hears Engine::screenChanged and draws its
/// next picture at the new size. A window reads the pictures of a scene's drawables when the scene
/// loads; headless they are read when first drawn. Headless, a picture is drawn only when asked
/// for: by readFrame or a screenshot, by requestPicture for the coming frame, or every frame with
/// setDrawEveryFrame.
class RenderModule : public EngineModule {
public:
    /// Off-screen, on a surface of engine.screen() made again when the screen changes size.
    static std::shared_ptr<RenderModule> headless(Engine& engine, std::string& error);
    /// Into `window`: accelerated with vsync when possible, else software. Draws at
    /// engine.screen(), which the window keeps at its drawable size (Window::updateScreen).
    static std::shared_ptr<RenderModule> forWindow(Engine& engine, SDL_Window* window, std::string& error);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    void onRender(Engine& engine) override;
    bool screenshot(const std::string& path, std::string& error) override;
    bool canScreenshot() const override { return true; }
    /// Like screenshot, but in a window the frame is only read now; the PNG is made and written on
    /// a thread of its own, so the frame does not wait for it (tens of milliseconds). `done` is
    /// called on the main thread with the error, empty once written: in a window at the late frame
    /// step of a later frame (or when the renderer goes), headless at once. A browser build has no
    /// threads: there the picture is written at once (render_module_desktop.cpp, _web.cpp).
    void screenshotSoon(const std::string& path, std::function<void(const std::string& error)> done);
    void onLateFrame(Engine& engine) override;
    /// Through the camera that draws the object's layer.
    std::optional<Vec2> screenPointOf(const SceneObject& object) override;

    /// The last finished frame. Headless, a frame that drew no picture is drawn now, as the scene
    /// is at this moment (after that frame's destruction and scene loads).
    bool readFrame(FramePixels& out, std::string& error);
    /// Headless: the coming frame draws its picture at its render step, so a screenshot taken
    /// after it shows that frame exactly as a window shows it (the script runner asks before a
    /// screenshot). Windows draw every frame anyway.
    void requestPicture() { pictureRequested_ = true; }
    /// Headless: draw every frame, as a window does (benchmarks; runs that read every frame).
    void setDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    /// Pictures drawn so far, and what the last one drew.
    std::int64_t picturesDrawn() const { return picturesDrawn_; }
    /// Frames drawn from an atlas page that had not been read (AtlasPages): none when the build's
    /// page map covers what every scene shows.
    long pageMisses() const { return pages_.misses(); }
    const DrawStats& lastDrawStats() const { return stats_; }
    /// Presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    /// Wall seconds the last drawn frame spent presenting (waiting for the display, with vsync);
    /// 0 headless. Part of the engine's render time that is no drawing.
    double lastPresentSeconds() const { return presentSeconds_; }
    /// Draws `overlay` after every camera in each picture, in the order added, for as long as it
    /// lives (it is held weakly).
    void addOverlay(std::weak_ptr<ScreenOverlay> overlay);
    std::string rendererName() const;
    /// The software renderer's kept turned copies (TurnCache); null for an accelerated renderer.
    const TurnCache* turnCache() const { return turns_.get(); }

private:
    explicit RenderModule(Engine& engine);
    bool makeSoftware(int width, int height, std::string& error);
    bool ensureTarget(int width, int height);
    void drawScene(Engine& engine);
    void drawFrame(Engine& engine, bool present);
    /// Reads the pages the scenes on screen show (after a switch, lets go of those they do not).
    void preparePages(bool afterLoad);
    void dropRenderer();
    /// Calls back the writes that have finished, or with `wait` all of them once finished.
    void finishWrites(bool wait);
    /// Encodes `frame` as a PNG and writes it to `path`; the error, or empty. Touches no renderer,
    /// so it may run on any thread.
    static std::string writePng(const FramePixels& frame, const std::string& path);

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless
    SDL_Texture* target_ = nullptr;   // window: the finished frame, kept for screenshots
    int targetWidth_ = 0, targetHeight_ = 0;
    bool vsync_ = false;
    bool frameDrawn_ = false;  // the last frame's picture is in the target
    bool resized_ = false;     // the screen changed size since the last picture
    bool pictureRequested_ = false;
    bool drawEveryFrame_ = false;
    std::int64_t picturesDrawn_ = 0;
    DrawStats stats_;
    double presentSeconds_ = 0;
    std::vector<std::weak_ptr<ScreenOverlay>> overlays_;
    std::unique_ptr<TurnCache> turns_;
    AtlasPages pages_;
    std::shared_ptr<char> token_;  // textures made by this renderer watch it
    // The handlers of the engine's events watch it (token_ is made again with each surface).
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    struct PendingWrite;
    std::vector<std::shared_ptr<PendingWrite>> writes_;
};

}  // namespace eng
