#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// One tab's content in the collection; ContentController shows one at a time.
class Content : public eng::Component {
public:
    std::int32_t index = 0;

    static void reflect(eng::FieldBinder<Content>& f) { f.field("index", &Content::index); }
};

}  // namespace st
