#pragma once
// Rotation quaternion in the engine's left-handed frame (X right, Y up, Z forward). A positive angle
// about an axis turns clockwise when looking along the axis, so Euler(0, 90, 0) * forward == right.
// Euler angles are degrees applied Z first, then X, then Y: Euler(x, y, z) == qY * qX * qZ.
#include <cmath>

#include "platform/math/Scalar.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The Euler angles of this rotation, each in [0, 360). Near +-90 degrees about X (gimbal lock) the
  // whole turn about the vertical goes into y and z is 0.
  Vector3 angles() const;
  // angles().z alone, without working out the other two.
  float angleZ() const;

  static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
  // The same about an axis already of unit length, which it does not normalize again (several
  // turns about one axis normalize it once).
  static Quaternion AngleUnitAxis(float angleDeg, const Vector3& unitAxis);
  // Angle in degrees (0..360) and unit axis; the identity gives angle 0 about X.
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;
  // Rotation whose forward points along `forward` and whose up is as close to `up` as possible. A zero
  // forward gives the identity; an up parallel to forward turns forward the shortest way instead.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // Shortest rotation taking the direction `from` to the direction `to`.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation along the short way; t is clamped to 0..1.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  // Turns `from` towards `to` by at most `maxDegreesDelta`.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

  static Quaternion Inverse(const Quaternion& q);
  // Angle in degrees (0..180) between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Unit-length copy; a (nearly) zero quaternion gives the identity. Inline: every turn handed to
  // a transform goes through it.
  static Quaternion Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < 1e-6f) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
  }
  void Normalize() { *this = Normalize(*this); }
  Quaternion normalized() const { return Normalize(*this); }
  // The rotation as a 3x3 matrix, row by row (out[row * 3 + column]); for a unit quaternion.
  void ToMatrix(float out[9]) const {
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z;
    const float wx = w * x, wy = w * y, wz = w * z;
    out[0] = 1 - 2 * (yy + zz), out[1] = 2 * (xy - wz), out[2] = 2 * (xz + wy);
    out[3] = 2 * (xy + wz), out[4] = 1 - 2 * (xx + zz), out[5] = 2 * (yz - wx);
    out[6] = 2 * (xz - wy), out[7] = 2 * (yz + wx), out[8] = 1 - 2 * (xx + yy);
  }

  // Half of a turn's angle as its sine and cosine. A caller that turns by fixed angles about axes
  // that change keeps these, so each of its turns costs no sine or cosine.
  struct HalfAngle {
    explicit HalfAngle(float angleDeg);
    float sin;
    float cos;
  };
  // AngleUnitAxis by a kept half angle; the same turn to the bit.
  static Quaternion AngleUnitAxis(const HalfAngle& half, const Vector3& unitAxis) {
    return {unitAxis.x * half.sin, unitAxis.y * half.sin, unitAxis.z * half.sin, half.cos};
  }
};

// A turn about one fixed unit axis, worked out again only when its angle changes to the bit: the
// same turn as AngleUnitAxis, for a part that turns by angles that mostly stay.
class KeptTurn {
 public:
  const Quaternion& About(float angleDeg, const Vector3& unitAxis) {
    if (!known_ || !Scalar::SameBits(angleDeg, angle_)) {
      known_ = true;
      angle_ = angleDeg;
      turn_ = Quaternion::AngleUnitAxis(angleDeg, unitAxis);
    }
    return turn_;
  }

 private:
  bool known_ = false;
  float angle_ = 0;
  Quaternion turn_;
};

// Applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates a vector.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

// Approximate: the same rotation up to float noise (q and -q count as different here).
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace platform
