/*
 * Checks a percentage draw and a weighted pick, both fed from a random source that the caller
 * passes in. Two generators with the same seed give the same rolls, so some tests compare
 * decisions one by one, between two calls or between a call and a calculation done by hand. Others
 * count hits over many draws against the expected share. Weights that no roll can settle must
 * still give a defined key and log an error.
 */
#include "game/capsules/probability_calclator.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace st {
namespace {

// The fixed default seed makes the rate tests repeat exactly instead of depending on chance.
int countTrue(float percent, int draws, std::uint64_t seed = 7) {
    eng::Random random(seed);
    int hits = 0;
    for (int i = 0; i < draws; ++i) hits += ProbabilityCalclator::DetectFromPercent(random, percent) ? 1 : 0;
    return hits;
}

TEST(ProbabilityCalclator, DecimalPlacesFollowTheWrittenValue) {
    struct Case {
        float percent;
        int places;
    };
    // The count follows the shortest written form: 12.5 has one place and 33 none. 0.1 has one as
    // well, although its binary value has many more digits.
    const Case cases[] = {{12.5f, 1},
                          {0.5f, 1},
                          {33.0f, 0},
                          {7.0f, 0},
                          {0.25f, 2},
                          {0.1f, 1},
                          // exponent forms without a point
                          {1e-8f, 0},
                          {1e20f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ProbabilityCalclator::DecimalPlaces(c.percent), c.places) << c.percent;
}

TEST(ProbabilityCalclator, PercentEndsAreNeverAndAlways) {
    eng::Random random(3);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FALSE(ProbabilityCalclator::DetectFromPercent(random, 0));
        ASSERT_FALSE(ProbabilityCalclator::DetectFromPercent(random, 0.0f));
        ASSERT_FALSE(ProbabilityCalclator::DetectFromPercent(random, -5));
        ASSERT_FALSE(ProbabilityCalclator::DetectFromPercent(random, -0.5f));
        ASSERT_TRUE(ProbabilityCalclator::DetectFromPercent(random, 100));
        ASSERT_TRUE(ProbabilityCalclator::DetectFromPercent(random, 100.0f));
        ASSERT_TRUE(ProbabilityCalclator::DetectFromPercent(random, 250));
        ASSERT_TRUE(ProbabilityCalclator::DetectFromPercent(random, 1e30f));
    }
}

TEST(ProbabilityCalclator, PercentIsExactFromTheSameRolls) {
    // The decision is `n < threshold` on one roll of 0..100*10^d; the same seeded rolls decide it.
    struct Case {
        float percent;
        int bound;
        int threshold;
    };
    // One decimal place makes the bound 100 * 10 = 1000 and turns 12.5 percent into the threshold
    // 125, so rolls 0 to 124 hit. Two places for 0.25 give 25 of 10000.
    const Case cases[] = {{12.5f, 1000, 125}, {0.5f, 1000, 5}, {33.0f, 100, 33}, {0.25f, 10000, 25}};
    for (const Case& c : cases) {
        // One generator feeds the tested call, the other the calculation below; they stay in step
        // only while each decision uses exactly one roll.
        eng::Random a(11), b(11);
        for (int i = 0; i < 3000; ++i) {
            const bool expected = b.rangeExclusive(0, c.bound) < c.threshold;
            ASSERT_EQ(ProbabilityCalclator::DetectFromPercent(a, c.percent), expected)
                << c.percent << " roll " << i;
        }
    }
}

TEST(ProbabilityCalclator, PercentRatesOverManyDraws) {
    const int draws = 100000;
    EXPECT_NEAR(countTrue(12.5f, draws) / double(draws), 0.125, 0.006);
    EXPECT_NEAR(countTrue(0.5f, draws) / double(draws), 0.005, 0.0015);
    EXPECT_NEAR(countTrue(50.0f, draws) / double(draws), 0.5, 0.01);
}

TEST(ProbabilityCalclator, TooManyPlacesAndNotANumberStayInRange) {
    // Eight places would need a bound of 100 * 10^8, above the 2147483647 a 32-bit int can hold;
    // seven need 10^9, which fits. Only about 2.5 hits are expected in 20000 draws, so the margin
    // mainly catches a draw that hits far too often.
    eng::LogCapture log;
    // Eight places would overflow the bound; rounded to seven it still decides.
    EXPECT_NEAR(countTrue(0.01234567f, 20000) / 20000.0, 0.0001234567, 0.001);
    eng::Random random(5);
    EXPECT_FALSE(ProbabilityCalclator::DetectFromPercent(random, std::numeric_limits<float>::quiet_NaN()));
}

TEST(ProbabilityCalclator, DictWeightsChooseInProportion) {
    // The weights add up to 4, so a is due 1/4 and b 3/4. The zero entry stands between them to
    // show that the walk passes over it.
    const std::vector<std::pair<std::string, int>> table = {{"a", 1}, {"zero", 0}, {"b", 3}};
    eng::Random random(21);
    std::map<std::string, int> counts;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) ++counts[ProbabilityCalclator::DetermineFromDict(random, table)];
    EXPECT_EQ(counts["zero"], 0);
    EXPECT_NEAR(counts["a"] / double(draws), 0.25, 0.01);
    EXPECT_NEAR(counts["b"] / double(draws), 0.75, 0.01);

    const std::vector<std::pair<int, float>> floats = {{10, 0.5f}, {20, 1.5f}};
    int tens = 0;
    for (int i = 0; i < draws; ++i)
        tens += ProbabilityCalclator::DetermineFromDict(random, floats) == 10 ? 1 : 0;
    EXPECT_NEAR(tens / double(draws), 0.25, 0.01);
}

TEST(ProbabilityCalclator, DictIntWeightsMatchTheirFloatForm) {
    const std::vector<std::pair<char, int>> ints = {{'x', 2}, {'y', 5}, {'z', 1}};
    const std::vector<std::pair<char, float>> floats = {{'x', 2.0f}, {'y', 5.0f}, {'z', 1.0f}};
    // Equal seeds, so the integer table has to pick the same key as the float one on each roll,
    // not just at the same rate.
    eng::Random a(9), b(9);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(ProbabilityCalclator::DetermineFromDict(a, ints),
                  ProbabilityCalclator::DetermineFromDict(b, floats));
}

TEST(ProbabilityCalclator, DictWalkThatFindsNoKeyLogsAndGivesTheFirst) {
    eng::LogCapture log;
    eng::Random random(1);
    const std::vector<std::pair<std::string, int>> zeros = {{"first", 0}, {"second", 0}};
    EXPECT_EQ(ProbabilityCalclator::DetermineFromDict(random, zeros), "first");
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, ProbabilityCalclator::DRAW_FAILED_MESSAGE));

    // A single positive entry after a zero one: chosen every time, the failure aside.
    log.clear();
    // The zero entry comes first so that a fallback can be told apart: only the failure path may
    // return it, and each such return must match one logged error.
    const std::vector<std::pair<std::string, int>> one = {{"zero", 0}, {"only", 4}};
    int fallbacks = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string key = ProbabilityCalclator::DetermineFromDict(random, one);
        if (key == "zero")
            ++fallbacks;
        else
            ASSERT_EQ(key, "only");
    }
    EXPECT_EQ(fallbacks, log.count(eng::LogLevel::Error, ProbabilityCalclator::DRAW_FAILED_MESSAGE));

    log.clear();
    const std::vector<std::pair<int, int>> empty;
    // With no first entry to return, the result is a default int, 0.
    EXPECT_EQ(ProbabilityCalclator::DetermineFromDict(random, empty), 0);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, ProbabilityCalclator::DRAW_FAILED_MESSAGE));
}

TEST(ProbabilityCalclator, DictOrderDecidesWhichKeyARollPicks) {
    // Same weights, other order: the same rolls pick mirrored keys.
    const std::vector<std::pair<int, int>> forward = {{1, 1}, {2, 1}};
    const std::vector<std::pair<int, int>> backward = {{2, 1}, {1, 1}};
    eng::Random a(4), b(4);
    for (int i = 0; i < 500; ++i) {
        const int f = ProbabilityCalclator::DetermineFromDict(a, forward);
        const int g = ProbabilityCalclator::DetermineFromDict(b, backward);
        // Equal rolls land on the same position in both tables, so key 1 pairs with key 2 and the
        // two add up to 3.
        ASSERT_EQ(f, 3 - g);
    }
}

}  // namespace
}  // namespace st
