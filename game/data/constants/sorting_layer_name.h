/*
 * Holds the name of a sorting layer as a compile-time string.
 */
#pragma once

namespace st {

struct SortingLayerName {
    static constexpr const char* DEFAULT = "Default";
};

}  // namespace st
