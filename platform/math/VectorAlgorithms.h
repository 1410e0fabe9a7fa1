#pragma once
// Algorithms shared by Vector2, Vector3 and Vector4. Each works on any vector type V that has
// lengthSquared(), length(), V::Dot, scalar multiplication/division and V::zero().
#include "platform/math/Scalar.h"

namespace platform::detail {

// Squared distance under which two vectors compare equal.
inline constexpr float kVectorEqualitySqr = 1e-10f;
// Length under which a vector counts as zero when normalising.
inline constexpr float kVectorNormalizeEpsilon = 1e-5f;

template <typename V>
V Normalized(const V& v) {
  const float mag = v.length();
  return mag > kVectorNormalizeEpsilon ? v / mag : V::zero();
}

template <typename V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
  const V delta = target - current;
  const float sqrDist = delta.lengthSquared();
  if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / Scalar::Sqrt(sqrDist) * maxDistanceDelta;
}

template <typename V>
V ClampMagnitude(const V& v, float maxLength) {
  const float sqrMag = v.lengthSquared();
  if (sqrMag > maxLength * maxLength) return v * (maxLength / Scalar::Sqrt(sqrMag));
  return v;
}

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
template <typename V>
float Angle(const V& from, const V& to) {
  const float denominator = Scalar::Sqrt(from.lengthSquared() * to.lengthSquared());
  if (denominator < 1e-15f) return 0.0f;
  const float cosine = Scalar::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
  return Scalar::Acos(cosine) * Scalar::Rad2Deg;
}

template <typename V>
V Project(const V& v, const V& onNormal) {
  const float sqrMag = onNormal.lengthSquared();
  if (sqrMag < Scalar::Epsilon) return V::zero();
  return onNormal * (V::Dot(v, onNormal) / sqrMag);
}

template <typename V>
V Reflect(const V& direction, const V& normal) {
  return direction - normal * (2.0f * V::Dot(normal, direction));
}

}  // namespace platform::detail
