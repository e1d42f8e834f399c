/*
 * Loads a picture from a compressed file beside its PNG, or returns null so that the caller
 * decodes the PNG. The checks come before the costly work: header, match with the PNG, then
 * dimensions against the zstd frame, and only after that is a texture made and filled. A missing
 * or outdated pack is passed over silently, while a malformed one is logged through fallBack.
 */
#include "engine/render/pixel_pack.h"

#include <SDL.h>
#include <zstd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gpu_texture.h"

namespace eng {
namespace {

constexpr std::uint32_t kVersion = 1;
// Magic at byte 0, version at 4, width at 8, height at 12, PNG size at 16, PNG time at 24; the
// zstd frame follows at 32.
constexpr std::size_t kHeaderSize = 32;
// Caps the unpacked size at 16384 x 16384 x 4 bytes, which is 1 GiB.
constexpr std::uint32_t kLargestSide = 16384;

template <class T>
T field(const std::vector<char>& bytes, std::size_t at) {
    T v;
    // Copied rather than cast, since the bytes need not be aligned for T. The caller makes sure
    // that the whole value lies inside the buffer.
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

}  // namespace

std::shared_ptr<GpuTexture> loadPixelPack(SDL_Renderer* renderer, const std::filesystem::path& png,
                                          const std::shared_ptr<char>& token, bool linear) {
    std::filesystem::path file = png;
    file.replace_extension(".stpx");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto pngSize = std::filesystem::file_size(png, ec);
    if (ec) return nullptr;
    // Compared below as raw clock ticks, so a pack matches only if its writer used the same clock
    // and unit.
    auto pngTime = std::filesystem::last_write_time(png, ec);
    if (ec) return nullptr;

    // Built by appending: GCC 12 at -O3 warns falsely about a literal put in front of a string.
    auto fallBack = [&file](const char* why) {
        std::string message(1, '\'');
        message += file.string();
        message += "' ";
        message += why;
        message += "; reading the PNG";
        Log::warning(message);
    };
    // Opened at the end so that tellg gives the file's size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    // The order matters: the size test and the read come before anything looks at the header.
    if (!in || bytes.size() < kHeaderSize ||
        !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        std::memcmp(bytes.data(), "STPX", 4) != 0 || field<std::uint32_t>(bytes, 4) != kVersion) {
        fallBack("is not a picture pack");
        return nullptr;
    }
    // A pack of an older PNG: the content changed since the build.
    if (field<std::uint64_t>(bytes, 16) != pngSize ||
        field<std::int64_t>(bytes, 24) != static_cast<std::int64_t>(pngTime.time_since_epoch().count()))
        return nullptr;
    const std::uint32_t w = field<std::uint32_t>(bytes, 8), h = field<std::uint32_t>(bytes, 12);
    const std::size_t size = static_cast<std::size_t>(w) * h * 4;
    const char* packed = bytes.data() + kHeaderSize;
    const std::size_t packedSize = bytes.size() - kHeaderSize;
    // The side limits are tested before size is used. zstd's error and unknown-size results are
    // huge values that cannot equal it, so a match also proves that the output fits the buffer.
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide ||
        ZSTD_getFrameContentSize(packed, packedSize) != size) {
        fallBack("is damaged");
        return nullptr;
    }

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
    void* pixels = nullptr;
    int pitch = 0;
    if (inPlace && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        // The frame unpacks as one unbroken run, so rows must have no padding: a width of 100
        // needs a pitch of 400. Otherwise ok stays false and the PNG is read.
        if (static_cast<std::size_t>(pitch) == static_cast<std::size_t>(w) * 4) {
            std::size_t got = ZSTD_decompress(pixels, size, packed, packedSize);
            ok = !ZSTD_isError(got) && got == size;
        }
        SDL_UnlockTexture(t);
    } else if (!inPlace) {
        std::vector<unsigned char> buffer(size);
        std::size_t got = ZSTD_decompress(buffer.data(), size, packed, packedSize);
        ok = !ZSTD_isError(got) && got == size &&
             SDL_UpdateTexture(t, nullptr, buffer.data(), static_cast<int>(w) * 4) == 0;
    }
    if (!ok) {
        // No GpuTexture owns the texture yet, so it has to be destroyed here.
        SDL_DestroyTexture(t);
        fallBack("could not be unpacked");
        return nullptr;
    }
    // The same settings as in GpuTexture::fromSurface, so a picture draws alike from either
    // source.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return std::make_shared<GpuTexture>(t, static_cast<int>(w), static_cast<int>(h), token);
}

}  // namespace eng
