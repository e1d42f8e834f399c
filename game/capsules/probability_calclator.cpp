/*
 * Turns a percentage into a yes or no by integer comparison: the value is scaled until its
 * decimals are whole, then a uniform integer below the equally scaled 100 is compared with it. The
 * whole-number forms go through the float form, so one rule decides them all, and the forms
 * without a source take theirs from source().
 */
#include "game/capsules/probability_calclator.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace st {

namespace {

// 100 * 10^7 is the largest bound that fits 32 bits.
constexpr int kMaxDecimalPlaces = 7;

}  // namespace

eng::Random& ProbabilityCalclator::source() {
    if (eng::Engine* engine = eng::Engine::current()) return engine->random();
    // Built on first use and then kept, so successive draws without an engine continue one
    // sequence instead of restarting it.
    static eng::Random fallback;
    return fallback;
}

void ProbabilityCalclator::logDrawFailed() { eng::Log::error(DRAW_FAILED_MESSAGE); }

int ProbabilityCalclator::DecimalPlaces(float percent) {
    // General format, up to 7 significant digits; an exponent form without a point has none.
    char text[32];
    // Seven significant digits hide float noise: 0.1f prints as "0.1" and counts one place, where
    // nine digits would show 0.100000001.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(percent));
    const std::string s(text);
    const auto point = s.find('.');
    if (point == std::string::npos || point == 0) return 0;
    return static_cast<int>(s.size() - point - 1);
}

bool ProbabilityCalclator::DetectFromPercent(std::int32_t percent) {
    return DetectFromPercent(source(), percent);
}

bool ProbabilityCalclator::DetectFromPercent(float percent) { return DetectFromPercent(source(), percent); }

bool ProbabilityCalclator::DetectFromPercent(eng::Random& random, std::int32_t percent) {
    return DetectFromPercent(random, static_cast<float>(percent));
}

bool ProbabilityCalclator::DetectFromPercent(eng::Random& random, float percent) {
    // NaN fails both range tests below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(percent)) {
        eng::Log::warning("DetectFromPercent: a percentage that is not a number is never true");
        return false;
    }
    int places = DecimalPlaces(percent);
    if (places > kMaxDecimalPlaces) places = kMaxDecimalPlaces;
    const auto scale = static_cast<std::int32_t>(std::pow(10.0, places));
    const std::int32_t bound = 100 * scale;
    // Saturate instead of overflowing: the outcome is the same for anything past either end.
    const float product = percent * static_cast<float>(scale);
    std::int32_t threshold;
    // The cast cuts toward zero, so a product between -1 and 0 gives threshold 0, which no roll is
    // below.
    if (product <= -1.0f)
        threshold = -1;
    else if (product >= static_cast<float>(bound))
        threshold = bound;
    else
        threshold = static_cast<std::int32_t>(product);
    // For 12.5 the scale is 10, the bound 1000 and the threshold 125, so rolls 0 to 124 succeed. A
    // number is drawn even when the outcome is certain, so 0 and 100 percent also advance the
    // source.
    const int n = random.rangeExclusive(0, bound);
    return n < threshold;
}

}  // namespace st
