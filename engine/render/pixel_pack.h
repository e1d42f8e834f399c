#pragma once

#include <filesystem>
#include <memory>

struct SDL_Renderer;

namespace eng {

class GpuTexture;

/// The pack of a PNG that tools/pixel_pack writes at build time ("X.stpx" beside "X.png": its
/// pixels as zstd-compressed ARGB8888), read into a texture of `renderer` straight into its
/// memory where the renderer allows. Null when there is no pack, or it is out of date (it records
/// the PNG's size and time) or damaged (a warning): the PNG is read instead.
std::shared_ptr<GpuTexture> loadPixelPack(SDL_Renderer* renderer, const std::filesystem::path& png,
                                          const std::shared_ptr<char>& token, bool linear);

}  // namespace eng
