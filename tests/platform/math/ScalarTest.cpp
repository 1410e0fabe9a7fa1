#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Scalar.h"

namespace platform {
namespace {

TEST(ScalarTest, DeltaAngleIsShortestSignedDifferenceInHalfOpenRange) {
  struct Case {
    float current, target, expected;
  };
  const Case cases[] = {{0, 190, -170}, {0, 180, 180},  {180, 0, 180},       {10, 350, -20},
                        {350, 10, 20},  {0, -180, 180}, {0, 540, 180},       {720, 0, 0},
                        {-90, 90, 180}, {30, 30, 0},    {0, 179.5f, 179.5f}, {0, 180.5f, -179.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Scalar::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
  }
}

TEST(ScalarTest, RepeatAndPingPongWrapIncludingNegatives) {
  EXPECT_NEAR(Scalar::Repeat(370, 360), 10, 1e-4f);
  EXPECT_NEAR(Scalar::Repeat(-10, 360), 350, 1e-4f);
  EXPECT_NEAR(Scalar::Repeat(5.5f, 2), 1.5f, 1e-6f);
  EXPECT_NEAR(Scalar::Repeat(-0.5f, 2), 1.5f, 1e-6f);
  EXPECT_EQ(Scalar::Repeat(4, 2), 0.0f);

  const float pingPong[][2] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}};
  for (const auto& c : pingPong) EXPECT_NEAR(Scalar::PingPong(c[0], 2), c[1], 1e-6f) << c[0];
}

TEST(ScalarTest, RoundToIntSendsHalvesToEven) {
  const float inputs[] = {0.5f, 1.5f, 2.5f, 3.5f, -0.5f, -1.5f, -2.5f, 2.4f, 2.6f, -2.6f};
  const int expected[] = {0, 2, 2, 4, 0, -2, -2, 2, 3, -3};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Scalar::RoundToInt(inputs[i]), expected[i]) << inputs[i];
    EXPECT_EQ(Scalar::Round(inputs[i]), static_cast<float>(expected[i])) << inputs[i];
  }
  EXPECT_EQ(Scalar::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Scalar::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Scalar::CeilToInt(1.01f), 2);
}

TEST(ScalarTest, ScalarHelpers) {
  EXPECT_EQ(Scalar::Sign(0.0f), 1.0f);
  EXPECT_EQ(Scalar::Sign(-0.001f), -1.0f);
  EXPECT_EQ(Scalar::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Scalar::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Scalar::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(Scalar::LerpUnclamped(0, 10, 1.5f), 15.0f);
  EXPECT_EQ(Scalar::InverseLerp(5, 5, 7), 0.0f);
  EXPECT_EQ(Scalar::InverseLerp(10, 20, 25), 1.0f);
  EXPECT_NEAR(Scalar::InverseLerp(10, 20, 12.5f), 0.25f, 1e-6f);
  EXPECT_EQ(Scalar::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Scalar::MoveTowards(9, 10, 3), 10.0f);
  EXPECT_EQ(Scalar::MoveTowards(0, -10, 3), -3.0f);
  EXPECT_TRUE(Scalar::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Scalar::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Scalar::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Scalar::Approximately(0.0f, 1e-30f));
}

TEST(ScalarTest, AngleHelpersTakeTheShortWayRound) {
  EXPECT_NEAR(Scalar::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(Scalar::LerpAngle(10, 350, 0.25f), 5, 1e-4f);
  EXPECT_NEAR(Scalar::LerpAngle(10, 350, 2.0f), -10, 1e-4f);  // t is clamped
  EXPECT_NEAR(Scalar::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  EXPECT_NEAR(Scalar::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
}

TEST(ScalarTest, SpringTowardsFollowsTheCriticallyDampedSpring) {
  float velocity = 0.0f;
  const float first = Scalar::SpringTowards(0, 10, velocity, 1.0f, Scalar::Infinity, 0.1f);
  EXPECT_NEAR(first, 0.172636f, 1e-5f);
  EXPECT_NEAR(velocity, 3.275788f, 1e-5f);

  // Approaches monotonically, never overshoots, and settles on the target.
  float value = 0.0f;
  velocity = 0.0f;
  for (int i = 0; i < 500; ++i) {
    const float next = Scalar::SpringTowards(value, 10, velocity, 0.3f, Scalar::Infinity, 0.02f);
    ASSERT_GE(next, value);
    ASSERT_LE(next, 10.0f);
    value = next;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(ScalarTest, SpringTowardsLimitsSpeedAndLandsOnTargetInsteadOfPassingIt) {
  float velocity = 0.0f;
  float value = 0.0f;
  for (int i = 0; i < 50; ++i) {
    const float next = Scalar::SpringTowards(value, 1000, velocity, 0.5f, 5.0f, 0.1f);
    EXPECT_LE(next - value, 5.0f * 0.1f + 1e-4f);
    value = next;
  }
  // Far more than enough velocity to pass the target in one step: clamp onto it and stop.
  velocity = 100.0f;
  EXPECT_EQ(Scalar::SpringTowards(9.99f, 10, velocity, 1.0f, Scalar::Infinity, 0.1f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
  // A zero time step changes nothing and keeps the velocity finite.
  velocity = 0.0f;
  EXPECT_EQ(Scalar::SpringTowards(10, 10, velocity, 1.0f, Scalar::Infinity, 0.0f), 10.0f);
  EXPECT_TRUE(std::isfinite(velocity));
}

TEST(ScalarTest, SpringTowardsAngleCrossesZeroTheShortWay) {
  float velocity = 0.0f;
  const float next = Scalar::SpringTowardsAngle(350, 10, velocity, 0.2f, Scalar::Infinity, 0.05f);
  EXPECT_GT(next, 350.0f);
  EXPECT_LT(next, 370.0f);
  EXPECT_GT(velocity, 0.0f);
}

}  // namespace
}  // namespace platform
