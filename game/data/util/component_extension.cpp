/*
 * Hands the stored action to the engine's delay once, provided the owner still exists and isn't
 * being destroyed.
 */
#include "game/data/util/component_extension.h"

#include "engine/core/engine.h"

namespace st {

bool DelayRoutine::Start() {
    eng::Component* owner = owner_.get();
    if (started_ || !owner || owner->isDestroyPending()) return false;
    started_ = true;
    owner->engine().delay(*owner, waitTime_, std::move(action_));
    return true;
}

}  // namespace st
