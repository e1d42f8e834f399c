/*
 * Turns a radius and offset into one Box2D circle in metres, and asks for a rebuild when the
 * radius really changes.
 */
#include "engine/physics/circle_collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/units.h"

namespace eng {

void CircleCollider2D::setRadius(float radius) {
    radius = std::fabs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CircleCollider2D::makeShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
    // A scale of (2, -3) turns radius 50 into 150 units before the conversion.
    float r = toMetres(radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    if (r < b2_linearSlop) return;
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_radius = r;
    circle->m_p = toMetres(Vec2{offset().x * scale.x, offset().y * scale.y});
    out.push_back(std::move(circle));
}

}  // namespace eng
