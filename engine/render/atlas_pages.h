#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;

namespace eng {

class Atlas;
class Engine;
class GpuTexture;

/// Which pages of the atlases a renderer holds. The pages the scenes on screen show (by the
/// scenes each page lists, and by the pictures their drawables hold now) are read together, the
/// decoding spread over worker threads where the platform has them; pages no scene on screen uses
/// are let go after a scene switch. A frame drawn from a page not read yet is a miss: the page is
/// read on the spot, counted, and logged once at debug level.
class AtlasPages {
public:
    /// Reads the pages the scenes on screen show that are not held yet, by the scenes each page
    /// lists and, with `drawables`, the pictures every drawable of those scenes holds now (inactive
    /// ones too: a window reads them all as a scene loads); with `release`, lets go of the atlas
    /// pages none of those uses.
    void prepare(Engine& engine, SDL_Renderer* renderer, const std::shared_ptr<char>& token, bool drawables,
                 bool release);
    /// Whether the scenes on screen, the assets loaded or the renderer changed since the last prepare;
    /// `switched` says whether the scenes did.
    bool stale(Engine& engine, const std::shared_ptr<char>& token, bool& switched) const;

    /// The texture of one page, read on the spot when it is not held: a miss when the atlas has a
    /// page map (several pages, or scenes listed), since the scene's load should have read it. A
    /// single page that lists no scene is read when first drawn, as any picture is.
    std::shared_ptr<GpuTexture> texture(const Atlas& atlas, int page, SDL_Renderer* renderer,
                                        const std::shared_ptr<char>& token);

    /// Frames drawn from a page that was not read yet, since the renderer was made.
    long misses() const { return misses_; }
    /// Bytes of the atlas pages held now (four a pixel), over every cached atlas.
    static std::int64_t residentBytes(Engine& engine);

private:
    std::vector<std::string> scenes_;
    std::uint64_t loads_ = 0;
    std::weak_ptr<char> token_;
    long misses_ = 0;
    std::set<std::pair<std::string, int>> reported_;
};

/// Runs the jobs, on worker threads where the platform has them (atlas_pages_desktop.cpp), else
/// one after another (atlas_pages_web.cpp). Returns when all are done.
void runJobs(std::vector<std::function<void()>>& jobs);

}  // namespace eng
