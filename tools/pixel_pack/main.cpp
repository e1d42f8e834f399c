// st_pixel_pack <folder>...: writes, next to every PNG in the folders, "<name>.stpx": its pixels as
// ARGB8888 compressed with zstd, which the renderer reads several times faster than the PNG. A
// pack records the PNG's size and time, so one that is out of date is made again here and ignored
// by the renderer.
//
// Layout (little-endian): "STPX", u32 version 1, u32 width, u32 height, u64 PNG size, i64 PNG time
// (file clock ticks), then one zstd frame of width * height ARGB8888 pixels (u32, rows from the top).
#include <SDL.h>
#include <SDL_image.h>
#include <zstd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 32;

struct Stamp {
    std::uint64_t size = 0;
    std::int64_t time = 0;
};

Stamp stampOf(const fs::path& png) {
    return {static_cast<std::uint64_t>(fs::file_size(png)),
            static_cast<std::int64_t>(fs::last_write_time(png).time_since_epoch().count())};
}

bool upToDate(const fs::path& pack, const Stamp& stamp) {
    std::ifstream in(pack, std::ios::binary);
    unsigned char h[kHeaderSize];
    if (!in.read(reinterpret_cast<char*>(h), kHeaderSize)) return false;
    std::uint32_t version;
    Stamp s;
    std::memcpy(&version, h + 4, 4);
    std::memcpy(&s.size, h + 16, 8);
    std::memcpy(&s.time, h + 24, 8);
    return std::memcmp(h, "STPX", 4) == 0 && version == kVersion && s.size == stamp.size &&
           s.time == stamp.time;
}

bool pack(const fs::path& png, const fs::path& out, const Stamp& stamp) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) {
        std::fprintf(stderr, "st_pixel_pack: cannot read %s: %s\n", png.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        std::fprintf(stderr, "st_pixel_pack: cannot convert %s: %s\n", png.c_str(), SDL_GetError());
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(s->w) * 4;
    std::vector<unsigned char> pixels(row * s->h);
    for (int y = 0; y < s->h; y++)
        std::memcpy(&pixels[row * y],
                    static_cast<unsigned char*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch, row);
    std::vector<unsigned char> file(kHeaderSize + ZSTD_compressBound(pixels.size()));
    std::uint32_t w = static_cast<std::uint32_t>(s->w), h = static_cast<std::uint32_t>(s->h);
    SDL_FreeSurface(s);
    std::memcpy(&file[0], "STPX", 4);
    std::memcpy(&file[4], &kVersion, 4);
    std::memcpy(&file[8], &w, 4);
    std::memcpy(&file[12], &h, 4);
    std::memcpy(&file[16], &stamp.size, 8);
    std::memcpy(&file[24], &stamp.time, 8);
    std::size_t packed =
        ZSTD_compress(&file[kHeaderSize], file.size() - kHeaderSize, pixels.data(), pixels.size(), 6);
    if (ZSTD_isError(packed)) {
        std::fprintf(stderr, "st_pixel_pack: cannot compress %s: %s\n", png.c_str(),
                     ZSTD_getErrorName(packed));
        return false;
    }
    // Written aside and moved into place, so a reader never sees half a pack.
    fs::path tmp = out;
    tmp += ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(file.data()),
                static_cast<std::streamsize>(kHeaderSize + packed));
        if (!o.flush()) {
            std::fprintf(stderr, "st_pixel_pack: cannot write %s\n", tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "st_pixel_pack: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: st_pixel_pack <folder>...\n");
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; i++) {
        std::error_code ec;
        if (!fs::is_directory(argv[i], ec)) continue;  // nothing baked there (yet)
        for (const auto& entry : fs::directory_iterator(argv[i])) {
            if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
            fs::path out = entry.path();
            out.replace_extension(".stpx");
            Stamp stamp = stampOf(entry.path());
            if (upToDate(out, stamp)) continue;
            if (!pack(entry.path(), out, stamp)) failures++;
        }
    }
    return failures ? 1 : 0;
}
