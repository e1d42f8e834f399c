#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

/// A texture of one renderer. A renderer frees its textures when it goes, so this frees its own
/// only while the renderer that made it still lives (`owner` is that renderer's token).
class GpuTexture {
public:
    GpuTexture(SDL_Texture* texture, int width, int height, std::weak_ptr<char> owner)
        : texture_(texture), width_(width), height_(height), owner_(std::move(owner)), id_(++made_) {}
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    /// Null for a picture that failed to load (kept so the failure is reported once).
    SDL_Texture* get() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Unique in the process, so a cache keyed by it never mistakes a new texture for a freed one.
    std::uint64_t id() const { return id_; }
    bool madeBy(const std::shared_ptr<char>& token) const {
        return !owner_.expired() && owner_.lock() == token;
    }

    /// A texture of the surface's pixels; linear filtering when it will be scaled.
    static std::shared_ptr<GpuTexture> fromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                                   const std::shared_ptr<char>& token, bool linear);

    /// The texture of a picture file for `renderer`, kept in `slot` (an asset's renderData): read
    /// once per renderer, from the build's pack beside the PNG when one matches it, else from the
    /// PNG. Null, the failure logged once, when it cannot be read.
    static std::shared_ptr<GpuTexture> read(SDL_Renderer* renderer, const std::shared_ptr<char>& token,
                                            std::shared_ptr<void>& slot, const std::filesystem::path& file);
    /// Pictures read from their files so far, in the whole process.
    static long readCount() { return readCount_; }
    /// Adds pictures read elsewhere (pages read together) to readCount.
    static void countReads(long n) { readCount_ += n; }

private:
    SDL_Texture* texture_;
    int width_, height_;
    std::weak_ptr<char> owner_;
    std::uint64_t id_;
    static inline long readCount_ = 0;
    static inline std::uint64_t made_ = 0;
};

}  // namespace eng
