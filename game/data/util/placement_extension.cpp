/*
 * Reads an object's position, scale or angles as a whole vector, alters some components and writes
 * the vector back through the object's setter. Single-axis calls go through a small file-local
 * wrapper, which picks the getter and setter pair, into the shared change helper; three-axis calls
 * use the object directly. The 2D aiming functions build on this: they turn a direction into a z
 * angle with atan2 and set it as a world angle. No state is kept between calls, so each addition
 * starts from the object's current values.
 */
#include "game/data/util/placement_extension.h"

#include <cmath>

namespace st {

using eng::SceneObject;
using eng::Vec3;

namespace {

// Get and Set are pointers to member functions, so one body serves position, scale and angles
// alike. Axis 0 is x, 1 is y and any other value means z. At position (1, 2, 3), axis 1 with value
// 5 writes back (1, 7, 3) when adding and (1, 5, 3) when replacing.
template <class Get, class Set>
void change(SceneObject& t, Get get, Set set, int axis, float value, bool add) {
    // This is a copy, so editing a component has no effect on the object until the setter below
    // receives the whole vector.
    Vec3 v = (t.*get)();
    float& c = axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    c = add ? c + value : value;
    (t.*set)(v);
}

void position(SceneObject& t, int axis, float v, bool add) {
    change(t, &SceneObject::position, &SceneObject::setPosition, axis, v, add);
}
void localPosition(SceneObject& t, int axis, float v, bool add) {
    change(t, &SceneObject::localPosition, &SceneObject::setLocalPosition, axis, v, add);
}
void localScale(SceneObject& t, int axis, float v, bool add) {
    change(t, &SceneObject::localScale, &SceneObject::setLocalScale, axis, v, add);
}
// The two angles not named are written back just as the getter reported them.
void euler(SceneObject& t, int axis, float v, bool add) {
    change(t, &SceneObject::eulerAngles, &SceneObject::setEulerAngles, axis, v, add);
}
void localEuler(SceneObject& t, int axis, float v, bool add) {
    change(t, &SceneObject::localEulerAngles, &SceneObject::setLocalEulerAngles, axis, v, add);
}

}  // namespace

void PlacementExtension::SetPosition(SceneObject& t, float x, float y, float z) { t.setPosition({x, y, z}); }
void PlacementExtension::SetPositionX(SceneObject& t, float x) { position(t, 0, x, false); }
void PlacementExtension::SetPositionY(SceneObject& t, float y) { position(t, 1, y, false); }
void PlacementExtension::SetPositionZ(SceneObject& t, float z) { position(t, 2, z, false); }
void PlacementExtension::AddPosition(SceneObject& t, float x, float y, float z) {
    t.setPosition(t.position() + Vec3{x, y, z});
}
void PlacementExtension::AddPositionX(SceneObject& t, float x) { position(t, 0, x, true); }
void PlacementExtension::AddPositionY(SceneObject& t, float y) { position(t, 1, y, true); }
void PlacementExtension::AddPositionZ(SceneObject& t, float z) { position(t, 2, z, true); }

void PlacementExtension::SetLocalPosition(SceneObject& t, float x, float y, float z) {
    t.setLocalPosition({x, y, z});
}
void PlacementExtension::SetLocalPositionX(SceneObject& t, float x) { localPosition(t, 0, x, false); }
void PlacementExtension::SetLocalPositionY(SceneObject& t, float y) { localPosition(t, 1, y, false); }
void PlacementExtension::SetLocalPositionZ(SceneObject& t, float z) { localPosition(t, 2, z, false); }
void PlacementExtension::AddLoacalPosition(SceneObject& t, float x, float y, float z) {
    t.setLocalPosition(t.localPosition() + Vec3{x, y, z});
}
void PlacementExtension::AddLoacalPositionX(SceneObject& t, float x) { localPosition(t, 0, x, true); }
void PlacementExtension::AddLoacalPositionY(SceneObject& t, float y) { localPosition(t, 1, y, true); }
void PlacementExtension::AddLoacalPositionZ(SceneObject& t, float z) { localPosition(t, 2, z, true); }

void PlacementExtension::SetLocalScale(SceneObject& t, float x, float y, float z) {
    t.setLocalScale({x, y, z});
}
void PlacementExtension::SetLocalScaleX(SceneObject& t, float x) { localScale(t, 0, x, false); }
void PlacementExtension::SetLocalScaleY(SceneObject& t, float y) { localScale(t, 1, y, false); }
void PlacementExtension::SetLocalScaleZ(SceneObject& t, float z) { localScale(t, 2, z, false); }
// Adds to the scale rather than multiplying it: adding 1 to a scale of 2 gives 3.
void PlacementExtension::AddLoacalScale(SceneObject& t, float x, float y, float z) {
    t.setLocalScale(t.localScale() + Vec3{x, y, z});
}
void PlacementExtension::AddLoacalScaleX(SceneObject& t, float x) { localScale(t, 0, x, true); }
void PlacementExtension::AddLoacalScaleY(SceneObject& t, float y) { localScale(t, 1, y, true); }
void PlacementExtension::AddLoacalScaleZ(SceneObject& t, float z) { localScale(t, 2, z, true); }

void PlacementExtension::SetEulerAngles(SceneObject& t, float x, float y, float z) {
    t.setEulerAngles({x, y, z});
}
void PlacementExtension::SetEulerAngleX(SceneObject& t, float x) { euler(t, 0, x, false); }
void PlacementExtension::SetEulerAngleY(SceneObject& t, float y) { euler(t, 1, y, false); }
void PlacementExtension::SetEulerAngleZ(SceneObject& t, float z) { euler(t, 2, z, false); }
void PlacementExtension::AddEulerAngles(SceneObject& t, float x, float y, float z) {
    t.setEulerAngles(t.eulerAngles() + Vec3{x, y, z});
}
void PlacementExtension::AddEulerAngleX(SceneObject& t, float x) { euler(t, 0, x, true); }
void PlacementExtension::AddEulerAngleY(SceneObject& t, float y) { euler(t, 1, y, true); }
void PlacementExtension::AddEulerAngleZ(SceneObject& t, float z) { euler(t, 2, z, true); }

void PlacementExtension::SetLocalEulerAngles(SceneObject& t, float x, float y, float z) {
    t.setLocalEulerAngles({x, y, z});
}
void PlacementExtension::SetLocalEulerAngleX(SceneObject& t, float x) { localEuler(t, 0, x, false); }
void PlacementExtension::SetLocalEulerAngleY(SceneObject& t, float y) { localEuler(t, 1, y, false); }
void PlacementExtension::SetLocalEulerAngleZ(SceneObject& t, float z) { localEuler(t, 2, z, false); }
void PlacementExtension::AddLoacalEulerAngles(SceneObject& t, float x, float y, float z) {
    t.setLocalEulerAngles(t.localEulerAngles() + Vec3{x, y, z});
}
void PlacementExtension::AddLoacalEulerAngleX(SceneObject& t, float x) { localEuler(t, 0, x, true); }
void PlacementExtension::AddLoacalEulerAngleY(SceneObject& t, float y) { localEuler(t, 1, y, true); }
void PlacementExtension::AddLoacalEulerAngleZ(SceneObject& t, float z) { localEuler(t, 2, z, true); }

std::vector<SceneObject*> PlacementExtension::GetChildren(const SceneObject& object) {
    return object.children();
}

// The length of forward does not matter, and the result lies between -180 and 180: (1, 0) gives 0,
// (0, 1) gives 90. A zero vector gives 0.
float PlacementExtension::GetForwardDiffPoint(eng::Vec2 forward) {
    return std::atan2(forward.y, forward.x) * eng::kRadToDeg;
}

// Takes the angle of the line to the target and subtracts the angle forward already has at zero
// rotation. With self at the origin, target (1, 0) and forward (0, 1), that is 0 - 90 = -90. The
// difference is not wrapped: target (-1, 0) with forward (0, -1) gives 180 + 90 = 270. A target at
// self's own x and y counts as direction 0.
float PlacementExtension::GetForwardRotation2D(const SceneObject& self, eng::Vec2 target, eng::Vec2 forward) {
    eng::Vec2 direction = target - self.position().xy();
    return std::atan2(direction.y, direction.x) * eng::kRadToDeg - GetForwardDiffPoint(forward);
}

// Replaces the z angle instead of adding to it, so repeating the call with nothing moved gives the
// same angle.
void PlacementExtension::LookAt2D(SceneObject& self, eng::Vec2 target, eng::Vec2 forward) {
    SetEulerAngleZ(self, GetForwardRotation2D(self, target, forward));
}

// Reads the target's position once, so following a moving target takes a new call after it moves.
void PlacementExtension::LookAt2D(SceneObject& self, const SceneObject& target, eng::Vec2 forward) {
    LookAt2D(self, target.position().xy(), forward);
}

}  // namespace st
