#include "engine/render/turn_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/math.h"
#include "engine/render/gpu_texture.h"

namespace eng {

namespace {

// The float's bits as a key part (the browser's older library has no std::bit_cast).
std::uint32_t floatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

TurnCache::~TurnCache() { clear(); }

double TurnCache::roundedAngle(double angle, float radius) {
    // An eighth of a pixel at the farthest corner: half of the quarter pixel below which a turn is
    // not drawn at all.
    const double step = 0.25 / std::max(1.0f, radius) / kDegToRad;
    return std::round(angle / step) * step;
}

void TurnCache::beginPicture() {
    picture_++;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (!it->second.copy && it->second.lastPicture < picture_ - 1) entries_.erase(it);
        it = next;
    }
}

std::size_t TurnCache::copies() const { return made_; }

void TurnCache::drop(std::map<Key, Entry>::iterator it) {
    if (it->second.copy) {
        SDL_DestroyTexture(it->second.copy);
        bytes_ -= static_cast<std::size_t>(it->second.width) * it->second.height * 4;
        made_--;
    }
    entries_.erase(it);
}

void TurnCache::clear() {
    while (!entries_.empty()) drop(entries_.begin());
}

void TurnCache::evictFor(std::size_t bytes) {
    while (!entries_.empty() && (made_ + 1 > kMostCopies || bytes_ + bytes > kMostBytes)) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.copy &&
                (oldest == entries_.end() || it->second.lastPicture < oldest->second.lastPicture))
                oldest = it;
        if (oldest == entries_.end()) return;
        drop(oldest);
    }
}

bool TurnCache::make(Entry& entry, const GpuTexture& texture, const int src[4], const float dst[4],
                     double angle, const float centre[2], int flip) {
    // The box of the quad turned about the pivot (either way round, so that it holds whichever way
    // SDL turns), with room for the smoothed edge: every pixel of the copy is blended each time it
    // is drawn.
    const float w = static_cast<float>(static_cast<int>(dst[2])),
                h = static_cast<float>(static_cast<int>(dst[3]));
    const double rad = angle * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (double turn : {sn, -sn})
        for (float x : {0.0f, w})
            for (float y : {0.0f, h}) {
                const double dx = x - centre[0], dy = y - centre[1];
                const double rx = dx * cs - dy * turn, ry = dx * turn + dy * cs;
                minX = std::min(minX, rx), maxX = std::max(maxX, rx);
                minY = std::min(minY, ry), maxY = std::max(maxY, ry);
            }
    constexpr int kMargin = 3;
    const int width = static_cast<int>(std::ceil(maxX - minX)) + 2 * kMargin + 1;
    const int height = static_cast<int>(std::ceil(maxY - minY)) + 2 * kMargin + 1;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    if (bytes > kMostBytes / 4) return false;
    evictFor(bytes);
    // Where the quad's own rectangle starts in the copy, in whole pixels so that the copy is the
    // direct one moved by whole pixels.
    const int px = static_cast<int>(std::ceil(kMargin - minX - centre[0]));
    const int py = static_cast<int>(std::ceil(kMargin - minY - centre[1]));
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy) return false;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    Uint8 r, g, b, a, dr, dg, db, da;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND, drawMode = SDL_BLENDMODE_NONE;
    SDL_GetTextureColorMod(texture.get(), &r, &g, &b);
    SDL_GetTextureAlphaMod(texture.get(), &a);
    SDL_GetTextureBlendMode(texture.get(), &mode);
    SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
    SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
    bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer_);
        // Copied as it is (no tint, no blending): the tint and the blend come when the copy is drawn,
        // as SDL applies them to its own turned surface.
        SDL_SetTextureColorMod(texture.get(), 255, 255, 255);
        SDL_SetTextureAlphaMod(texture.get(), 255);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
        SDL_Rect from{src[0], src[1], src[2], src[3]};
        SDL_FRect to{static_cast<float>(px), static_cast<float>(py), dst[2], dst[3]};
        SDL_FPoint pivot{centre[0], centre[1]};
        ok = SDL_RenderCopyExF(renderer_, texture.get(), &from, &to, angle, &pivot,
                               static_cast<SDL_RendererFlip>(flip)) == 0;
        SDL_RenderFlush(renderer_);
        SDL_SetTextureBlendMode(texture.get(), mode);
        SDL_SetTextureColorMod(texture.get(), r, g, b);
        SDL_SetTextureAlphaMod(texture.get(), a);
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    SDL_SetRenderDrawBlendMode(renderer_, drawMode);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return false;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    entry.copy = copy;
    entry.width = width;
    entry.height = height;
    entry.offsetX = -px;
    entry.offsetY = -py;
    bytes_ += bytes;
    made_++;
    return true;
}

bool TurnCache::draw(const GpuTexture& texture, const int src[4], const float dst[4], double angle,
                     const float centre[2], int flip) {
    // SDL places a copy by its rectangle's truncated corner; the copy is that placement moved by
    // whole pixels only while the pivot lies right of and below the target's origin.
    const int fx = static_cast<int>(dst[0]), fy = static_cast<int>(dst[1]);
    if (fx + static_cast<int>(centre[0]) < 0 || fy + static_cast<int>(centre[1]) < 0) return false;
    const long step = std::lround(angle * 1e6);
    Key key{texture.id(),
            src[0],
            src[1],
            src[2],
            src[3],
            static_cast<int>(dst[2]),
            static_cast<int>(dst[3]),
            floatBits(centre[0]),
            floatBits(centre[1]),
            flip,
            step};
    auto [it, fresh] = entries_.try_emplace(key);
    Entry& entry = it->second;
    const bool seenJustBefore = !fresh && entry.lastPicture >= picture_ - 1;
    entry.lastPicture = picture_;
    if (!entry.copy) {
        if (!seenJustBefore) return false;
        if (!make(entry, texture, src, dst, angle, centre, flip)) {
            entries_.erase(it);
            return false;
        }
    }
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(texture.get(), &r, &g, &b);
    SDL_GetTextureAlphaMod(texture.get(), &a);
    SDL_SetTextureColorMod(entry.copy, r, g, b);
    SDL_SetTextureAlphaMod(entry.copy, a);
    SDL_Rect to{fx + entry.offsetX, fy + entry.offsetY, entry.width, entry.height};
    SDL_RenderCopy(renderer_, entry.copy, nullptr, &to);
    hits_++;
    return true;
}

}  // namespace eng
