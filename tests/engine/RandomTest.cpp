/*
 * Pins down the exact output and the range rules of Random. Fixed seeds repeat the same draws, so
 * even the statistical checks do not vary from run to run. Script() queues fractions from 0 to 1
 * that are used up before the generator is asked again, which lets a test hit the bounds on
 * purpose.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

using engine::Random;

TEST(Random, ASeedGivesTheSameDrawsOnEveryPlatform) {
  // Reference values from an independent model of xoshiro256** seeded by splitmix64.
  Random random(42);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(random.Range(0, 100));
  EXPECT_EQ(draws, (std::vector<int>{8, 37, 68, 92, 99, 76, 71, 85}));

  // Seeding again restarts the sequence, and the same draw scales to the new range: (-832275 +
  // 1000000) / 2000000 = 0.0839, which is the 8 out of 100 above.
  random.Seed(42);
  for (int expected : {-832275, -242040, 360086, 849385}) {
    EXPECT_EQ(random.Range(-1000000, 1000000), expected);
  }

  Random other(7);
  for (float expected : {0.7005764842033386f, 0.2787512242794037f, 0.8396275043487549f}) {
    EXPECT_FLOAT_EQ(other.Value(), expected);
  }

  Random a(1), b(2);
  int same = 0;
  for (int i = 0; i < 32; ++i) same += a.Range(0, 1000) == b.Range(0, 1000);
  EXPECT_LT(same, 4);
}

TEST(Random, IntRangeExcludesTheTopAndSpreadsEvenly) {
  Random random(3);
  std::vector<int> counts(10);
  for (int i = 0; i < 20000; ++i) {
    const int v = random.Range(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    ++counts[v];
  }
  // 20000 draws over 10 values give 2000 each on average; the limits allow 15 percent either way.
  for (int count : counts) {
    EXPECT_GT(count, 1700);
    EXPECT_LT(count, 2300);
  }
  for (int i = 0; i < 200; ++i) {
    const int v = random.Range(-5, -2);
    ASSERT_TRUE(v >= -5 && v < -2) << v;
    // The width of this range does not fit in an int, so a plain int subtraction would overflow.
    const int wide = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  EXPECT_EQ(random.Range(5, 6), 5);
  // Empty and reversed ranges return their first argument.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, -3), 5);
}

TEST(Random, FloatRangeAndValueReachBothBounds) {
  Random random(11);
  for (int i = 0; i < 2000; ++i) {
    const float v = random.Value();
    ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    const float r = random.Range(-2.5f, 4.0f);
    ASSERT_TRUE(r >= -2.5f && r <= 4.0f) << r;
  }
  // The extreme draws land exactly on the bounds, also where float rounding would overshoot.
  random.Script({0.0, 1.0, 0.0, 1.0, 1.0});
  EXPECT_EQ(random.Range(2.0f, 3.0f), 2.0f);
  EXPECT_EQ(random.Range(2.0f, 3.0f), 3.0f);
  EXPECT_EQ(random.Range(0.09f, 0.66f), 0.09f);
  EXPECT_EQ(random.Range(0.09f, 0.66f), 0.66f);  // 0.09f + 0.57f rounds above 0.66f
  EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, ScriptedValuesComeFirstThenTheGeneratorResumes) {
  Random random(5);
  random.Script({0.0, 0.5, 0.999, 1.0, 0.5, 0.25, 0.75});
  EXPECT_EQ(random.Range(0, 10), 0);
  EXPECT_EQ(random.Range(0, 10), 5);
  EXPECT_EQ(random.Range(0, 10), 9);
  EXPECT_EQ(random.Range(0, 10), 9);  // 1.0 stays below the exclusive bound
  // 0.5 of 5 values is 2.5, cut to 2, and -10 + 2 = -8; truncating -7.5 itself would give -7.
  EXPECT_EQ(random.Range(-10, -5), -8);
  EXPECT_FLOAT_EQ(random.Range(10.0f, 20.0f), 12.5f);
  EXPECT_EQ(random.ScriptedLeft(), 1u);
  EXPECT_EQ(random.Range(4, 4), 4);  // an empty range draws nothing
  EXPECT_EQ(random.ScriptedLeft(), 1u);
  EXPECT_FLOAT_EQ(random.Value(), 0.75f);
  EXPECT_EQ(random.ScriptedLeft(), 0u);

  // Scripted draws do not advance the generator.
  Random fresh(5);
  // Had the script used up generator draws, the two would be out of step here.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(random.Range(0, 1 << 30), fresh.Range(0, 1 << 30));

  EXPECT_THROW(random.Script({0.5, 1.5}), std::invalid_argument);
  EXPECT_THROW(random.Script({-0.1}), std::invalid_argument);
  EXPECT_THROW(random.Script({std::nan("")}), std::invalid_argument);
  EXPECT_EQ(random.ScriptedLeft(), 0u);  // a rejected script queues none of its values
}
