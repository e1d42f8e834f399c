#pragma once

#include <cstdint>
#include <string_view>

namespace st {

/// What a character is called in each language the game shows.
struct CharacterName {
    std::string_view ja, en, zhHans, zhHant;
};

/// The characters that have names: 1 to this (every character of the collection).
inline constexpr std::int32_t kNamedCharacters = 63;

/// The names of character `id`, or null outside 1..kNamedCharacters.
const CharacterName* characterNames(std::int32_t id);

}  // namespace st
