#pragma once

#include <box2d/b2_common.h>
#include <box2d/b2_math.h>

#include "engine/core/math.h"

namespace eng {

/// The one place scene units meet Box2D's metres: 100 units (100 reference pixels) are 1 m, which
/// keeps a 70-unit block well inside the sizes Box2D is tuned for. Velocities given to game code
/// are in metres per second, angular velocities in degrees per second.
inline constexpr float kUnitsPerMetre = 100.0f;

constexpr float toMetres(float units) { return units / kUnitsPerMetre; }
constexpr float toUnits(float metres) { return metres * kUnitsPerMetre; }
inline b2Vec2 toMetres(Vec2 units) { return {units.x / kUnitsPerMetre, units.y / kUnitsPerMetre}; }
inline Vec2 toUnits(b2Vec2 metres) { return {metres.x * kUnitsPerMetre, metres.y * kUnitsPerMetre}; }
/// How far polygon cores are drawn in from the authored outline (metres). Box2D pads polygons with
/// a skin and lets touching skins sink into each other by the slop; with this inset two outlines
/// placed edge to edge touch exactly as Box2D settles them.
inline constexpr float kPolygonInset = b2_polygonRadius - 0.5f * b2_linearSlop;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace eng
