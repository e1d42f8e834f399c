#include "engine/physics/box_collider2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/units.h"

namespace eng {

void BoxCollider2D::setSize(Vec2 size) {
    size = {std::fabs(size.x), std::fabs(size.y)};
    if (size == size_) return;
    size_ = size;
    shapeChanged();
}

void BoxCollider2D::makeShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
    float hx = toMetres(std::fabs(size_.x * scale.x)) * 0.5f;
    float hy = toMetres(std::fabs(size_.y * scale.y)) * 0.5f;
    if (hx < b2_linearSlop || hy < b2_linearSlop) return;
    // Box2D pads polygons with a skin that rests sunk in by the slop; shrink the core so
    // blocks placed edge to edge already rest like that and a stack keeps its rows.
    constexpr float r = kPolygonInset;
    if (hx > 2 * r && hy > 2 * r) {
        hx -= r;
        hy -= r;
    }
    auto box = std::make_unique<b2PolygonShape>();
    box->SetAsBox(hx, hy, toMetres(Vec2{offset().x * scale.x, offset().y * scale.y}), 0.0f);
    out.push_back(std::move(box));
}

}  // namespace eng
