#pragma once

#include <concepts>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace st {

/// Two random decisions on the engine's uniform source: yes/no with a percentage that may carry
/// decimal places, and one key of a weight table. Stateless; it never seeds the source. The forms
/// without a source use the running engine's (a fixed fallback source when there is no engine).
///
/// A weight table is anything whose entries have `first` (the key) and `second` (an int or float
/// weight) and iterate in a stable order: a vector of pairs keeps insertion order, a std::map its
/// key order. The order decides which key a given random number picks.
class ProbabilityCalclator {
public:
    static constexpr const char* DRAW_FAILED_MESSAGE = "抽選ができませんでした";

    /// True with probability percent/100; 0 or less is never true, 100 or more always.
    static bool DetectFromPercent(std::int32_t percent);
    static bool DetectFromPercent(float percent);
    static bool DetectFromPercent(eng::Random& random, std::int32_t percent);
    /// Honours the decimal places the value is written with (12.5 draws from 0..999); more than 7
    /// places are rounded to 7, since a finer bound would not fit 32 bits.
    static bool DetectFromPercent(eng::Random& random, float percent);

    /// One key, chosen with probability proportional to its weight. When the walk over the table
    /// finds none (all weights 0, or the roll equals the total exactly) the error is logged and the
    /// first key is returned; an empty table logs it and returns a default key.
    template <class Dict>
    static auto DetermineFromDict(eng::Random& random, const Dict& targetDict) {
        using Entry = std::remove_cvref_t<decltype(*std::begin(targetDict))>;
        using Key = std::remove_cvref_t<decltype(std::declval<Entry>().first)>;
        using Weight = std::remove_cvref_t<decltype(std::declval<Entry>().second)>;
        static_assert(std::is_same_v<Weight, std::int32_t> || std::is_same_v<Weight, float>,
                      "weights are int32 or float");
        if constexpr (std::is_same_v<Weight, std::int32_t>) {
            std::vector<std::pair<Key, float>> asFloat;
            for (const auto& e : targetDict) asFloat.emplace_back(e.first, static_cast<float>(e.second));
            return DetermineFromDict(random, asFloat);
        } else {
            float sum = 0.0f;
            for (const auto& e : targetDict) sum += e.second;
            float r = random.range(0.0f, sum);
            for (const auto& e : targetDict) {
                r -= e.second;
                if (r < 0.0f) return Key(e.first);
            }
            logDrawFailed();
            if (std::begin(targetDict) == std::end(targetDict)) return Key{};
            return Key(std::begin(targetDict)->first);
        }
    }

    template <class Dict>
    static auto DetermineFromDict(const Dict& targetDict) {
        return DetermineFromDict(source(), targetDict);
    }

    /// The number of decimal places of `percent` as the draw reads them (12.5 → 1, 7 → 0).
    static int DecimalPlaces(float percent);

private:
    static eng::Random& source();
    static void logDrawFailed();
};

}  // namespace st
