#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/platform_info.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

/// A colour channel of 0..1 as the byte of 0..255 that SDL takes; outside 0..1 is clamped.
std::uint8_t channelByte(float channel);

class Atlas;
class AtlasPages;
class Camera;
class GpuTexture;
class SceneObject;
class Texture;
class TurnCache;
struct AtlasPart;

/// What a drawable needs while one camera draws: the renderer, the camera's mapping from world
/// units to screen pixels, and the textures of assets.
class DrawContext {
public:
    /// `turns`: the software renderer's cache of turned copies; null for an accelerated renderer,
    /// which turns quads itself.
    DrawContext(SDL_Renderer* renderer, std::shared_ptr<char> token, const Camera& camera,
                const Screen& screen, AtlasPages* pages = nullptr, TurnCache* turns = nullptr);

    SDL_Renderer* renderer() const { return renderer_; }
    const Camera& camera() const { return camera_; }
    /// Screen pixels per world unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 worldToScreen(Vec2 world) const;

    /// The atlas's or picture's pixels, read on first use and kept with the asset; null (the
    /// failure logged once) when the image cannot be read.
    /// A page of an atlas: read with the scene that shows it, else on the spot (a miss).
    std::shared_ptr<GpuTexture> texture(const Atlas& atlas, int page);
    std::shared_ptr<GpuTexture> texture(const Texture& picture);
    /// A texture of this renderer from a surface (labels).
    std::shared_ptr<GpuTexture> makeTexture(SDL_Surface* surface, bool linear);
    /// Whether `texture` belongs to this renderer (textures of an earlier one must be remade).
    bool isCurrent(const GpuTexture& texture) const;

    /// Draws `source` of `texture` over the local rectangle [min, max] of `object`, placed by its
    /// world position, z rotation and lossy scale (a negative scale mirrors), tinted by `color`.
    /// `snap` puts an unrotated picture on whole pixels (text drawn at its own pixel size).
    /// Only the part inside the target reaches SDL, however large the quad (see quad_clip.h).
    void drawQuad(const GpuTexture& texture, const SDL_Rect* source, const SceneObject& object, Vec2 min,
                  Vec2 max, Color color, bool snap = false);
    /// Like drawQuad over `frame` of `texture`, but only its `parts` (rectangles inside the frame,
    /// the rest of it being empty) when the quad is drawn upright, unmirrored and a texel to a pixel,
    /// on the pixels the whole would cover; otherwise the whole.
    void drawParts(const GpuTexture& texture, const SDL_Rect& frame, const std::vector<AtlasPart>& parts,
                   const SceneObject& object, Vec2 min, Vec2 max, Color color);

private:
    std::shared_ptr<GpuTexture> loadImage(std::shared_ptr<void>& slot, const std::filesystem::path& file);

    SDL_Renderer* renderer_;
    std::shared_ptr<char> token_;
    AtlasPages* pages_;
    const Camera& camera_;
    Screen screen_;
    TurnCache* turns_;
    float pixelsPerUnit_;
    Vec2 centre_;
};

}  // namespace eng
