#include "engine/render/draw_context.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/atlas.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

Uint8 toByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

DrawContext::DrawContext(SDL_Renderer* renderer, std::shared_ptr<char> token, const Camera& camera,
                         const Screen& screen)
    : renderer_(renderer), token_(std::move(token)), camera_(camera), screen_(screen) {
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

std::shared_ptr<GpuTexture> DrawContext::texture(const Atlas& atlas) {
    return loadImage(atlas.renderData, atlas.imageFile());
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
    if (dst.w <= 0 || dst.h <= 0) return;
    double angle = -object.eulerAngles().z;  // counter-clockwise in the world, clockwise on screen
    if (snap && std::fmod(angle, 360.0) == 0) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    SDL_FPoint pivot{origin.x - dst.x, origin.y - dst.y};
    int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(texture.get(), toByte(color.r), toByte(color.g), toByte(color.b));
    SDL_SetTextureAlphaMod(texture.get(), toByte(color.a));
    SDL_RenderCopyExF(renderer_, texture.get(), source, &dst, angle, &pivot,
                      static_cast<SDL_RendererFlip>(flip));
}

}  // namespace eng
