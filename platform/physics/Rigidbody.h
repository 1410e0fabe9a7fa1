#pragma once
// A rigid body: the simulated pose of its object and of every collider below it whose
// nearest rigid body it is. Mass, velocities, damping, gravity, a kinematic flag,
// constraints, forces with the engine's force modes, teleport and sleep.
#include <cstdint>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btDiscreteDynamicsWorld;

namespace platform {

class PhysicsWorld;
namespace physics_detail {
struct BodyState;
void RebuildBody(PhysicsWorld& world, btDiscreteDynamicsWorld& dynamics, BodyState& s);
}  // namespace physics_detail

enum class ForceKind { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Freeze flags (a bit mask).
enum RigidbodyConstraints : int {
  kConstraintsNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

class Rigidbody : public Component {
 public:
  ENGINE_TYPE(Rigidbody)
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float mass);
  float drag() const { return drag_; }
  void set_drag(float drag);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float drag);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void set_maxAngularVelocity(float value) { maxAngularVelocity_ = value; }
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool on);
  int constraints() const { return constraints_; }
  void set_constraints(int flags);

  Vector3 velocity() const;
  void set_velocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void set_angularVelocity(const Vector3& w);
  // Centre of mass in the object's local space (settable at any time).
  Vector3 centerOfMass() const { return centerOfMass_; }
  void set_centerOfMass(const Vector3& local);
  Vector3 worldCenterOfMass() const;
  Vector3 position() const;
  Quaternion rotation() const;
  // Velocity of the body at a world point.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;
  // Mass the body presents to a push at `worldPoint` along the unit `direction` (translation
  // and rotation together). Kinematic bodies answer 0.
  float EffectiveMass(const Vector3& worldPoint, const Vector3& direction) const;

  void AddForce(const Vector3& force, ForceKind mode = ForceKind::Force);
  void AddRelativeForce(const Vector3& force, ForceKind mode = ForceKind::Force);
  void AddTorque(const Vector3& torque, ForceKind mode = ForceKind::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceKind mode = ForceKind::Force);
  // Moves the body (and its object) at once, keeping its velocities.
  void Teleport(const Vector3& position, const Quaternion& rotation);
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(content::Fields<Rigidbody>& f);

  physics_detail::BodyState* state() const { return state_; }
  void set_state(physics_detail::BodyState* state) { state_ = state; }

 private:
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = kConstraintsNone;
  Vector3 centerOfMass_;
  bool centerOfMassSet_ = false;
  // Kept while the body is not in a world.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  physics_detail::BodyState* state_ = nullptr;
  friend class PhysicsWorld;
  friend void physics_detail::RebuildBody(PhysicsWorld&, btDiscreteDynamicsWorld&, physics_detail::BodyState&);
};

}  // namespace platform
