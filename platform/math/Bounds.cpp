#include "platform/math/Bounds.h"

#include <utility>

namespace platform {

bool Bounds::Contains(const Vector3& point) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  for (int i = 0; i < 3; ++i) {
    if (point[i] < lo[i] || point[i] > hi[i]) return false;
  }
  return true;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  const Vector3 otherLo = other.min();
  const Vector3 otherHi = other.max();
  for (int i = 0; i < 3; ++i) {
    if (lo[i] > otherHi[i] || hi[i] < otherLo[i]) return false;
  }
  return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  Vector3 r;
  for (int i = 0; i < 3; ++i) r[i] = Scalar::Clamp(point[i], lo[i], hi[i]);
  return r;
}

float Bounds::SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).lengthSquared(); }

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  float tEnter = 0.0f;
  float tExit = Scalar::Infinity;
  for (int i = 0; i < 3; ++i) {
    const float o = ray.origin[i];
    const float d = ray.direction[i];
    if (Scalar::Abs(d) < 1e-12f) {
      // Parallel to this slab: a miss unless the origin lies within it.
      if (o < lo[i] || o > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - o) / d;
    float t1 = (hi[i] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = Scalar::Max(tEnter, t0);
    tExit = Scalar::Min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  distance = tEnter;
  return true;
}

}  // namespace platform
