/*
 * Reads atlas pages and other pictures into textures ahead of drawing, and serves the pages while
 * drawing. prepare gathers the slots the scenes need, makes textures on the calling thread, has
 * jobs decode the pixels, then finishes the textures back on the calling thread. It also records
 * the scenes, load count and renderer token, which stale compares to tell when prepare is due
 * again. Finished textures live in the slots of pages and drawables, not in this class, and the
 * token tells which renderer made them.
 */
#include "engine/render/atlas_pages.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "engine/assets/atlas.h"
#include "engine/assets/resources.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/drawable.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/pixel_pack.h"

namespace eng {
namespace {

// Order matters: stale compares whole lists, so the same scenes loaded in another order count as a
// switch.
std::vector<std::string> scenesOnScreen(Engine& engine) {
    std::vector<std::string> names;
    for (const Scene* s : engine.loadedScenes()) names.push_back(s->name());
    return names;
}

// Walks the object tree depth first without asking whether an object is active, and appends to
// `out`, so several scenes can share one list.
void picturesOf(const Scene& scene, std::vector<PictureSource>& out) {
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
        for (const auto& c : o.components())
            if (auto* d = dynamic_cast<const Drawable*>(c.get())) d->pictures(out);
        for (std::size_t i = 0; i < o.childCount(); i++) visit(*o.child(i));
    };
    for (std::size_t i = 0; i < scene.rootCount(); i++) visit(*scene.root(i));
}

// One page being read: its size and pixels come from the pack when there is one, else from the PNG.
struct PageRead {
    // `file` and `slot` point into the atlas page or drawable that owns them, which must outlive
    // the read.
    const std::filesystem::path* file = nullptr;
    std::shared_ptr<void>* slot = nullptr;
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;  // made on the main thread before decoding
    void* into = nullptr;            // the software renderer's own memory, locked
    std::vector<unsigned char> buffer;
    SDL_Surface* surface = nullptr;  // from the PNG
    std::string error;
    // `packed` means the pack gave the size and a texture is ready for its pixels; `ok` means
    // those pixels arrived. A picture read from the PNG leaves `ok` false and sets `surface`.
    bool packed = false, ok = false;
};

}  // namespace

bool AtlasPages::stale(Engine& engine, const std::shared_ptr<char>& token, bool& switched) const {
    switched = scenesOnScreen(engine) != scenes_;
    // The token is held weakly, so once its renderer is gone it locks to null and differs from any
    // live token.
    return switched || Resources::of(engine).loadsSoFar() != loads_ || token_.lock() != token;
}

void AtlasPages::prepare(Engine& engine, SDL_Renderer* renderer, const std::shared_ptr<char>& token,
                         bool drawables, bool release) {
    const auto began = std::chrono::steady_clock::now();
    // Recorded before the early return below, so stale settles even when there is nothing to read.
    scenes_ = scenesOnScreen(engine);
    loads_ = Resources::of(engine).loadsSoFar();
    token_ = token;
    // Pages the build says the scenes show, and those their drawables hold now (inactive ones too).
    std::vector<PictureSource> wanted, held;
    auto atlases = Resources::of(engine).cached<Atlas>();
    for (const auto& atlas : atlases)
        for (const AtlasPage& page : atlas->pages())
            if (std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return page.shownIn(s); }))
                wanted.push_back({&page.renderData, &page.image});
    // A release needs the drawables' pictures even when they are not to be read, or it would let
    // go of pages still in use.
    if (drawables || release) {
        for (const Scene* s : engine.loadedScenes()) picturesOf(*s, held);
        picturesOf(engine.persistentScene(), held);
    }
    // Pages are matched by the address of their slot. The reset drops only the atlas's own
    // reference; a texture someone else still shares lives on.
    if (release) {
        std::set<const std::shared_ptr<void>*> keep;
        for (const auto& p : wanted) keep.insert(p.slot);
        for (const auto& p : held) keep.insert(p.slot);
        for (const auto& atlas : atlases)
            for (const AtlasPage& page : atlas->pages())
                if (page.renderData && !keep.count(&page.renderData)) page.renderData.reset();
    }
    // Headless, what the drawables hold is read when drawn (a picture off screen never is).
    if (drawables) wanted.insert(wanted.end(), held.begin(), held.end());

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    std::vector<PageRead> reads;
    std::set<const std::shared_ptr<void>*> seen;
    for (const auto& p : wanted) {
        auto held = std::static_pointer_cast<GpuTexture>(*p.slot);
        // A slot filled by another renderer is read again, and one shared by several drawables is
        // read once. A failed read leaves an empty texture with this token, so it counts as held
        // and is not retried.
        if ((held && held->madeBy(token)) || !seen.insert(p.slot).second) continue;
        PageRead r;
        r.file = p.file;
        r.slot = p.slot;
        r.packed = pixelPackSize(*p.file, r.width, r.height);
        reads.push_back(std::move(r));
    }
    if (reads.empty()) return;
    // Textures are made and locked here: a renderer is used from its own thread only.
    for (PageRead& r : reads) {
        if (!r.packed) continue;
        // The software renderer gets a streaming texture, which can be locked so that a job
        // unpacks straight into its memory. Others get a static one, filled from a buffer after
        // the jobs.
        r.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                      software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                      r.width, r.height);
        int pitch = 0;
        // The unpacker writes one unbroken run of pixels, so rows must have no padding: a width of
        // 100 needs a pitch of exactly 400.
        if (r.texture && software &&
            (SDL_LockTexture(r.texture, nullptr, &r.into, &pitch) != 0 || pitch != r.width * 4)) {
            if (r.into) SDL_UnlockTexture(r.texture);
            r.into = nullptr;
        }
        // Clearing `packed` sends this picture to the PNG instead, where its job would otherwise
        // unpack for a texture that does not exist.
        if (!r.texture || (software && !r.into)) {
            if (r.texture) SDL_DestroyTexture(r.texture);
            r.texture = nullptr;
            r.packed = false;
        }
    }
    std::vector<std::function<void()>> jobs;
    // Each job changes only its own element and holds a reference to it, so `reads` must not grow
    // or shrink until runJobs returns.
    for (PageRead& r : reads)
        jobs.push_back([&r] {
            const std::size_t size = static_cast<std::size_t>(r.width) * r.height * 4;
            if (r.packed) {
                if (!r.into) r.buffer.resize(size);
                r.ok = unpackPixelPack(*r.file, r.into ? r.into : r.buffer.data(), size, r.error);
            }
            // Covers both a picture without a pack and a pack that failed. In the second case the
            // pack's error is kept for the warning below, unless the PNG fails too and replaces
            // it.
            if (!r.ok) {
                r.surface = IMG_Load(r.file->string().c_str());
                // SDL keeps its error text per thread, so it has to be fetched in the job that
                // failed.
                if (!r.surface)
                    r.error = "cannot read the image '" + r.file->string() + "': " + IMG_GetError();
            }
        });
    runJobs(jobs);
    for (PageRead& r : reads) {
        // A browser fetches a scene's files by what the game read (its first download).
        noteContentRead(*r.file);
        std::shared_ptr<GpuTexture> made;
        if (r.texture) {
            // Unlocking hands the unpacked pixels to the texture, and comes before it is used or
            // destroyed.
            if (r.into) SDL_UnlockTexture(r.texture);
            if (r.ok && !r.into)
                r.ok = SDL_UpdateTexture(r.texture, nullptr, r.buffer.data(), r.width * 4) == 0;
            if (r.ok) {
                SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
                made = std::make_shared<GpuTexture>(r.texture, r.width, r.height, token);
            } else {
                SDL_DestroyTexture(r.texture);
            }
        }
        if (!made && r.surface) made = GpuTexture::fromSurface(renderer, r.surface, token, true);
        if (r.surface) SDL_FreeSurface(r.surface);
        if (!made) {
            Log::error(r.error.empty() ? "cannot read the image '" + r.file->string() + "'" : r.error);
            made = std::make_shared<GpuTexture>(nullptr, 0, 0, token);  // remembered, so reported once
        } else if (r.packed && !r.ok) {
            Log::warning(r.error + "; reading the PNG");
        }
        *r.slot = made;
    }
    GpuTexture::countReads(static_cast<long>(reads.size()));
    if (Log::timingWanted())
        Log::timing(
            std::to_string(reads.size()) + " pictures read together in " +
            std::to_string(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count()) +
            " ms");
}

// Returns null for a page whose read already failed under this token, without trying the file
// again.
std::shared_ptr<GpuTexture> AtlasPages::texture(const Atlas& atlas, int page, SDL_Renderer* renderer,
                                                const std::shared_ptr<char>& token) {
    const AtlasPage& p = atlas.page(page);
    auto held = std::static_pointer_cast<GpuTexture>(p.renderData);
    if (held && held->madeBy(token)) return held->get() ? held : nullptr;
    if (atlas.pages().size() == 1 && p.scenes.empty())
        return GpuTexture::read(renderer, token, p.renderData, p.image);
    misses_++;
    // The count rises at each miss but the line is logged once: a page missed, released and missed
    // again adds two to misses_.
    if (reported_.insert({atlas.path(), page}).second)
        Log::debug("page " + std::to_string(page) + " of '" + atlas.path() + "' (" +
                   p.image.filename().string() + ") was not read before it was drawn");
    return GpuTexture::read(renderer, token, p.renderData, p.image);
}

// Failed reads hold no texture and add nothing. The cast comes first so the product is 64-bit; a
// 1024 by 1024 page adds 4194304.
std::int64_t AtlasPages::residentBytes(Engine& engine) {
    std::int64_t bytes = 0;
    for (const auto& atlas : Resources::of(engine).cached<Atlas>())
        for (const AtlasPage& page : atlas->pages())
            if (auto held = std::static_pointer_cast<GpuTexture>(page.renderData); held && held->get())
                bytes += static_cast<std::int64_t>(held->width()) * held->height() * 4;
    return bytes;
}

}  // namespace eng
