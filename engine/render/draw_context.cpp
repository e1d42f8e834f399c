#include "engine/render/draw_context.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/atlas.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/atlas_pages.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/quad_clip.h"
#include "engine/render/texture.h"
#include "engine/render/turn_cache.h"

namespace eng {

std::uint8_t channelByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

namespace {

// How far (pixels) a copy may reach past the target: SDL crops that itself, at the cost of a
// buffer that much larger than the target.
constexpr float kCopySlack = 32;

}  // namespace

DrawContext::DrawContext(SDL_Renderer* renderer, std::shared_ptr<char> token, const Camera& camera,
                         const Screen& screen, AtlasPages* pages, TurnCache* turns)
    : renderer_(renderer),
      token_(std::move(token)),
      pages_(pages),
      camera_(camera),
      screen_(screen),
      turns_(turns) {
    pixelsPerUnit_ = camera.size > 0 ? static_cast<float>(screen.height) / (camera.size * 2) : 0;
    centre_ = camera.object().position().xy();
}

Vec2 DrawContext::worldToScreen(Vec2 world) const {
    return {(world.x - centre_.x) * pixelsPerUnit_ + screen_.width * 0.5f,
            screen_.height * 0.5f - (world.y - centre_.y) * pixelsPerUnit_};
}

bool DrawContext::isCurrent(const GpuTexture& texture) const { return texture.madeBy(token_); }

std::shared_ptr<GpuTexture> DrawContext::makeTexture(SDL_Surface* surface, bool linear) {
    return GpuTexture::fromSurface(renderer_, surface, token_, linear);
}

std::shared_ptr<GpuTexture> DrawContext::loadImage(std::shared_ptr<void>& slot,
                                                   const std::filesystem::path& file) {
    return GpuTexture::read(renderer_, token_, slot, file);
}

std::shared_ptr<GpuTexture> DrawContext::texture(const Atlas& atlas, int page) {
    if (pages_) return pages_->texture(atlas, page, renderer_, token_);
    return loadImage(atlas.page(page).renderData, atlas.page(page).image);
}

std::shared_ptr<GpuTexture> DrawContext::texture(const Texture& picture) {
    return loadImage(picture.renderData, picture.imageFile());
}

void DrawContext::drawQuad(const GpuTexture& texture, const SDL_Rect* source, const SceneObject& object,
                           Vec2 min, Vec2 max, Color color, bool snap) {
    if (!texture.get() || color.a <= 0 || pixelsPerUnit_ <= 0) return;
    Vec3 scale = object.lossyScale();
    Vec2 origin = worldToScreen(object.position().xy());
    float k = pixelsPerUnit_;
    float x0 = scale.x * min.x, x1 = scale.x * max.x;
    float y0 = scale.y * min.y, y1 = scale.y * max.y;
    SDL_FRect dst{origin.x + k * std::min(x0, x1), origin.y - k * std::max(y0, y1), k * std::fabs(x1 - x0),
                  k * std::fabs(y1 - y0)};
    if (!(dst.w > 0) || !(dst.h > 0)) return;
    double angle = -object.eulerAngles().z;  // counter-clockwise in the world, clockwise on screen
    // A turn that moves no corner by a quarter of a pixel (a block at rest keeps a few hundredths of a
    // degree) is drawn upright: the rotating copy would cost far more for nothing to see.
    double turn = std::remainder(angle, 360.0);
    bool upright = std::fabs(turn) * kDegToRad * std::max(dst.w, dst.h) < 0.25;
    if (upright) angle = 0;
    if (snap && upright) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    SDL_Rect src = source ? *source : SDL_Rect{0, 0, texture.width(), texture.height()};
    bool flipX = scale.x < 0, flipY = scale.y < 0;
    auto flip =
        static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
    const float width = static_cast<float>(screen_.width), height = static_cast<float>(screen_.height);
    SDL_SetTextureColorMod(texture.get(), channelByte(color.r), channelByte(color.g), channelByte(color.b));
    SDL_SetTextureAlphaMod(texture.get(), channelByte(color.a));

    // Only what lies inside the target goes to SDL: the software renderer scales a copy that
    // crosses an edge into a buffer of the copy's whole size, which for a quad far larger than
    // the screen (a dimmer) costs gigabytes, hangs or crashes.
    if (upright) {
        ClippedRects cut = clipUpright({dst.x, dst.y, dst.w, dst.h, src.x, src.y, src.w, src.h, flipX, flipY},
                                       width, height, kCopySlack);
        for (int i = 0; i < cut.count; i++) {
            const ClipRect& r = cut.rects[i];
            SDL_Rect part{r.sx, r.sy, r.sw, r.sh};
            SDL_FRect to{r.x, r.y, r.w, r.h};
            SDL_RenderCopyExF(renderer_, texture.get(), &part, &to, 0, nullptr, flip);
        }
        return;
    }
    float rad = static_cast<float>(angle) * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 corners[4] = {{min.x, max.y}, {max.x, max.y}, {max.x, min.y}, {min.x, min.y}};
    std::array<ClipVertex, 4> quad;
    bool inside = true;
    for (int i = 0; i < 4; i++) {
        Vec2 v{k * scale.x * corners[i].x, -k * scale.y * corners[i].y};
        Vec2 at{origin.x + v.x * cs - v.y * sn, origin.y + v.x * sn + v.y * cs};
        inside = inside && at.x >= 0 && at.y >= 0 && at.x <= width && at.y <= height;
        quad[i] = {at,
                   {static_cast<float>(i == 0 || i == 3 ? src.x : src.x + src.w),
                    static_cast<float>(i < 2 ? src.y : src.y + src.h)}};
    }
    if (inside) {
        SDL_FPoint pivot{origin.x - dst.x, origin.y - dst.y};
        if (turns_) {
            // The pivot from the scale alone, so that a block at rest keeps the same one wherever it is.
            pivot = {-k * std::min(x0, x1), k * std::max(y0, y1)};
            float radius = 0;
            for (float x : {0.0f, dst.w})
                for (float y : {0.0f, dst.h}) radius = std::max(radius, std::hypot(x - pivot.x, y - pivot.y));
            angle = TurnCache::roundedAngle(angle, radius);
            const int from[4] = {src.x, src.y, src.w, src.h};
            const float to[4] = {dst.x, dst.y, dst.w, dst.h};
            const float centre[2] = {pivot.x, pivot.y};
            if (turns_->draw(texture, from, to, angle, centre, flip)) return;
        }
        SDL_RenderCopyExF(renderer_, texture.get(), &src, &dst, angle, &pivot, flip);
        return;
    }
    // Turned and crossing an edge: the part inside, as triangles.
    ClippedPolygon poly = clipToTarget(quad, width, height);
    if (poly.count < 3) return;
    SDL_Color tint{channelByte(color.r), channelByte(color.g), channelByte(color.b), channelByte(color.a)};
    std::array<SDL_Vertex, 8> vertices;
    for (int i = 0; i < poly.count; i++) {
        const ClipVertex& v = poly.vertices[i];
        vertices[i] = {{v.at.x, v.at.y}, tint, {v.texel.x / texture.width(), v.texel.y / texture.height()}};
    }
    std::array<int, 18> indices;
    int n = 0;
    for (int i = 1; i + 1 < poly.count; i++) {
        indices[n++] = 0;
        indices[n++] = i;
        indices[n++] = i + 1;
    }
    // Geometry takes its tint from the vertices, not from the texture's colour and alpha.
    SDL_RenderGeometry(renderer_, texture.get(), vertices.data(), poly.count, indices.data(), n);
}

void DrawContext::drawParts(const GpuTexture& texture, const SDL_Rect& frame,
                            const std::vector<AtlasPart>& parts, const SceneObject& object, Vec2 min,
                            Vec2 max, Color color) {
    if (parts.empty() || !texture.get() || color.a <= 0 || pixelsPerUnit_ <= 0) {
        drawQuad(texture, &frame, object, min, max, color);
        return;
    }
    Vec3 scale = object.lossyScale();
    const float k = pixelsPerUnit_;
    const float x0 = scale.x * min.x, x1 = scale.x * max.x, y0 = scale.y * min.y, y1 = scale.y * max.y;
    const float w = k * (x1 - x0), h = k * (y1 - y0);
    const double turn = std::remainder(-object.eulerAngles().z, 360.0);
    // Only a copy of one texel a pixel, upright and not mirrored, lands texel for texel where the
    // whole would (SDL puts a copy at its truncated corner, and the whole, cut at an edge, at the
    // truncated corner of its first texel shown: the same pixels either way). Anything else is
    // drawn whole.
    if (std::fabs(w - frame.w) > 1e-3f || std::fabs(h - frame.h) > 1e-3f ||
        !(std::fabs(turn) * kDegToRad * std::max(w, h) < 0.25)) {
        drawQuad(texture, &frame, object, min, max, color);
        return;
    }
    Vec2 origin = worldToScreen(object.position().xy());
    const float left = origin.x + k * x0, top = origin.y - k * y1;
    if (!std::isfinite(left) || !std::isfinite(top) || std::fabs(left) > 1e8f || std::fabs(top) > 1e8f)
        return;
    const float x = static_cast<float>(static_cast<long>(left)),
                y = static_cast<float>(static_cast<long>(top));
    SDL_SetTextureColorMod(texture.get(), channelByte(color.r), channelByte(color.g), channelByte(color.b));
    SDL_SetTextureAlphaMod(texture.get(), channelByte(color.a));
    const float width = static_cast<float>(screen_.width), height = static_cast<float>(screen_.height);
    for (const AtlasPart& p : parts) {
        const float px = x + static_cast<float>(p.x), py = y + static_cast<float>(p.y);
        if (px >= width || py >= height || px + p.width <= 0 || py + p.height <= 0) continue;
        ClippedRects cut = clipUpright({px, py, static_cast<float>(p.width), static_cast<float>(p.height),
                                        frame.x + p.x, frame.y + p.y, p.width, p.height, false, false},
                                       width, height, kCopySlack);
        for (int i = 0; i < cut.count; i++) {
            const ClipRect& r = cut.rects[i];
            SDL_Rect from{r.sx, r.sy, r.sw, r.sh};
            SDL_FRect to{r.x, r.y, r.w, r.h};
            SDL_RenderCopyF(renderer_, texture.get(), &from, &to);
        }
    }
}

}  // namespace eng
