#include <gtest/gtest.h>

#include <vector>

#include "platform/math/AnimationCurve.h"

namespace platform {
namespace {

TEST(AnimationCurveTest, SmoothTangentsWeightSlopesByTheOppositeSegment) {
  // Uneven segments: 2800 long rising by 198, then 5600 long falling by 200.
  AnimationCurve curve;
  curve.AddKey(0, 2);
  curve.AddKey(2800, 200);
  curve.AddKey(8400, 0);
  curve.SmoothTangents();
  const float left = 198.0f / 2800.0f;
  const float right = -200.0f / 5600.0f;
  const float inner = (left * 5600.0f + right * 2800.0f) / 8400.0f;
  const std::vector<float> expected = {left, inner, right};
  ASSERT_EQ(curve.length(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(curve.keys()[i].inTangent, expected[i]) << i;
    EXPECT_FLOAT_EQ(curve.keys()[i].outTangent, expected[i]) << i;
  }
  // Cubic Hermite inside the first segment at s = 0.25.
  const float s = 0.25f;
  const float hermite = (2 * s * s * s - 3 * s * s + 1) * 2 + (s * s * s - 2 * s * s + s) * 2800 * left +
                        (-2 * s * s * s + 3 * s * s) * 200 + (s * s * s - s * s) * 2800 * inner;
  EXPECT_NEAR(curve.Evaluate(700), hermite, 1e-3f);
}

TEST(AnimationCurveTest, ConstructorFlagKeepsTangentsSmoothAsKeysArrive) {
  AnimationCurve curve(true);
  curve.AddKey(8400, 0);
  curve.AddKey(0, 2);
  curve.AddKey(2800, 200);
  EXPECT_FLOAT_EQ(curve.keys()[0].outTangent, 198.0f / 2800.0f);
  EXPECT_FLOAT_EQ(curve.keys()[1].inTangent,
                  (198.0f / 2800.0f * 5600.0f - 200.0f / 5600.0f * 2800.0f) / 8400.0f);
  const AnimationCurve fromList({Keyframe(2, 4), Keyframe(0, 0)}, true);
  EXPECT_FLOAT_EQ(fromList.keys()[0].outTangent, 2.0f);
  EXPECT_NEAR(fromList.Evaluate(1), 2.0f, 1e-6f);  // end slopes on a two-key curve make it a line
}

TEST(AnimationCurveTest, EvaluateClampsOutsideTheKeysAndHandlesFewKeys) {
  const AnimationCurve empty;
  EXPECT_EQ(empty.Evaluate(3), 0.0f);
  AnimationCurve single;
  single.AddKey(5, 7);
  EXPECT_EQ(single.Evaluate(-100), 7.0f);
  EXPECT_EQ(single.Evaluate(100), 7.0f);

  AnimationCurve curve({Keyframe(0, 2), Keyframe(10, 20), Keyframe(30, 0)}, true);
  EXPECT_EQ(curve.Evaluate(-5), 2.0f);
  EXPECT_EQ(curve.Evaluate(31), 0.0f);
  EXPECT_EQ(curve.Evaluate(10), 20.0f);
  EXPECT_NEAR(curve.Evaluate(0), 2.0f, 1e-6f);
}

TEST(AnimationCurveTest, FlatTangentsEaseAndLinearCurvesAreLines) {
  const AnimationCurve eased({Keyframe(0, 0), Keyframe(1, 1)});
  EXPECT_NEAR(eased.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(eased.Evaluate(0.25f), 0.15625f, 1e-6f);

  const AnimationCurve line = AnimationCurve::Linear(0, 0, 10, 20);
  for (float t : {0.0f, 2.5f, 5.0f, 9.0f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-4f) << t;
  EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 9).length(), 1);
  const AnimationCurve constant = AnimationCurve::Constant(0, 1, 4);
  EXPECT_EQ(constant.Evaluate(0.3f), 4.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesDuplicateTimes) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(5, 1), 0);
  EXPECT_EQ(curve.AddKey(1, 2), 0);
  EXPECT_EQ(curve.AddKey(3, 3), 1);
  EXPECT_EQ(curve.AddKey(3, 9), -1);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[1].value, 3.0f);
  const AnimationCurve deduped({Keyframe(1, 1), Keyframe(1, 5), Keyframe(0, 0)});
  ASSERT_EQ(deduped.length(), 2);
  EXPECT_EQ(deduped.keys()[1].value, 1.0f);
}

}  // namespace
}  // namespace platform
