/*
 * Makes a picture asset from a PNG by reading its size and noting its path, and registers this for
 * ".png" files, so a file whose size cannot be read fails at load time.
 */
#include "engine/render/texture.h"

#include "engine/assets/atlas.h"
#include "engine/assets/resources.h"

namespace eng {

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& file, std::string& error) {
    auto t = std::make_shared<Texture>();
    if (!readPngSize(file, t->width_, t->height_)) {
        error = file.string() + ": not a PNG image";
        return nullptr;
    }
    t->image_ = file;
    return t;
}

void registerTextureLoader(Resources& resources) {
    resources.registerLoader<Texture>(
        {".png"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            return Texture::fromFile(file, error);
        });
}

}  // namespace eng
