#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

/// RGBA bytes of a drawn frame, rows from the top.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::array<std::uint8_t, 4> at(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

/// Draws every frame: the cameras by ascending depth (each clears to its background when asked),
/// each with its drawables (see collectViews). Into a window, or headless into an off-screen
/// software surface of the engine's screen size, so screenshots need no display.
class RenderModule : public EngineModule {
public:
    /// Off-screen; follows engine.screen() when it changes.
    static std::shared_ptr<RenderModule> headless(Engine& engine, std::string& error);
    /// Into `window`: accelerated with vsync when possible, else software. Sets engine.screen()
    /// to the drawable size and keeps it so.
    static std::shared_ptr<RenderModule> forWindow(Engine& engine, SDL_Window* window, std::string& error);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    void onRender(Engine& engine) override;
    bool screenshot(const std::string& path, std::string& error) override;
    bool canScreenshot() const override { return true; }
    /// Through the camera that draws the object's layer.
    std::optional<Vec2> screenPointOf(const SceneObject& object) override;

    /// The last finished frame (drawn now if there is none yet).
    bool readFrame(FramePixels& out, std::string& error);
    /// Presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    std::string rendererName() const;

private:
    explicit RenderModule(Engine& engine);
    bool makeSoftware(int width, int height, std::string& error);
    bool ensureTarget(int width, int height);
    void drawScene(Engine& engine);
    void drawFrame(Engine& engine, bool present);
    void dropRenderer();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless
    SDL_Texture* target_ = nullptr;   // window: the finished frame, kept for screenshots
    int targetWidth_ = 0, targetHeight_ = 0;
    bool vsync_ = false;
    bool frameDrawn_ = false;
    std::shared_ptr<char> token_;  // textures made by this renderer watch it
};

}  // namespace eng
