#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class GpuTexture;

/// Turned copies of pictures for the software renderer, which otherwise turns a picture into a new
/// surface at every copy (most of a frame with tilted blocks). A copy is kept by picture, source
/// rectangle, size, pivot, mirroring and the angle rounded to a step that moves no corner by more
/// than an eighth of a pixel (`roundedAngle`). It is made only when the same key comes back in the
/// next picture (a block that rests tilted), so a tumbling block costs what it did; it is made by
/// SDL's own rotation into a texture of its own, so a cached copy lands on the pixels the direct
/// one would. Bounded by count and bytes; the least recently used go first.
class TurnCache {
public:
    static constexpr std::size_t kMostCopies = 128;
    static constexpr std::size_t kMostBytes = 8u << 20;

    explicit TurnCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TurnCache();
    TurnCache(const TurnCache&) = delete;
    TurnCache& operator=(const TurnCache&) = delete;

    /// `angle` (degrees) rounded so that no corner of a quad whose farthest corner lies `radius`
    /// pixels from its pivot moves by more than an eighth of a pixel.
    static double roundedAngle(double angle, float radius);

    /// A new picture starts: keys not seen in the last one are forgotten.
    void beginPicture();

    /// Draws `texture`'s `src` as SDL_RenderCopyExF would draw it over `dst` turned by `angle`
    /// (already rounded) about `centre`, tinted by the texture's current colour and alpha. False
    /// when the caller is to draw it directly (first sighting, a copy that cannot be made).
    bool draw(const GpuTexture& texture, const int src[4], const float dst[4], double angle,
              const float centre[2], int flip);

    std::size_t copies() const;
    std::size_t bytes() const { return bytes_; }
    /// Copies drawn from the cache so far.
    std::int64_t hits() const { return hits_; }
    /// Drops every copy (the renderer is going).
    void clear();

private:
    using Key =
        std::tuple<std::uint64_t, int, int, int, int, int, int, std::uint32_t, std::uint32_t, int, long>;
    struct Entry {
        SDL_Texture* copy = nullptr;  // null: seen once, no copy yet
        int width = 0, height = 0;
        int offsetX = 0, offsetY = 0;  // where the copy's top left lies from the copy's truncated origin
        std::int64_t lastPicture = 0;
    };
    bool make(Entry& entry, const GpuTexture& texture, const int src[4], const float dst[4], double angle,
              const float centre[2], int flip);
    void evictFor(std::size_t bytes);
    void drop(std::map<Key, Entry>::iterator it);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    std::size_t bytes_ = 0;
    std::size_t made_ = 0;
    std::int64_t picture_ = 0;
    std::int64_t hits_ = 0;
};

}  // namespace eng
