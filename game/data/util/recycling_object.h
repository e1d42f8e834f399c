#pragma once

#include "engine/core/component.h"

namespace st {

/// Base of components that a pool hands out and takes back: Init when handed out, Release when taken
/// back. Both do nothing unless overridden.
class RecyclingObject : public eng::Component {
public:
    virtual void Init() {}
    virtual void Release() {}
};

}  // namespace st
