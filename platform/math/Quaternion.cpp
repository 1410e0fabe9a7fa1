#include "platform/math/Quaternion.h"

#include <cmath>

namespace platform {
namespace {

// Rotation with the given orthonormal basis as its columns (right, up, forward).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  const float trace = r.x + u.y + f.z;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return Quaternion::Normalize(q);
}

float WrapDegrees(double degrees) {
  auto wrapped = static_cast<float>(std::fmod(degrees, 360.0));
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

constexpr double kToDeg = 180.0 / 3.14159265358979323846;

// Row 1 of the rotation matrix Ry * Rx * Rz, (cos x sin z, cos x cos z, -sin x), of a unit rotation,
// with the length of its first two entries (cos x).
struct MiddleRow {
  double m10, m11, m12, cosX;
  explicit MiddleRow(const Quaternion& n) {
    const double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
    m10 = 2.0 * (qx * qy + qw * qz);
    m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    m12 = 2.0 * (qy * qz - qw * qx);
    cosX = std::sqrt(m10 * m10 + m11 * m11);
  }
  // At the lock only y - z (or y + z) is defined: it all goes into y, and z is 0.
  float AngleZ() const { return cosX > 1e-6 ? static_cast<float>(std::atan2(m10, m11) * kToDeg) : 0.0f; }
};

}  // namespace

// A basis axis comes out of normalizing unchanged.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleUnitAxis(yDeg, Vector3::up()) * AngleUnitAxis(xDeg, Vector3::right()) *
         AngleUnitAxis(zDeg, Vector3::forward());
}

float Quaternion::angleZ() const { return WrapDegrees(MiddleRow(Normalize(*this)).AngleZ()); }

Vector3 Quaternion::angles() const {
  const Quaternion n = Normalize(*this);
  const MiddleRow row(n);
  const auto ex = static_cast<float>(std::atan2(-row.m12, row.cosX) * kToDeg);
  const float ez = row.AngleZ();
  // Take y from what is left once x and z are undone. Near the lock z is poorly determined, but its
  // error then is a turn about the vertical and folds into y, so the angles still rebuild this rotation.
  const Quaternion yOnly = n * Inverse(AngleUnitAxis(ex, Vector3::right()) * AngleUnitAxis(ez, Vector3::forward()));
  const double ey = 2.0 * std::atan2(static_cast<double>(yOnly.y), static_cast<double>(yOnly.w)) * kToDeg;
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  const Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  return AngleUnitAxis(angleDeg, n);
}

Quaternion Quaternion::AngleUnitAxis(float angleDeg, const Vector3& n) { return AngleUnitAxis(HalfAngle(angleDeg), n); }

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  const Quaternion n = Normalize(*this);
  const float w = Scalar::Clamp(n.w, -1.0f, 1.0f);
  angleDeg = 2.0f * std::acos(w) * Scalar::Rad2Deg;
  const float s = std::sqrt(1.0f - w * w);
  if (s < 1e-6f) {
    angleDeg = 0.0f;
    axis = Vector3::right();
    return;
  }
  axis = Vector3{n.x / s, n.y / s, n.z / s};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  const Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: half a turn about any axis perpendicular to `from`.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.lengthSquared() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Scalar::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion end = b;
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    end = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  float wa;
  float wb;
  if (cosine > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(cosine);
    const float sinTheta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Normalize(
      {wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z, wa * a.w + wb * end.w});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Scalar::Clamp01(t);
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float wa = 1.0f - t;
  const float wb = t * sign;
  return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Scalar::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float sqrNorm = Dot(q, q);
  if (sqrNorm < 1e-12f) return identity();
  return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float d = Scalar::Min(Scalar::Abs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Scalar::Rad2Deg;
}

Quaternion::HalfAngle::HalfAngle(float angleDeg) {
  const float half = angleDeg * Scalar::Deg2Rad * 0.5f;
  sin = std::sin(half);
  cos = std::cos(half);
}

}  // namespace platform
