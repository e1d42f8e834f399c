#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace st {

// Showing and hiding the tower scene's objects; a reference the scene left unset is skipped.

inline void setShown(eng::Component* c, bool show) {
    if (c) c->object().setActive(show);
}
inline void setShown(eng::SceneObject* o, bool show) {
    if (o) o->setActive(show);
}
inline void setShown(const eng::Ref<eng::SceneObject>& o, bool show) { setShown(o.get(), show); }
inline bool shown(const eng::Ref<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace st
