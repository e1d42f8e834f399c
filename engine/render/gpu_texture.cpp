#include "engine/render/gpu_texture.h"

#include <SDL.h>

namespace eng {

GpuTexture::~GpuTexture() {
    if (texture_ && !owner_.expired()) SDL_DestroyTexture(texture_);
}

std::shared_ptr<GpuTexture> GpuTexture::fromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                                    const std::shared_ptr<char>& token, bool linear) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return std::make_shared<GpuTexture>(t, surface->w, surface->h, token);
}

}  // namespace eng
