/*
 * Compares two preference stores entry by entry without changing either. The key lists are
 * compared first, so the loop may walk the keys of one store and look each up in both.
 */
#pragma once

#include <cstring>

#include "engine/prefs/pref_store.h"

namespace fuzz {

/// Same keys, kinds and values; floats by their bits, so a NaN equals itself.
inline bool sameStore(const eng::PrefStore& a, const eng::PrefStore& b) {
    if (a.keys() != b.keys()) return false;
    for (const std::string& key : a.keys()) {
        if (a.kindOf(key) != b.kindOf(key)) return false;
        switch (*a.kindOf(key)) {
            case eng::PrefKind::Int:
                if (a.getInt(key) != b.getInt(key)) return false;
                break;
            case eng::PrefKind::Float: {
                float x = a.getFloat(key), y = b.getFloat(key);
                // Comparing bits also tells 0.0 from -0.0, which the == operator would call equal.
                if (std::memcmp(&x, &y, sizeof x) != 0) return false;
                break;
            }
            case eng::PrefKind::String:
                if (a.getString(key) != b.getString(key)) return false;
                break;
        }
    }
    return true;
}

}  // namespace fuzz
