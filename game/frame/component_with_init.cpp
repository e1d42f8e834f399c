/*
 * Guards Init so that later calls on the same component return early.
 */
#include "game/frame/component_with_init.h"

namespace st {

void ComponentWithInit::InitIfNeeded() {
    if (_isInitialized) return;
    Init();
    _isInitialized = true;
}

}  // namespace st
