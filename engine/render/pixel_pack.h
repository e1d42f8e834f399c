#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;

namespace eng {

class GpuTexture;

/// The pack of a PNG that tools/pixel_pack writes at build time ("X.stpx" beside "X.png": its
/// pixels as zstd-compressed ARGB8888), read into a texture of `renderer` straight into its
/// memory where the renderer allows. Null when there is no pack, or it is out of date (it records
/// the PNG's size and time) or damaged (a warning): the PNG is read instead.
std::shared_ptr<GpuTexture> loadPixelPack(SDL_Renderer* renderer, const std::filesystem::path& png,
                                          const std::shared_ptr<char>& token, bool linear);

/// The size of the pictures in the pack beside `png` from its header, when there is a pack that
/// matches the PNG; false (a damaged header warned about) otherwise. Touches no renderer.
bool pixelPackSize(const std::filesystem::path& png, int& width, int& height);

/// Unpacks the pack beside `png` into `size` bytes at `into` (ARGB8888, rows of width * 4 bytes);
/// false with `error` set when it cannot. Touches no renderer, so it may run on any thread.
bool unpackPixelPack(const std::filesystem::path& png, void* into, std::size_t size, std::string& error);

}  // namespace eng
