#pragma once
// A wheel on a rigid body: a suspension with the wheel's outline and a tyre model, not a
// collider (its contacts raise no contact events).
//
// Model, per physics step before the bodies move:
// - Outline: seven rays in the wheel's plane, from the top of the wheel at full compression
//   (offsets 0, +-0.4, +-0.7, +-0.92 of the radius along its heading) down through the wheel
//   and its travel, ignoring triggers and the colliders of the wheel's own body, sharing one
//   broadphase query per body. The centre ray is cast first; the other six only where the
//   planes of the triangles and box faces under the outline could put a hit higher than the
//   centre's or inside the wheel (a kerb, a step, a wall, a steep slope, a rounded collider),
//   so flat or gently curved ground costs one ray and feels the same. The hit asking for the highest centre carries the suspension; under the
//   centre its normal is the ground's, elsewhere the outline's there (a kerb's edge leans the
//   load back: a bump that takes speed). A hit beyond full compression overlaps the wheel and
//   is pushed out like a contact (a wheel-high step stops the car).
// - Suspension: with compression x the load is
//   spring * (x - (1 - targetPosition) * suspensionDistance) + damper * dx/dt, never below 0,
//   pushed at the wheel's mount along the contact's normal.
// - Slip: forward slip (w r - vx) / max(|w r|, |vx|, 0.5 m/s), clamped to [-1, 1]
//   (positive while spinning under drive, negative while locking); sideways slip
//   vy / max(|v|, 0.5 m/s) (positive while the patch slides to the wheel's right).
// - Friction curve: from 0 up to (extremumSlip, extremumValue) (quadratic, flat at the top),
//   then an ease to (asymptoteSlip, asymptoteValue), then flat; odd in slip. Force = curve
//   * stiffness * load along the ground's forward and sideways directions; the pair is then
//   scaled into the friction ellipse whose axes are the two curves' extremum forces.
// - Spin and force together: the wheel's spin (motor torque, the ground's reaction,
//   wheelDampingRate) and the wheel's share of the body are solved in one implicit step, the
//   curve linearised with at least its chord, so the wheel and the body feel the same force
//   and the patch never slides past rolling within a step. The brake holds the wheel still
//   when its torque suffices, else it takes its full torque off the spin, never reversing it.
// - Static friction: a wheel its brake holds still grips where its patch stopped (below
//   0.25 m/s): the push stops the patch and draws it back to that spot, up to the grip of the
//   ellipse, so a braked car stands still on a slope instead of creeping down it.
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Collider;
class Rigidbody;

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;
  // The curve's factor at a slip (odd in slip), before the stiffness.
  float Evaluate(float slip) const;
  static void Describe(content::Fields<WheelFrictionCurve>& f);
};

struct JointSpring {
  float spring = 35000;
  float damper = 4500;
  float targetPosition = 0.5f;
  static void Describe(content::Fields<JointSpring>& f);
};

struct WheelContact {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0;
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

class WheelCollider : public Component {
 public:
  ENGINE_TYPE(WheelCollider)
  float radius = 0.35f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring;
  Vector3 center;
  float mass = 20;
  float wheelDampingRate = 0.25f;
  float forceAppPointDistance = 0;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction;

  // Inputs, consumed by the following steps.
  float motorTorque = 0;
  float brakeTorque = 0;
  float steerAngle = 0;  // degrees about up, positive to the right

  float rpm() const { return angularVelocity_ * 60.0f / 6.2831853f; }
  bool isGrounded() const { return grounded_; }
  bool ReadGroundContact(WheelContact* hit) const;
  // The wheel's centre at its current suspension travel and its rotation (steer and spin).
  void GetWorldPose(Vector3* position, Quaternion* rotation) const;
  // Box of the wheel at its current travel.
  Bounds bounds() const;
  Rigidbody* attachedRigidbody() const { return body_.get(); }
  // Current travel below the top point (0 = fully compressed).
  float extension() const { return extension_; }

  void OnEnable() override;
  void OnDisable() override;
  // One physics step (the world calls it before the bodies move).
  void Simulate(float dt);

  static void Describe(content::Fields<WheelCollider>& f);

 private:
  friend class PhysicsWorld;
  // The rigid body of the nearest parent (found once).
  Rigidbody* FindBody();
  // What the wheel's outline touches: the contact it stands on (with the centre's extension
  // below the mount) and the deepest overlap beyond full compression.
  struct Volume {
    bool grounded = false;
    float extension = 0;
    RayHit support;
    bool blocked = false;
    RayHit block;  // its distance is the overlap's depth
  };
  Volume Feel(const Vector3& top, const Vector3& up, const Vector3& heading, float r, const Rigidbody* body) const;
  void Bump(const RayHit& block, float dt);
  Handle<Rigidbody> body_;
  // Half the wheel's chord at each ray of its outline, for the radius they were worked out for.
  // What the outline's last bundle of rays found in the world, for the next.
  mutable PhysicsWorld::GatherCache gathered_;
  static constexpr int kOutlineRays = 7;
  float chordRadius_ = -1;
  float halfChords_[kOutlineRays] = {};
  // Wheels simulated on the same body this step (they share the stopping push).
  int bodyWheels_ = 1;
  float angularVelocity_ = 0;  // rad/s
  float spinAngle_ = 0;        // degrees
  float extension_ = 0;
  bool grounded_ = false;
  WheelContact hit_;
  // Static friction: where the held patch gripped, in the space of the collider under it.
  bool sticking_ = false;
  Vector3 anchor_;
  Handle<Collider> anchorCollider_;
  Handle<Rigidbody> anchorBody_;
};

}  // namespace platform
