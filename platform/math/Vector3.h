#pragma once
// 3D vector of floats in the engine's left-handed frame: X right, Y up, Z forward.
// The named directions (zero(), up(), forward(), ...) are static constexpr functions.
// == and != are approximate: vectors closer than 1e-5 apart compare equal.
#include <stdexcept>

#include "platform/math/Scalar.h"
#include "platform/math/Vector2.h"
#include "platform/math/VectorAlgorithms.h"

namespace platform {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Two components; z stays 0.
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

  constexpr float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    throw std::out_of_range("Vector3 index");
  }
  constexpr float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

  constexpr float lengthSquared() const { return x * x + y * y + z * z; }
  float length() const { return Scalar::Sqrt(lengthSquared()); }
  Vector3 normalized() const { return detail::Normalized(*this); }
  void Normalize() { *this = normalized(); }
  constexpr void Scale(const Vector3& s) {
    x *= s.x;
    y *= s.y;
    z *= s.z;
  }

  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3& operator+=(const Vector3& o) { return *this = {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3& operator-=(const Vector3& o) { return *this = {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3& operator*=(float s) { return *this = {x * s, y * s, z * s}; }
  constexpr Vector3& operator/=(float s) { return *this = {x / s, y / s, z / s}; }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The usual cross product formula; in the left-handed frame Cross(right, up) == forward.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Scalar::Min(a.x, b.x), Scalar::Min(a.y, b.y), Scalar::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Scalar::Max(a.x, b.x), Scalar::Max(a.y, b.y), Scalar::Max(a.z, b.z)};
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Scalar::Clamp01(t));
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.length();
  }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    return detail::ClampMagnitude(v, maxLength);
  }
  // Unsigned angle in degrees, 0..180.
  static float Angle(const Vector3& from, const Vector3& to) { return detail::Angle(from, to); }
  // Angle in degrees, positive when turning `from` towards `to` is a positive rotation about `axis`
  // (left-handed: SignedAngle(forward, right, up) == 90).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Scalar::Sign(Dot(axis, Cross(from, to)));
  }
  static Vector3 Project(const Vector3& v, const Vector3& onNormal) { return detail::Project(v, onNormal); }
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    return detail::Reflect(direction, normal);
  }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr bool operator==(const Vector3& a, const Vector3& b) {
  return (a - b).lengthSquared() < detail::kVectorEqualitySqr;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

inline Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  return v - Project(v, planeNormal);
}

// Explicit conversions between the 2D and 3D vectors: x and y carry over, z is dropped or 0.
constexpr Vector3 ToVector3(const Vector2& v) { return {v.x, v.y, 0.0f}; }
constexpr Vector2 ToVector2(const Vector3& v) { return {v.x, v.y}; }

// 3D vector of ints. Compares exactly.
struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;

  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3Int zero() { return {0, 0, 0}; }
  static constexpr Vector3Int one() { return {1, 1, 1}; }

  constexpr explicit operator Vector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  static Vector3Int RoundToInt(const Vector3& v) {
    return {Scalar::RoundToInt(v.x), Scalar::RoundToInt(v.y), Scalar::RoundToInt(v.z)};
  }
  static Vector3Int FloorToInt(const Vector3& v) {
    return {Scalar::FloorToInt(v.x), Scalar::FloorToInt(v.y), Scalar::FloorToInt(v.z)};
  }

  friend constexpr bool operator==(const Vector3Int&, const Vector3Int&) = default;
  friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend constexpr Vector3Int operator*(const Vector3Int& v, int s) { return {v.x * s, v.y * s, v.z * s}; }
};

}  // namespace platform
