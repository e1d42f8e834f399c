/*
 * Finds the pack beside a PNG, proves it still belongs to that PNG, and turns its compressed
 * pixels into a texture. Everything goes through readPack, which checks the header before another
 * function uses its fields. loadPixelPack opens the pack twice: first for the header alone, to
 * size the texture, then whole, to fill it. Failures are returned, never thrown by the file
 * queries, so the caller can read the PNG instead.
 */
#include "engine/render/pixel_pack.h"

#include <SDL.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gpu_texture.h"

namespace eng {
namespace {

constexpr std::uint32_t kVersion = 1;
// Magic at byte 0, version at 4, width at 8, height at 12, the PNG's size at 16 and its time at
// 24; the zstd frame starts at 32.
constexpr std::size_t kHeaderSize = 32;
// Keeps width * height * 4 at 1,073,741,824 bytes or less, and both sides well inside int.
constexpr std::uint32_t kLargestSide = 16384;

// Copies rather than casts, since a char buffer promises no alignment for T. Bytes are taken in
// the machine's own order, and nothing checks `at`: the caller must already hold a full header.
template <class T>
T field(const std::vector<char>& bytes, std::size_t at) {
    T v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

std::filesystem::path packOf(const std::filesystem::path& png) {
    std::filesystem::path file = png;
    file.replace_extension(".stpx");
    return file;
}

// Built by appending: GCC 12 at -O3 warns falsely about a literal put in front of a string.
std::string packMessage(const std::filesystem::path& file, const char* why) {
    std::string message(1, '\'');
    message += file.string();
    message += "' ";
    message += why;
    return message;
}

// The pack's bytes, or as many as `limit`; false when there is none matching the PNG. `why` says
// what is wrong when the file is there but is no pack.
bool readPack(const std::filesystem::path& png, std::vector<char>& bytes, std::size_t limit,
              const char*& why) {
    why = nullptr;
    const std::filesystem::path file = packOf(png);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    auto pngSize = std::filesystem::file_size(png, ec);
    if (ec) return false;
    auto pngTime = std::filesystem::last_write_time(png, ec);
    if (ec) return false;
    // Opened at the end so that tellg gives the file's size; seekg goes back before reading.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::size_t size = in ? static_cast<std::size_t>(in.tellg()) : 0;
    bytes.assign(std::min(size, limit), 0);
    in.seekg(0);
    // The order matters: the size and read tests come first, so a short file stops here before the
    // magic or version is looked up in a buffer too small for them.
    if (!in || size < kHeaderSize || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        std::memcmp(bytes.data(), "STPX", 4) != 0 || field<std::uint32_t>(bytes, 4) != kVersion) {
        why = "is not a picture pack";
        return false;
    }
    // A pack of an older PNG: the content changed since the build.
    if (field<std::uint64_t>(bytes, 16) != pngSize ||
        field<std::int64_t>(bytes, 24) != static_cast<std::int64_t>(pngTime.time_since_epoch().count()))
        return false;
    const std::uint32_t w = field<std::uint32_t>(bytes, 8), h = field<std::uint32_t>(bytes, 12);
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) {
        why = "is damaged";
        return false;
    }
    return true;
}

}  // namespace

bool pixelPackSize(const std::filesystem::path& png, int& width, int& height) {
    std::vector<char> bytes;
    const char* why = nullptr;
    if (!readPack(png, bytes, kHeaderSize, why)) {
        // A null `why` means no pack or a stale one, which is ordinary and stays silent.
        if (why) Log::warning(packMessage(packOf(png), why) + "; reading the PNG");
        return false;
    }
    width = static_cast<int>(field<std::uint32_t>(bytes, 8));
    height = static_cast<int>(field<std::uint32_t>(bytes, 12));
    return true;
}

bool unpackPixelPack(const std::filesystem::path& png, void* into, std::size_t size, std::string& error) {
    std::vector<char> bytes;
    const char* why = nullptr;
    if (!readPack(png, bytes, std::numeric_limits<std::size_t>::max(), why)) {
        error = packMessage(packOf(png), why ? why : "is missing or out of date");
        return false;
    }
    // For 640 x 480 this is 1,228,800 bytes.
    const std::size_t want =
        static_cast<std::size_t>(field<std::uint32_t>(bytes, 8)) * field<std::uint32_t>(bytes, 12) * 4;
    const char* packed = bytes.data() + kHeaderSize;
    const std::size_t packedSize = bytes.size() - kHeaderSize;
    // The header, the caller's buffer and the zstd frame must agree on the size before anything is
    // written. A frame that records no size is refused too, as zstd's special return values match
    // no real size. This also catches a pack replaced by one of another size since the caller
    // measured it.
    if (want != size || ZSTD_getFrameContentSize(packed, packedSize) != size) {
        error = packMessage(packOf(png), "is damaged");
        return false;
    }
    std::size_t got = ZSTD_decompress(into, size, packed, packedSize);
    if (ZSTD_isError(got) || got != size) {
        error = packMessage(packOf(png), "could not be unpacked");
        return false;
    }
    return true;
}

std::shared_ptr<GpuTexture> loadPixelPack(SDL_Renderer* renderer, const std::filesystem::path& png,
                                          const std::shared_ptr<char>& token, bool linear) {
    int width = 0, height = 0;
    if (!pixelPackSize(png, width, height)) return nullptr;
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    const std::size_t size = static_cast<std::size_t>(w) * h * 4;
    // Zeroed so that a failed query leaves no flags set and takes the static texture path.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // The software renderer's streaming textures are plain surfaces: decompress straight into one.
    // Others keep a copy beside a streaming texture, so they get a static one filled once.
    bool inPlace = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       inPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       static_cast<int>(w), static_cast<int>(h));
    if (!t) return nullptr;  // too large for this renderer, say: the PNG path reports it
    bool ok = false;
    std::string error;
    void* pixels = nullptr;
    int pitch = 0;
    // When locking fails neither branch runs: `ok` stays false and `error` empty, hence the
    // general message below.
    if (inPlace && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        // The pack's rows have no padding, so a wider pitch would skew the picture; such a texture
        // is given up for the PNG.
        if (static_cast<std::size_t>(pitch) == static_cast<std::size_t>(w) * 4)
            ok = unpackPixelPack(png, pixels, size, error);
        SDL_UnlockTexture(t);
    } else if (!inPlace) {
        std::vector<unsigned char> buffer(size);
        ok = unpackPixelPack(png, buffer.data(), size, error) &&
             SDL_UpdateTexture(t, nullptr, buffer.data(), static_cast<int>(w) * 4) == 0;
    }
    // Until GpuTexture is made, the texture is a bare pointer that must be destroyed here.
    if (!ok) {
        SDL_DestroyTexture(t);
        Log::warning((error.empty() ? packMessage(packOf(png), "could not be unpacked") : error) +
                     "; reading the PNG");
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return std::make_shared<GpuTexture>(t, static_cast<int>(w), static_cast<int>(h), token);
}

}  // namespace eng
