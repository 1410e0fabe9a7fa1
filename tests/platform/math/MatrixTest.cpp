#include <gtest/gtest.h>

#include "platform/math/Matrix4x4.h"

namespace platform {
namespace {

TEST(Matrix4x4Test, TrsScalesThenRotatesThenMoves) {
  const Vector3 position(1, 2, 3);
  const Quaternion rotation = Quaternion::Euler(0, 90, 0);
  const Vector3 scale(2, 2, 2);
  const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
  EXPECT_EQ(m.MultiplyPoint3x4(Vector3::forward()), position + Vector3(2, 0, 0));
  EXPECT_EQ(m.MultiplyPoint(Vector3::forward()), position + Vector3(2, 0, 0));
  EXPECT_EQ(m.MultiplyVector(Vector3::forward()), Vector3(2, 0, 0));
  EXPECT_EQ(m, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale));
}

TEST(Matrix4x4Test, InverseUndoesTheTransform) {
  const Matrix4x4 m = Matrix4x4::TRS(Vector3(5, -3, 2), Quaternion::Euler(30, 40, 50), Vector3(1, 2, 0.5f));
  EXPECT_EQ(m * m.inverse(), Matrix4x4::identity());
  EXPECT_EQ(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(Vector3(7, 8, 9))), Vector3(7, 8, 9));
  EXPECT_NEAR(m.determinant(), 1.0f, 1e-4f);
  EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero());
  EXPECT_EQ(m.transpose().transpose(), m);
}

TEST(Matrix4x4Test, PerspectiveAndLookAtGiveScreenPositions) {
  const Matrix4x4 projection = Matrix4x4::Perspective(90, 2.0f, 0.5f, 100);
  // Camera at z = -10 looking at the origin.
  const Matrix4x4 view = Matrix4x4::LookAt(Vector3(0, 0, -10), Vector3::zero()).inverse();
  EXPECT_EQ(view.MultiplyPoint3x4(Vector3::zero()), Vector3(0, 0, 10));
  const Matrix4x4 worldToClip = projection * view;

  const Vector4 centre = worldToClip * ToVector4(Vector3::zero(), 1);
  EXPECT_NEAR(centre.w, 10, 1e-4f);
  EXPECT_NEAR(centre.x / centre.w, 0, 1e-6f);
  // With a 90 degree vertical field, a point as far up as it is deep lies on the top edge; the aspect
  // of 2 halves horizontal offsets.
  EXPECT_EQ(worldToClip.MultiplyPoint(Vector3(0, 10, 0)).y, 1.0f);
  EXPECT_NEAR(worldToClip.MultiplyPoint(Vector3(10, 0, 0)).x, 0.5f, 1e-5f);
  EXPECT_NEAR(projection.MultiplyPoint(Vector3(0, 0, 0.5f)).z, -1.0f, 1e-5f);
  EXPECT_NEAR(projection.MultiplyPoint(Vector3(0, 0, 100)).z, 1.0f, 1e-5f);
  // Behind the camera: negative w.
  EXPECT_LT((worldToClip * ToVector4(Vector3(0, 0, -20), 1)).w, 0.0f);
}

TEST(Matrix4x4Test, RowsAndColumns) {
  Matrix4x4 m = Matrix4x4::identity();
  m.SetColumn(3, Vector4(1, 2, 3, 1));
  EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_EQ(m(2, 3), 3.0f);
  m.SetRow(1, Vector4(4, 5, 6, 7));
  EXPECT_EQ(m.GetColumn(0), Vector4(1, 4, 0, 0));
}

}  // namespace
}  // namespace platform
