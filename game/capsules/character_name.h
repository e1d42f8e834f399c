#pragma once

#include <cstdint>
#include <string>

namespace st {

/// The name of character `id` in the device language `systemLanguage` (the pictures' rule: Japanese,
/// simplified or traditional Chinese, English for every other language); empty for an unknown id.
std::string localizedCharacterName(std::int32_t id, const std::string& systemLanguage);

/// The same, in the running engine's system language.
std::string localizedCharacterName(std::int32_t id);

}  // namespace st
