/*
 * Makes SDL textures from surfaces and picture files, each tied by a weakly held token to the
 * renderer that made it. Reading tries the asset's slot, then the pixel pack, then the image, and
 * stores the outcome in the slot, even a failure. A texture left by an earlier renderer fails the
 * token check and is replaced.
 */
#include "engine/render/gpu_texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/pixel_pack.h"

namespace eng {

GpuTexture::~GpuTexture() {
    if (texture_ && !owner_.expired()) SDL_DestroyTexture(texture_);
}

// The surface stays the caller's, who may free it afterwards, since SDL copies its pixels.
std::shared_ptr<GpuTexture> GpuTexture::fromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                                    const std::shared_ptr<char>& token, bool linear) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return std::make_shared<GpuTexture>(t, surface->w, surface->h, token);
}

std::shared_ptr<GpuTexture> GpuTexture::read(SDL_Renderer* renderer, const std::shared_ptr<char>& token,
                                             std::shared_ptr<void>& slot, const std::filesystem::path& file) {
    // The cast is unchecked, so a slot passed here must hold nothing but a GpuTexture.
    auto held = std::static_pointer_cast<GpuTexture>(slot);
    // A held entry without a texture is an earlier failure for this renderer: null comes back
    // without touching the file again.
    if (held && held->madeBy(token)) return held->get() ? held : nullptr;
    const auto began = std::chrono::steady_clock::now();
    noteContentRead(file);
    // The build's pack of the picture when there is one: it reads several times faster.
    std::shared_ptr<GpuTexture> made = loadPixelPack(renderer, file, token, true);
    if (!made)
        if (SDL_Surface* surface = IMG_Load(file.string().c_str())) {
            made = fromSurface(renderer, surface, token, true);
            SDL_FreeSurface(surface);
        }
    if (!made) {
        Log::error("cannot read the image '" + file.string() + "': " + SDL_GetError());
        made = std::make_shared<GpuTexture>(nullptr, 0, 0, token);  // remembered, so reported once
    }
    slot = made;
    // Failed reads count too.
    readCount_++;
    if (Log::timingWanted())
        Log::timing(
            "picture " + file.filename().string() + " read in " +
            std::to_string(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count()) +
            " ms");
    return made->get() ? made : nullptr;
}

}  // namespace eng
