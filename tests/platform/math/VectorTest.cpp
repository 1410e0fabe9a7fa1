#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {
namespace {

TEST(VectorTest, EqualityIsApproximate) {
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
  EXPECT_EQ(Vector2(1, 2), Vector2(1.000001f, 2));
  EXPECT_NE(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 1e-4f));
}

TEST(VectorTest, NormalizedKeepsTinyVectorsAtZero) {
  EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
  const Vector3 tiny(1e-6f, 0, 0);
  EXPECT_EQ(tiny.normalized().x, 0.0f);
  Vector2 v(3, 4);
  v.Normalize();
  EXPECT_NEAR(v.length(), 1.0f, 1e-6f);
  EXPECT_EQ(Vector2(1e-6f, 0).normalized().x, 0.0f);
}

TEST(VectorTest, CrossAndSignedAngleFollowTheLeftHandedFrame) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 1), Vector3::forward()), 45, 1e-4f);
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::forward()), 0.0f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-4f);
}

TEST(VectorTest, ProjectionAndReflection) {
  const Vector3 v(3, 4, 5);
  EXPECT_EQ(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(3, 0, 5));
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
}

TEST(VectorTest, MovementHelpersStopAtTheirLimits) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 0, 0), 3), Vector3(1, 0, 0));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5), Vector3(0, 3, 4));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 0), 5), Vector3(0, 3, 0));
  EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2), Vector3::one());
  EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2), Vector3(2, 2, 2));
  EXPECT_NEAR(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5, 1e-6f);
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(0, 10), 4), Vector2(0, 4));
}

TEST(VectorTest, ComponentWiseOperationsAndIndexing) {
  Vector3 v(1, 2, 3);
  v += Vector3::one();
  v *= 2;
  EXPECT_EQ(v, Vector3(4, 6, 8));
  EXPECT_EQ(-v / 2, Vector3(-2, -3, -4));
  EXPECT_EQ(Vector3::Scale(v, Vector3(0.5f, 0, 1)), Vector3(2, 0, 8));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(1, 4, 3));
  EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(2, 5, 3));
  v[1] = 9;
  EXPECT_EQ(v[1], 9.0f);
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_THROW(Vector2()[-1], std::out_of_range);
  EXPECT_EQ(ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_EQ(ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(ToVector3(ToVector4(Vector3(1, 2, 3), 1)), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3Int::RoundToInt(Vector3(1.5f, 2.5f, -0.6f)), Vector3Int(2, 2, -1));
  EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, 4), Vector2Int(4, 6));
}

}  // namespace
}  // namespace platform
