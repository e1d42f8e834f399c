#include "engine/core/component.h"

#include <typeinfo>

#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace eng {

Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && object_ && object_->activeInHierarchy();
}

std::string Component::typeName() const {
    if (object_)
        if (const auto* info = engine().registry().find(typeid(*this))) return info->name;
    return typeid(*this).name();
}

}  // namespace eng
