#include <gtest/gtest.h>

#include <cstring>

#include "platform/math/Quaternion.h"
#include "platform/util/Random.h"

namespace platform {
namespace {

void ExpectAnglesNear(const Vector3& actual, const Vector3& expected) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Scalar::DeltaAngle(actual[i], expected[i]), 0.0f, 0.02f)
        << "axis " << i << ": " << actual[i] << " vs " << expected[i];
  }
}

TEST(QuaternionTest, PositiveRotationsTurnClockwiseLookingAlongTheAxis) {
  EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  EXPECT_EQ(Quaternion::Euler(0, -90, 0) * Vector3::forward(), Vector3::left());
  EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::right(), Vector3::back());
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Pitch first, then yaw: forward goes down and stays down.
  EXPECT_EQ(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down());
  // Roll first, then yaw: right goes up and stays up.
  EXPECT_EQ(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up());
  const Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) *
                              Quaternion::AngleAxis(20, Vector3::right()) *
                              Quaternion::AngleAxis(10, Vector3::forward());
  EXPECT_EQ(Quaternion::Euler(20, 30, 10), composed);
  EXPECT_EQ(Quaternion::Euler(Vector3(20, 30, 10)), composed);
}

// Every stored pose built from angles (wheel models, leaning bodies) depends on this to the last bit.
TEST(QuaternionTest, EulerIsTheProductOfItsThreeTurnsToTheBit) {
  const Vector3 cases[] = {{20, 30, 10}, {0, 0, 0}, {-0.0f, 0, -15}, {-370.5f, 1e-3f, 179.9f}, {91, -0.25f, 360}, {1234.5f, -90, 7}};
  for (const Vector3& e : cases) {
    const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) * Quaternion::AngleAxis(e.x, Vector3::right()) *
                                Quaternion::AngleAxis(e.z, Vector3::forward());
    const Quaternion euler = Quaternion::Euler(e.x, e.y, e.z);
    EXPECT_EQ(std::memcmp(&euler, &composed, sizeof euler), 0) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(QuaternionTest, ATurnAboutANormalizedAxisIsTheTurnAboutTheAxisToTheBit) {
  const Vector3 axes[] = {{0.01f, 0.99f, -0.02f}, {3, -4, 12}, {0, 1, 0}, {-1e-3f, 0, 2e-3f}};
  for (const Vector3& axis : axes) {
    for (float angle : {25.0f, -7.0f, 90.0f, -0.0f, 181.5f}) {
      const Quaternion about = Quaternion::AngleAxis(angle, axis);
      const Quaternion unit = Quaternion::AngleUnitAxis(angle, axis.normalized());
      EXPECT_EQ(std::memcmp(&about, &unit, sizeof about), 0) << angle;
    }
  }
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},  {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},       {{0, 450, 0}, {0, 90, 0}},     {{0, 0, -45}, {0, 0, 315}},
      {{45, 200, 300}, {45, 200, 300}}, {{100, 0, 0}, {80, 180, 180}}, {{-30, -60, -90}, {330, 300, 270}},
      {{89, 10, 20}, {89, 10, 20}},     {{90, 30, 0}, {90, 30, 0}},    {{-90, 30, 0}, {270, 30, 0}},
      {{0, 180, 0}, {0, 180, 0}},       {{90, 30, 20}, {90, 10, 0}},   {{-90, 30, 20}, {270, 50, 0}},
      {{360, 720, -360}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 e = q.angles();
    SCOPED_TRACE(testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    ExpectAnglesNear(e, c.out);
    EXPECT_EQ(Quaternion::Euler(e) * Vector3(1, 2, 3), q * Vector3(1, 2, 3));
  }
}

TEST(QuaternionTest, EulerAnglesRebuildTheSameRotationEverywhere) {
  RandomSource random(2024);
  for (int i = 0; i < 3000; ++i) {
    // Every third sample sits within a hundredth of a degree of the vertical, where X locks.
    const float pitch = i % 3 == 0 ? random.Range(-0.01f, 0.01f) + (random.Range(0, 2) == 0 ? 90.0f : -90.0f)
                                   : random.Range(-180.0f, 180.0f);
    const Quaternion q =
        Quaternion::Euler(pitch, random.Range(-360.0f, 360.0f), random.Range(-360.0f, 360.0f));
    const Quaternion back = Quaternion::Euler(q.angles());
    // The roll read alone is the roll of the three, to the bit, at the lock too.
    ASSERT_EQ(q.angleZ(), q.angles().z) << "pitch " << pitch;
    for (const Vector3& axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
      ASSERT_LT((q * axis - back * axis).length(), 2e-4f) << "pitch " << pitch;  // about 0.01 degrees
    }
  }
}

TEST(QuaternionTest, LookRotation) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
  ExpectAnglesNear(Quaternion::LookRotation(Vector3(1, 0, 1)).angles(), {0, 45, 0});
  ExpectAnglesNear(Quaternion::LookRotation(Vector3(0, -1, 1)).angles(), {45, 0, 0});

  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_EQ(rolled * Vector3::forward(), Vector3::forward());
  EXPECT_EQ(rolled * Vector3::up(), Vector3::right());

  // Up parallel to forward still faces the requested way.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
  EXPECT_EQ(Quaternion::LookRotation(Vector3(0, -5, 0)) * Vector3::forward(), Vector3::down());

  const Vector3 dir = Vector3(3, -2, 7).normalized();
  const Quaternion q = Quaternion::LookRotation(dir);
  EXPECT_EQ(q * Vector3::forward(), dir);
  EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-6f);  // no roll: right stays horizontal
}

TEST(QuaternionTest, FromToRotationHandlesParallelAndOpposite) {
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()) * Vector3::forward(),
            Vector3::right());
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::up(), Vector3::up()), Quaternion::identity());
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
            Vector3::back());
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::right(), Vector3::left()) * Vector3::right(),
            Vector3::left());
}

TEST(QuaternionTest, SlerpHitsEndpointsAndClampsT) {
  const Quaternion a = Quaternion::Euler(0, 0, 0);
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Quaternion::Slerp(a, b, 0), a);
  EXPECT_EQ(Quaternion::Slerp(a, b, 1), b);
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Slerp(a, b, 3), b);
  EXPECT_EQ(Quaternion::Slerp(a, b, -1), a);
  EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2) * Vector3::forward(), Vector3::back());
  EXPECT_EQ(Quaternion::Lerp(a, b, 1), b);
  // The short way round even when the second sign is flipped.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_EQ(Quaternion::Slerp(a, negB, 0.5f) * Vector3::forward(),
            Quaternion::Euler(0, 45, 0) * Vector3::forward());
}

TEST(QuaternionTest, AngleInverseAndRotateTowards) {
  const Quaternion q = Quaternion::Euler(10, 70, -20);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
  EXPECT_EQ(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
  EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);

  const Quaternion towards =
      Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), towards), 30, 1e-3f);
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 200),
            Quaternion::Euler(0, 90, 0));

  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(120, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120, 1e-3f);
  EXPECT_EQ(axis, Vector3(1, 1, 0).normalized());
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);

  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 2}), Quaternion::identity());
}

}  // namespace
}  // namespace platform
