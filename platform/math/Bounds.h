#pragma once
// Axis-aligned box given by its centre and half-size (`extents`): Bounds{center, extents}.
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  static constexpr Bounds FromCenterSize(const Vector3& center, const Vector3& size) {
    return {center, size * 0.5f};
  }
  static constexpr Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void SetMinMax(const Vector3& min, const Vector3& max) { *this = FromMinMax(min, max); }

  // Grows the box to include the point (or the other box).
  constexpr void Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
  }
  constexpr void Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
  }
  // Grows every side by half of `amount`.
  constexpr void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }

  // Inclusive of the faces.
  bool Contains(const Vector3& point) const;
  // Inclusive of touching faces.
  bool Intersects(const Bounds& other) const;
  // The point of the box nearest to `point` (the point itself when inside).
  Vector3 ClosestPoint(const Vector3& point) const;
  // Squared distance from the box to `point`; 0 inside.
  float SqrDistance(const Vector3& point) const;
  // Whether the ray hits the box; `distance` is where it enters (0 when the ray starts inside).
  bool IntersectRay(const Ray& ray, float& distance) const;
  bool IntersectRay(const Ray& ray) const {
    float ignored = 0.0f;
    return IntersectRay(ray, ignored);
  }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace platform
