// The rounding rule of the rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QUILTORA.h"
#include "tests/support/case_name.h"

namespace {

struct Case {
    float x;
    int want;
};

class RoundFloatTest : public ::testing::TestWithParam<Case> {};

TEST_P(RoundFloatTest, TimesOne) {
    const Case& c = GetParam();
    EXPECT_EQ(RoundFloat(1, c.x, '*'), c.want) << c.x;
}

// The single-precision values nearest to these decimals.
INSTANTIATE_TEST_SUITE_P(Table, RoundFloatTest,
                         ::testing::Values(Case{2.45f, 2}, Case{2.46f, 3}, Case{2.47f, 2}, Case{2.5f, 3},
                                           Case{2.51f, 2}, Case{2.55f, 2}, Case{2.58f, 3}, Case{2.6f, 3},
                                           Case{12.4999f, 13}, Case{-2.5f, -3}, Case{-2.47f, -2}, Case{0.3f, 0},
                                           Case{0.5f, 1}, Case{0.7f, 1}, Case{-0.7f, -1}, Case{57.508f, 57},
                                           Case{43.476f, 44}, Case{0.0f, 0}, Case{-0.3f, 0}, Case{7.0f, 7},
                                           Case{-7.0f, -7}, Case{-0.5f, -1}),
                         [](const auto& info) { return "Of" + quiltora_test::NumberName(info.param.x); });

TEST(RoundFloat, IsSymmetricAboutZero) {
    // Every value the rotation can produce lies within +-200; steps of 1/256 cover the
    // fractions that the hundredths rule decides.
    for (int i = -200 * 256; i <= 200 * 256; i++) {
        float x = (float)i / 256.0f + 0.001f * (float)(i % 7);
        ASSERT_EQ(RoundFloat(1, -x, '*'), -RoundFloat(1, x, '*')) << x;
    }
}

TEST(RoundFloat, MultipliesAndDivides) {
    struct Op {
        int n;
        float f;
        char op;
        int want;
    } ops[] = {
        {3, 1.5f, '*', 5},    // 4.5: hundredths 50, even, away from zero
        {-3, 1.5f, '*', -5},  // -4.5
        {10, 4.0f, '/', 3},   // 2.5
        {7, 2.0f, '/', 4},    // 3.5, like 2.5
        {9, 3.0f, '/', 3},
        {100, 0.924f, '*', 92},
    };
    for (const Op& o : ops) EXPECT_EQ(RoundFloat(o.n, o.f, o.op), o.want) << o.n << o.op << o.f;
}

TEST(RoundFloat, NeverFailsOnInputsNoCallerPasses) {
    // Division by zero and an unknown operation give some integer; no crash, no trap.
    (void)RoundFloat(1, 0.0f, '/');
    (void)RoundFloat(1, 1.0f, '+');
    (void)RoundFloat(32767, 1e30f, '*');
    (void)RoundFloat(1, std::numeric_limits<float>::quiet_NaN(), '*');
    SUCCEED();
}

TEST(RoundFloat, ResultIsWithinOneOfTheValue) {
    for (int i = -4000; i <= 4000; i++) {
        float x = (float)i / 37.0f;
        int r = RoundFloat(1, x, '*');
        EXPECT_LE(std::abs((double)r - (double)x), 1.0) << x;
    }
}

}  // namespace
