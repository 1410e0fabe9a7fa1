#pragma once
// 4x4 float matrix acting on column vectors (p' = M * p), stored column by column.
//
// Camera use (world to screen): with the camera's world matrix C = TRS(position, rotation, one),
// clip = Perspective(fov, aspect, near, far) * C.inverse() * (point, 1); the screen point is
// ((clip.x / clip.w + 1) / 2 * width, (clip.y / clip.w + 1) / 2 * height), and clip.w is the depth
// along the camera's forward (points behind the camera have clip.w <= 0).
#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {

struct Matrix4x4 {
  std::array<float, 16> m{};  // m[column * 4 + row]

  constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

  static constexpr Matrix4x4 zero() { return {}; }
  static constexpr Matrix4x4 identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }

  Vector4 GetColumn(int column) const;
  Vector4 GetRow(int row) const;
  void SetColumn(int column, const Vector4& v);
  void SetRow(int row, const Vector4& v);

  static Matrix4x4 Translate(const Vector3& v);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& v);
  // Translation * rotation * scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  // World matrix of an object at `eye` whose forward (+Z) faces `target`; its inverse is a view matrix.
  static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::up());
  // Projection for a view space looking along +Z: `fovDeg` is the vertical field of view; depths
  // near..far map to -1..1 and clip w is the view depth.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);

  float determinant() const;
  // The inverse; a singular matrix gives zero().
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;

  // Full transform with the divide by w (for projections).
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform (ignores the bottom row); the fast path for TRS matrices.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // Rotation and scale only, no translation.
  Vector3 MultiplyVector(const Vector3& v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace platform
