#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace st {

/// Setters for single components of an object's placement: each reads the position, scale or rotation
/// angles, replaces or adds to the named components and writes the result back. "Local" forms work in
/// the parent's coordinates, the others in world coordinates. Angles are in degrees.
struct PlacementExtension {
    static void SetPosition(eng::SceneObject& t, float x, float y, float z);
    static void SetPositionX(eng::SceneObject& t, float x);
    static void SetPositionY(eng::SceneObject& t, float y);
    static void SetPositionZ(eng::SceneObject& t, float z);
    static void AddPosition(eng::SceneObject& t, float x, float y, float z);
    static void AddPositionX(eng::SceneObject& t, float x);
    static void AddPositionY(eng::SceneObject& t, float y);
    static void AddPositionZ(eng::SceneObject& t, float z);

    static void SetLocalPosition(eng::SceneObject& t, float x, float y, float z);
    static void SetLocalPositionX(eng::SceneObject& t, float x);
    static void SetLocalPositionY(eng::SceneObject& t, float y);
    static void SetLocalPositionZ(eng::SceneObject& t, float z);
    static void AddLoacalPosition(eng::SceneObject& t, float x, float y, float z);
    static void AddLoacalPositionX(eng::SceneObject& t, float x);
    static void AddLoacalPositionY(eng::SceneObject& t, float y);
    static void AddLoacalPositionZ(eng::SceneObject& t, float z);

    static void SetLocalScale(eng::SceneObject& t, float x, float y, float z);
    static void SetLocalScaleX(eng::SceneObject& t, float x);
    static void SetLocalScaleY(eng::SceneObject& t, float y);
    static void SetLocalScaleZ(eng::SceneObject& t, float z);
    static void AddLoacalScale(eng::SceneObject& t, float x, float y, float z);
    static void AddLoacalScaleX(eng::SceneObject& t, float x);
    static void AddLoacalScaleY(eng::SceneObject& t, float y);
    static void AddLoacalScaleZ(eng::SceneObject& t, float z);

    static void SetEulerAngles(eng::SceneObject& t, float x, float y, float z);
    static void SetEulerAngleX(eng::SceneObject& t, float x);
    static void SetEulerAngleY(eng::SceneObject& t, float y);
    static void SetEulerAngleZ(eng::SceneObject& t, float z);
    static void AddEulerAngles(eng::SceneObject& t, float x, float y, float z);
    static void AddEulerAngleX(eng::SceneObject& t, float x);
    static void AddEulerAngleY(eng::SceneObject& t, float y);
    static void AddEulerAngleZ(eng::SceneObject& t, float z);

    static void SetLocalEulerAngles(eng::SceneObject& t, float x, float y, float z);
    static void SetLocalEulerAngleX(eng::SceneObject& t, float x);
    static void SetLocalEulerAngleY(eng::SceneObject& t, float y);
    static void SetLocalEulerAngleZ(eng::SceneObject& t, float z);
    static void AddLoacalEulerAngles(eng::SceneObject& t, float x, float y, float z);
    static void AddLoacalEulerAngleX(eng::SceneObject& t, float x);
    static void AddLoacalEulerAngleY(eng::SceneObject& t, float y);
    static void AddLoacalEulerAngleZ(eng::SceneObject& t, float z);

    /// The direct children, in their order.
    static std::vector<eng::SceneObject*> GetChildren(const eng::SceneObject& object);

    /// Turns `self` about z (in world coordinates) so that its `forward` direction (in its own
    /// coordinates, e.g. (0, 1) for "up") points at `target`; x and y angles stay.
    static void LookAt2D(eng::SceneObject& self, const eng::SceneObject& target, eng::Vec2 forward);
    static void LookAt2D(eng::SceneObject& self, eng::Vec2 target, eng::Vec2 forward);
    /// The world z angle LookAt2D sets.
    static float GetForwardRotation2D(const eng::SceneObject& self, eng::Vec2 target, eng::Vec2 forward);
    /// The angle of `forward` from the x axis.
    static float GetForwardDiffPoint(eng::Vec2 forward);
};

}  // namespace st
