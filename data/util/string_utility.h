#pragma once

#include <string>

namespace eng {
class Random;
}

namespace st {

struct StringUtility {
    /// `length` letters drawn uniformly from "abcdefghijklmnopqrstuvwxyz" with the live engine's random
    /// source (so seeded runs repeat); empty for a length of 0 or less.
    static std::string GenerateRandomString(int length);
    static std::string GenerateRandomString(int length, eng::Random& random);
};

}  // namespace st
