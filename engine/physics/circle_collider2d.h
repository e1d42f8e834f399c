#pragma once

#include "engine/physics/collider.h"

namespace eng {

/// A circle centred on the offset; a non-uniform scale uses the larger axis.
class CircleCollider2D : public Collider {
public:
    static void reflect(FieldBinder<CircleCollider2D>& f) {
        reflectCollider(f);
        f.property<float>("radius", &CircleCollider2D::radius, &CircleCollider2D::setRadius);
    }

    /// Radius in units.
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    void makeShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;

private:
    float radius_ = 50;
};

}  // namespace eng
