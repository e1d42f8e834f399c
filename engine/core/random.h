#pragma once

#include <cstdint>

namespace eng {

/// The one uniform random source of a run. Its own integer and float mapping (not the standard
/// distributions, whose output differs between library versions) keeps seeded runs identical
/// on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }

    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    /// Uniform integer in [minInclusive, maxInclusive]; an empty range gives minInclusive.
    int rangeInclusive(int minInclusive, int maxInclusive);
    /// Uniform integer in [minInclusive, maxExclusive); an empty range gives minInclusive.
    int rangeExclusive(int minInclusive, int maxExclusive);
    /// Uniform float in [0, 1).
    float value();
    /// Uniform float in [min, max].
    float range(float min, float max);

private:
    std::uint64_t next();
    std::uint64_t below(std::uint64_t bound);

    std::uint64_t seed_ = 1;
    std::uint64_t s_[4] = {};
};

}  // namespace eng
