#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/math.h"

namespace eng {

/// A rectangle inside a frame (pixels from the frame's top left).
struct AtlasPart {
    int x = 0, y = 0, width = 0, height = 0;
};

/// One picture of an atlas: the page it is on, its rectangle in that page's image (pixels, origin
/// top left), its pivot (0..1 of its size, origin bottom left) and its native size in scene units.
/// A large picture that is mostly empty lists the parts that are not: only those are drawn (none
/// listed: all of it).
struct AtlasFrame {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size;
    std::vector<AtlasPart> parts;
};

/// One image of an atlas, and the scenes that show pictures of it (read as those scenes load;
/// none listed: read when first drawn).
struct AtlasPage {
    std::filesystem::path image;
    int width = 0, height = 0;
    std::vector<std::string> scenes;
    /// The renderer's texture for this page, made when a scene that shows it loads or on first
    /// draw, and let go when no scene on screen uses it.
    mutable std::shared_ptr<void> renderData;

    bool shownIn(const std::string& scene) const;
};

/// Pages (PNGs) with a frame table:
///   {"kind": "atlas", "image": "Atlas_001.png",
///    "frames": [{"name": "main_block_1_1_1", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "size": [w, h]}]}
/// or, with several pages, "pages": [{"image": "Atlas_005.title.png", "scenes": ["Title"]}, ...] in
/// place of "image" and a "page" (its index, default 0) per frame. Image paths are relative to the
/// table. "pivot" defaults to the centre and "size" to the rectangle's size. A frame may list
/// "parts": [[x, y, w, h], ...], rectangles inside its own (from its top left) outside which it is
/// transparent. The pixels are read by the renderer, page by page.
class Atlas : public Asset {
public:
    static std::shared_ptr<Atlas> fromJson(const nlohmann::json& doc, const std::filesystem::path& file,
                                           const std::string& name, std::string& error);

    const AtlasFrame* frame(const std::string& name) const;
    bool keptOnceRead() const override { return true; }
    bool has(const std::string& name) const { return frame(name) != nullptr; }
    std::vector<std::string> frameNames() const;
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const AtlasPage& page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
    /// The first page's image and size (the whole atlas when it has one page).
    const std::filesystem::path& imageFile() const { return pages_.front().image; }
    int imageWidth() const { return pages_.front().width; }
    int imageHeight() const { return pages_.front().height; }

private:
    std::vector<AtlasPage> pages_;
    std::map<std::string, AtlasFrame> frames_;
};

/// Width and height from a PNG file's header; false if it is not a PNG.
bool readPngSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace eng
