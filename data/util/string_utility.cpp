/*
 * Builds random lowercase strings one letter at a time; the shorter overload just picks the random
 * source and hands over to the other.
 */
#include "data/util/string_utility.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace st {

std::string StringUtility::GenerateRandomString(int length) {
    if (eng::Engine* engine = eng::Engine::current()) return GenerateRandomString(length, engine->random());
    // Without a current engine a fresh local generator supplies the letters.
    eng::Random unseeded;
    return GenerateRandomString(length, unseeded);
}

std::string StringUtility::GenerateRandomString(int length, eng::Random& random) {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
    std::string out;
    for (int i = 0; i < length; i++)
        out +=
            kLetters[static_cast<std::size_t>(random.rangeExclusive(0, static_cast<int>(kLetters.size())))];
    return out;
}

}  // namespace st
