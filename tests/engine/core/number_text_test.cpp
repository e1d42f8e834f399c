/*
 * Compares the portable number writer and reader with the default ones, which must agree character
 * for character and value for value. Writing is checked on chosen values and on random bit
 * patterns, for double and float. Reading runs both versions against one table of accepted and
 * refused texts.
 */
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

// The browser build writes numbers through the portable path; it must write what the desktop's
// std::to_chars writes, or recordings and saved texts would differ between the two.
TEST(NumberText, ThePortableWriterMatchesTheStandardOneForChosenValues) {
    // Covers both zeros, whose signs must survive, the smallest positive double (5e-324), and very
    // large and small magnitudes that produce long runs of digits in fixed notation.
    const double values[] = {0.0,     -0.0,   0.1,    0.5,     1.0,     -2.5,     1500.0,     123456789.0,
                             1e20,    1.5e20, 1e-7,   1.5e-7,  3.14159, 1e300,    5e-324,     0.3,
                             2.0 / 3, 640.0,  1136.0, 0.01666, 1e-5,    9.999e14, 123.456e-10};
    for (double v : values)
        for (bool fixed : {true, false}) {
            EXPECT_EQ(eng::portable::shortestText(v, fixed), eng::shortestText(v, fixed))
                << v << " fixed " << fixed;
            auto f = static_cast<float>(v);
            EXPECT_EQ(eng::portable::shortestText(f, fixed), eng::shortestText(f, fixed))
                << f << " fixed " << fixed;
        }
}

TEST(NumberText, ThePortableWriterMatchesTheStandardOneForRandomBitPatterns) {
    // The fixed seed gives the same patterns on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // One draw serves both types: all 64 bits form the double and the low 32 the float.
        auto low = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &low, sizeof f);
        // Random bits can form infinities or NaN, which are left out of the comparison.
        if (std::isfinite(d)) {
            ASSERT_EQ(eng::portable::shortestText(d, false), eng::shortestText(d, false)) << d;
        }
        if (std::isfinite(f)) {
            ASSERT_EQ(eng::portable::shortestText(f, false), eng::shortestText(f, false)) << f;
            ASSERT_EQ(eng::portable::shortestText(f, true), eng::shortestText(f, true)) << f;
            ASSERT_EQ(eng::portable::compactText(f), eng::compactText(f)) << f;
        }
    }
}

TEST(NumberText, ReadingAgreesWithTheStandardReaderAndRefusesLeftovers) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The whole text must be a number: "0x10" reads as 0 and leaves "x10", so it is refused, as
    // are a space on either side and a leading plus. Infinity is accepted when spelled out, but
    // "1e400", too large for a double, is not turned into it.
    const Case cases[] = {{"12", 12},
                          {"0.5", 0.5},
                          {".5", 0.5},
                          {"3.", 3},
                          {"-2.25", -2.25},
                          {"1e3", 1000},
                          {"", std::nullopt},
                          {".", std::nullopt},
                          {"1.2.3", std::nullopt},
                          {" 1", std::nullopt},
                          {"1 ", std::nullopt},
                          {"+1", std::nullopt},
                          {"0x10", std::nullopt},
                          {"inf", HUGE_VAL},
                          {"-Infinity", -HUGE_VAL},
                          {"1e400", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(eng::readDouble(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(eng::portable::readDouble(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
