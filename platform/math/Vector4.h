/*
 * Does four-component arithmetic in which w is an ordinary component: it counts in lengths, dot
 * products, interpolation and comparison. Stepping and normalising go to the shared templates,
 * which use the type's length, zero() and operators. The conversions at the end treat w apart: it
 * is supplied on the way in and dropped on the way out.
 */
#pragma once
// 4D vector of floats (homogeneous points, shader-style parameters).
// == and != are approximate: vectors closer than 1e-5 apart compare equal.
#include <stdexcept>

#include "platform/math/Scalar.h"
#include "platform/math/Vector3.h"
#include "platform/math/VectorAlgorithms.h"

namespace platform {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  constexpr float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    if (i == 3) return w;
    throw std::out_of_range("Vector4 index");
  }
  constexpr float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

  // w counts too: (0, 3, 0, 4) has squared length 25, so a point with w = 1 measures longer than
  // its 3D part.
  constexpr float lengthSquared() const { return x * x + y * y + z * z + w * w; }
  float length() const { return Scalar::Sqrt(lengthSquared()); }
  // Scales all four components together, which changes w as well: (0, 0, 3, 4) gives (0, 0, 0.6,
  // 0.8).
  Vector4 normalized() const { return detail::Normalized(*this); }
  void Normalize() { *this = normalized(); }

  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  // The right-hand side is built in full before the assignment, so adding a vector to itself
  // doubles every component.
  constexpr Vector4& operator+=(const Vector4& o) { return *this = {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4& operator-=(const Vector4& o) { return *this = {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4& operator*=(float s) { return *this = {x * s, y * s, z * s, w * s}; }
  constexpr Vector4& operator/=(float s) { return *this = {x / s, y / s, z / s, w / s}; }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // t may lie outside 0..1 and then extrapolates: from 0 to 10, 1.5 gives 15.
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Scalar::Clamp01(t));
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}.length();
  }
  // The distance covers all four components, so a difference in w uses up part of the step.
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
  }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator/(const Vector4& v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
constexpr bool operator==(const Vector4& a, const Vector4& b) {
  return (a - b).lengthSquared() < detail::kVectorEqualitySqr;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

// Explicit conversions: a point gets w = 1 by choice of the caller, a direction w = 0.
constexpr Vector4 ToVector4(const Vector3& v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }
// Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
constexpr Vector3 ToVector3(const Vector4& v) { return {v.x, v.y, v.z}; }

}  // namespace platform
