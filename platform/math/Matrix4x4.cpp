#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace platform {

Vector4 Matrix4x4::GetColumn(int column) const {
  return {(*this)(0, column), (*this)(1, column), (*this)(2, column), (*this)(3, column)};
}

Vector4 Matrix4x4::GetRow(int row) const {
  return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
}

void Matrix4x4::SetColumn(int column, const Vector4& v) {
  for (int row = 0; row < 4; ++row) (*this)(row, column) = v[row];
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
  for (int column = 0; column < 4; ++column) (*this)(row, column) = v[column];
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) { return TRS(v, Quaternion::identity(), Vector3::one()); }

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(const Vector3& v) { return TRS(Vector3::zero(), Quaternion::identity(), v); }

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  float rot[9];
  rotation.normalized().ToMatrix(rot);
  Matrix4x4 r;
  r.SetColumn(0, Vector4{rot[0], rot[3], rot[6], 0.0f} * scale.x);
  r.SetColumn(1, Vector4{rot[1], rot[4], rot[7], 0.0f} * scale.y);
  r.SetColumn(2, Vector4{rot[2], rot[5], rot[8], 0.0f} * scale.z);
  r.SetColumn(3, ToVector4(position, 1.0f));
  return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
  return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::one());
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovDeg * Scalar::Deg2Rad * 0.5f);
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
      r(row, column) = sum;
    }
  }
  return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  Vector4 r;
  for (int row = 0; row < 4; ++row) r[row] = Vector4::Dot(a.GetRow(row), v);
  return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int column = 0; column < 4; ++column) {
    if (a.GetColumn(column) != b.GetColumn(column)) return false;
  }
  return true;
}

namespace {

// The cofactor expansion shared by determinant() and inverse(): fills `inv` with the adjugate and
// returns the determinant.
float Cofactors(const Matrix4x4& mat, std::array<float, 16>& inv) {
  const auto& m = mat.m;
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

}  // namespace

float Matrix4x4::determinant() const {
  std::array<float, 16> adjugate{};
  return Cofactors(*this, adjugate);
}

Matrix4x4 Matrix4x4::inverse() const {
  Matrix4x4 r;
  const float det = Cofactors(*this, r.m);
  if (det == 0.0f || !std::isfinite(det)) return zero();
  for (float& v : r.m) v /= det;
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) r(column, row) = (*this)(row, column);
  }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector4 r = *this * ToVector4(p, 1.0f);
  return Vector3{r.x, r.y, r.z} / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return MultiplyVector(p) + ToVector3(GetColumn(3));
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return ToVector3(GetColumn(0)) * v.x + ToVector3(GetColumn(1)) * v.y + ToVector3(GetColumn(2)) * v.z;
}

}  // namespace platform
