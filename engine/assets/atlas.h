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

/// One picture of an atlas: its rectangle in the image (pixels, origin top left), its pivot
/// (0..1 of its size, origin bottom left) and its native size in scene units. A large picture that
/// is mostly empty lists the parts that are not: only those are drawn (none listed: all of it).
struct AtlasFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size;
    std::vector<AtlasPart> parts;
};

/// A PNG with a frame table:
///   {"kind": "atlas", "image": "Atlas_001.png",
///    "frames": [{"name": "main_block_1_1_1", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "size": [w, h]}]}
/// The image path is relative to the table. "pivot" defaults to the centre and "size" to the
/// rectangle's size. A frame may list "parts": [[x, y, w, h], ...], rectangles inside its own
/// (from its top left) outside which it is transparent. The pixels are read by the renderer when first drawn.
class Atlas : public Asset {
public:
    static std::shared_ptr<Atlas> fromJson(const nlohmann::json& doc, const std::filesystem::path& file,
                                           const std::string& name, std::string& error);

    const AtlasFrame* frame(const std::string& name) const;
    bool keptOnceRead() const override { return true; }
    bool has(const std::string& name) const { return frame(name) != nullptr; }
    std::vector<std::string> frameNames() const;
    const std::filesystem::path& imageFile() const { return image_; }
    int imageWidth() const { return imageWidth_; }
    int imageHeight() const { return imageHeight_; }

    /// The renderer's texture for this atlas, made on first draw.
    mutable std::shared_ptr<void> renderData;

private:
    std::filesystem::path image_;
    int imageWidth_ = 0, imageHeight_ = 0;
    std::map<std::string, AtlasFrame> frames_;
};

/// Width and height from a PNG file's header; false if it is not a PNG.
bool readPngSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace eng
