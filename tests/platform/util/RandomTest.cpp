#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <set>
#include <vector>

#include "platform/util/Random.h"

namespace platform {
namespace {

std::vector<float> Draw(RandomSource& source, int count) {
  std::vector<float> out;
  for (int i = 0; i < count; ++i) out.push_back(source.value());
  return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  RandomSource a(42);
  RandomSource b(42);
  RandomSource c(43);
  const std::vector<float> first = Draw(a, 100);
  EXPECT_EQ(first, Draw(b, 100));
  EXPECT_NE(first, Draw(c, 100));
  a.InitState(42);
  EXPECT_EQ(first, Draw(a, 100));

  Random::InitState(7);
  const int x = Random::Range(0, 1000);
  const float y = Random::Range(0.0f, 1.0f);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000), x);
  EXPECT_EQ(Random::Range(0.0f, 1.0f), y);
}

TEST(RandomTest, FloatRangesAreClosed) {
  RandomSource random(1);
  float lowest = 1;
  float highest = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    const float r = random.Range(-3.0f, 5.0f);
    ASSERT_GE(r, -3.0f);
    ASSERT_LE(r, 5.0f);
  }
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
  const float reversed = random.Range(5.0f, 1.0f);
  EXPECT_GE(reversed, 1.0f);
  EXPECT_LE(reversed, 5.0f);
}

TEST(RandomTest, IntRangesAreHalfOpenAndCoverEveryValue) {
  RandomSource random(99);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
  for (int i = 0; i < 100; ++i) {
    const int wide = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(RandomTest, ShuffleIsADeterministicPermutation) {
  std::vector<int> a(20);
  std::iota(a.begin(), a.end(), 0);
  std::vector<int> b = a;
  RandomSource first(5);
  RandomSource second(5);
  first.Shuffle(a);
  second.Shuffle(b);
  EXPECT_EQ(a, b);
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected);
  EXPECT_NE(a, expected);

  std::vector<int> empty;
  Random::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace platform
