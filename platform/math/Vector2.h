#pragma once
// 2D vector of floats. The named directions (zero(), up(), ...) are static constexpr functions.
// == and != are approximate: vectors closer than 1e-5 apart compare equal.
#include <stdexcept>

#include "platform/math/Scalar.h"
#include "platform/math/VectorAlgorithms.h"

namespace platform {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  constexpr float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    throw std::out_of_range("Vector2 index");
  }
  constexpr float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

  constexpr float lengthSquared() const { return x * x + y * y; }
  float length() const { return Scalar::Sqrt(lengthSquared()); }
  Vector2 normalized() const { return detail::Normalized(*this); }
  void Normalize() { *this = normalized(); }
  constexpr void Scale(const Vector2& s) {
    x *= s.x;
    y *= s.y;
  }

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(const Vector2& o) { return *this = {x + o.x, y + o.y}; }
  constexpr Vector2& operator-=(const Vector2& o) { return *this = {x - o.x, y - o.y}; }
  constexpr Vector2& operator*=(float s) { return *this = {x * s, y * s}; }
  constexpr Vector2& operator/=(float s) { return *this = {x / s, y / s}; }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Scalar::Min(a.x, b.x), Scalar::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Scalar::Max(a.x, b.x), Scalar::Max(a.y, b.y)};
  }
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Scalar::Clamp01(t));
  }
  static float Distance(const Vector2& a, const Vector2& b) {
    return Vector2{a.x - b.x, a.y - b.y}.length();
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
  }
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    return detail::ClampMagnitude(v, maxLength);
  }
  static float Angle(const Vector2& from, const Vector2& to) { return detail::Angle(from, to); }
  // Positive when `to` lies counter-clockwise of `from`.
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Scalar::Sign(from.x * to.y - from.y * to.x);
  }
  static Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
    return detail::Reflect(direction, normal);
  }
  // The vector rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }
constexpr bool operator==(const Vector2& a, const Vector2& b) {
  return (a - b).lengthSquared() < detail::kVectorEqualitySqr;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

// 2D vector of ints (grid cells, pixel sizes). Compares exactly.
struct Vector2Int {
  int x = 0;
  int y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

  static constexpr Vector2Int zero() { return {0, 0}; }
  static constexpr Vector2Int one() { return {1, 1}; }

  constexpr int lengthSquared() const { return x * x + y * y; }
  float length() const { return Scalar::Sqrt(static_cast<float>(lengthSquared())); }
  constexpr explicit operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
  static Vector2Int RoundToInt(const Vector2& v) { return {Scalar::RoundToInt(v.x), Scalar::RoundToInt(v.y)}; }
  static Vector2Int FloorToInt(const Vector2& v) { return {Scalar::FloorToInt(v.x), Scalar::FloorToInt(v.y)}; }

  friend constexpr bool operator==(const Vector2Int&, const Vector2Int&) = default;
  friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
    return {a.x + b.x, a.y + b.y};
  }
  friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
    return {a.x - b.x, a.y - b.y};
  }
  friend constexpr Vector2Int operator*(const Vector2Int& v, int s) { return {v.x * s, v.y * s}; }
};

}  // namespace platform
