#pragma once

#include <memory>
#include <string>

#include "engine/assets/atlas.h"
#include "engine/ui/graphic.h"

namespace eng {

/// A picture of an atlas, in the world (blocks under the tower camera) or in the interface.
class Sprite : public Graphic {
public:
    std::shared_ptr<Atlas> atlas;
    std::string spriteName;
    /// Place the picture by the pivot its atlas gives it rather than by `pivot`.
    bool usePicturePivot = true;

    static void reflect(FieldBinder<Sprite>& f) {
        reflectGraphic(f);
        f.field("atlas", &Sprite::atlas)
            .field("spriteName", &Sprite::spriteName)
            .field("usePicturePivot", &Sprite::usePicturePivot);
    }

    const AtlasFrame* frame() const { return atlas ? atlas->frame(spriteName) : nullptr; }
    /// Sets the size to its picture's own size.
    void makePixelPerfect();

    Vec2 nativeSize() const override;
    Vec2 drawPivot() const override;
    void draw(DrawContext& ctx) override;
    void pictures(std::vector<PictureSource>& out) const override;
    void describe(nlohmann::json& out) const override;

private:
    std::string reportedMissing_;
};

}  // namespace eng
