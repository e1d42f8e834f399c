/*
 * Produces random numbers from four 64-bit words of state filled from one seed. The integer ranges
 * go through below and the float functions take the top 24 bits of next, all advancing the same
 * state, so a seeded run repeats only if its calls come in the same order.
 */
#include "engine/core/random.h"

namespace eng {
namespace {

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63; a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    // The generator would stay at zero forever from an all-zero state; splitmix spreads even seed
    // 0 into nonzero words.
    for (auto& s : s_) s = splitmix(x);
}

// xoshiro256**
std::uint64_t Random::next() {
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// Rejection sampling so every value of the range is equally likely.
std::uint64_t Random::below(std::uint64_t bound) {
    // The largest multiple of bound that fits; bound must not be 0. For 10 the remainder is 5, so
    // the top six values are drawn again.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t r;
    do r = next();
    while (r >= limit);
    return r % bound;
}

int Random::rangeInclusive(int minInclusive, int maxInclusive) {
    // Returns without drawing, so the sequence does not advance.
    if (maxInclusive <= minInclusive) return minInclusive;
    // Widened first: the full int range spans 2^32 values, which would overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(below(span)));
}

int Random::rangeExclusive(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return rangeInclusive(minInclusive, maxExclusive - 1);
}

// 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24, still below 1.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24); }

float Random::range(float min, float max) {
    // Dividing by 2^24 - 1 instead makes v reach 1, and so max.
    float v = static_cast<float>(next() >> 40) / static_cast<float>((1ULL << 24) - 1);
    return min + (max - min) * v;
}

}  // namespace eng
