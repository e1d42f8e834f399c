#pragma once

#include "engine/physics/collider.h"

namespace eng {

/// An axis-aligned box in the object's frame, centred on the offset.
class BoxCollider2D : public Collider {
public:
    static void reflect(FieldBinder<BoxCollider2D>& f) {
        reflectCollider(f);
        f.property<Vec2>("size", &BoxCollider2D::size, &BoxCollider2D::setSize);
    }

    /// Width and height in units.
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

protected:
    void makeShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;

private:
    Vec2 size_{100, 100};
};

}  // namespace eng
