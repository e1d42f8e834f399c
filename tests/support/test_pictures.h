/*
 * Makes small PNG files for tests and reads PNGs back as plain bytes. Both directions go through
 * SDL surfaces in RGBA32, whose bytes lie in memory as R, G, B, A on any platform, so they can be
 * compared with Rgba directly. Failure is reported by returning false.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace eng::test {

using Rgba = std::array<std::uint8_t, 4>;

/// Writes a PNG whose pixel (x, y) (origin top left) is `pixel(x, y)`.
inline bool writePng(const std::filesystem::path& file, int width, int height,
                     const std::function<Rgba(int, int)>& pixel) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            Rgba c = pixel(x, y);
            // The pitch is the row length in bytes and may exceed width * 4, so rows are stepped
            // by pitch / 4 pixels rather than by width.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, c[0], c[1], c[2], c[3]);
        }
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

/// "Atlas/Test" below `dir`: frames "white" (16 x 16), "halves" (32 x 32: red left, green right)
/// and "n", "h", "p" (8 x 8 each, for button states).
inline void writeTestAtlas(const TempDir& dir) {
    // Columns 16 to 31 are red and 32 to 47 green over the full height. What is left is blue, so
    // "n", "h" and "p" look alike and are told apart by their rectangles, not their colour.
    writePng(dir / "Atlas/Test.png", 64, 32, [](int x, int y) -> Rgba {
        if (x < 16 && y < 16) return {255, 255, 255, 255};
        if (x >= 16 && x < 48) return x < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
        return {0, 0, 255, 255};
    });
    dir.write("Atlas/Test.json", R"({"kind": "atlas", "image": "Test.png", "frames": [
        {"name": "white", "rect": [0, 0, 16, 16]},
        {"name": "halves", "rect": [16, 0, 32, 32]},
        {"name": "n", "rect": [48, 0, 8, 8]},
        {"name": "h", "rect": [56, 0, 8, 8]},
        {"name": "p", "rect": [48, 8, 8, 8]}]})");
}

/// A PNG read back as RGBA bytes.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Rows are packed without padding: in a picture 64 wide, (1, 2) starts at byte (2 * 64 + 1) *
    // 4 = 516. The coordinates are not checked and must lie inside the picture.
    Rgba at(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// On failure `out` keeps its former contents, since it is first written after both the load and
// the conversion have succeeded.
inline bool readPng(const std::filesystem::path& file, Picture& out) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
    // Copying row by row drops any padding the surface has at the end of its rows, which `at` does
    // not expect.
    for (int y = 0; y < s->h; y++)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * s->w * 4],
                    static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace eng::test
