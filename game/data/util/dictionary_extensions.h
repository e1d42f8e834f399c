#pragma once

#include <cstdint>
#include <string_view>

#include "game/data/codec/string_int_dictionary.h"

namespace st {

/// Lookups that give a default instead of failing.
struct DictionaryExtensions {
    /// `defaultValue` when `source` is absent or has no entry for `key`.
    static std::int32_t GetValueOrDefault(const StringIntDictionary* source, std::string_view key,
                                          std::int32_t defaultValue) {
        if (!source) return defaultValue;
        return source->get(key).value_or(defaultValue);
    }

    /// The same for a standard map (std::map, std::unordered_map).
    template <class Map>
    static typename Map::mapped_type GetValueOrDefault(const Map* source, const typename Map::key_type& key,
                                                       typename Map::mapped_type defaultValue) {
        if (!source) return defaultValue;
        auto it = source->find(key);
        return it == source->end() ? defaultValue : it->second;
    }
};

}  // namespace st
