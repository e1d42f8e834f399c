#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset.h"

namespace eng {

class Resources;

/// A standalone PNG picture ("Select/Character_01"). Only its size is read when loaded; the
/// renderer reads the pixels when it first draws it.
class Texture : public Asset {
public:
    static std::shared_ptr<Texture> fromFile(const std::filesystem::path& file, std::string& error);

    const std::filesystem::path& imageFile() const { return image_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// The renderer's texture, made on first draw.
    mutable std::shared_ptr<void> renderData;

private:
    std::filesystem::path image_;
    int width_ = 0, height_ = 0;
};

/// Lets Resources load ".png" files as Texture assets.
void registerTextureLoader(Resources& resources);

}  // namespace eng
