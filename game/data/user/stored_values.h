#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class PrefStore;
}

// The game's knowledge of what its stored values mean, for the save inspector (--dump-prefs and
// --load-prefs). Known keys and their "decoded" forms:
//   flags (IS_MUTE_KEY, is_first_time_tutorial, ...)  true / false
//   TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY                  {"iso": "2000-01-01T16:32:00+09:00", "kind": "local"}
//   HIGH_SCORE_KEY                                     [["0", 120], ["30", 45], ...] in the table's order
namespace st {

/// The meaning of the value under `key`, or null when the game keeps nothing encoded there (ints,
/// unknown keys, a known key in another slot); null with `error` set when the text does not decode.
nlohmann::json decodeStoredValue(const eng::PrefStore& store, const std::string& key, std::string& error);

/// Stores `decoded` under `key` exactly as the game writes it; false with `error` when the key has no
/// encoded form or `decoded` is not a value of it.
bool encodeStoredValue(eng::PrefStore& store, const std::string& key, const nlohmann::json& decoded,
                       std::string& error);

}  // namespace st
