/*
 * Keeps a body's settings in plain fields and mirrors them into a Bullet body, which is reachable
 * only while state_ is set. Setters store the field first, so a value given without a Bullet body
 * is kept; changes of mass, kinematic flag or constraints then go through Refit to the world.
 * Forces, torques and sleep act on the Bullet body directly and are dropped when there is none.
 * Bullet places a body at its centre of mass while the transform sits at the object's origin, so
 * poses and lever arms are converted between the two.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using namespace physics_detail;

ENGINE_REGISTER(Rigidbody)

void Rigidbody::Describe(content::Fields<Rigidbody>& f) {
  f.Add("mass", &Rigidbody::mass_)
      .Add("drag", &Rigidbody::drag_)
      .Add("angularDrag", &Rigidbody::angularDrag_)
      .Add("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
      .Add("useGravity", &Rigidbody::useGravity_)
      .Add("isKinematic", &Rigidbody::isKinematic_)
      .Add("constraints", &Rigidbody::constraints_)
      .Custom("centerOfMass", [](Rigidbody& self, const content::Json& json, content::LoadContext& ctx) {
        content::ReadValue(json, self.centerOfMass_, ctx);
        // Marks the centre as given explicitly; set_centerOfMass also reads this flag to tell a
        // first value from a repeated one.
        self.centerOfMassSet_ = true;
      });
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The engine or its physics system may already be gone at teardown, so both are looked up
  // without assuming they exist.
  if (state_ != nullptr) {
    if (Engine* e = Engine::TryCurrent()) {
      if (auto* w = e->FindSystem<PhysicsWorld>()) w->RemoveBody(*this);
    }
  }
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (Engine* e = Engine::TryCurrent()) {
    if (auto* w = e->FindSystem<PhysicsWorld>()) w->RemoveBody(*this);
  }
}

namespace {
void Refit(Rigidbody& body) {
  if (body.state() != nullptr) PhysicsWorld::Current().RefitBody(body);
}
}  // namespace

void Rigidbody::set_mass(float mass) {
  // The floor keeps the inverse mass finite, and Bullet takes a mass of 0 to mean an immovable
  // body: set_mass(0) stores 1e-7.
  mass_ = std::max(mass, 1e-7f);
  Refit(*this);
}
void Rigidbody::set_drag(float drag) { drag_ = std::max(drag, 0.0f); }
void Rigidbody::set_angularDrag(float drag) { angularDrag_ = std::max(drag, 0.0f); }
void Rigidbody::set_useGravity(bool on) {
  useGravity_ = on;
  if (state_ != nullptr) state_->rb->setGravity(on ? ToBt(PhysicsWorld::Current().gravity()) : btVector3(0, 0, 0));
}
void Rigidbody::set_isKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  Refit(*this);
}
void Rigidbody::set_constraints(int flags) {
  constraints_ = flags;
  Refit(*this);
}

Vector3 Rigidbody::velocity() const { return state_ != nullptr ? FromBt(state_->rb->getLinearVelocity()) : velocity_; }
void Rigidbody::set_velocity(const Vector3& v) {
  velocity_ = v;
  if (state_ != nullptr && !isKinematic_) {
    state_->rb->setLinearVelocity(ToBt(v));
    // Writing a zero velocity leaves a sleeping body asleep.
    if (v.lengthSquared() > 0) WakeUp();
  }
}
Vector3 Rigidbody::angularVelocity() const {
  return state_ != nullptr ? FromBt(state_->rb->getAngularVelocity()) : angularVelocity_;
}
void Rigidbody::set_angularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (state_ != nullptr && !isKinematic_) state_->rb->setAngularVelocity(ToBt(w));
}

void Rigidbody::set_centerOfMass(const Vector3& local) {
  // Re-deriving the same marker every step gives last-bit differences: those are no change.
  const bool changed = !centerOfMassSet_ || (local - centerOfMass_).lengthSquared() > 1e-10f;
  centerOfMass_ = local;
  centerOfMassSet_ = true;
  if (!changed || state_ == nullptr) return;
  // Keep the object where it is and the velocity of the material points.
  BodyState& s = *state_;
  // Read before Refit, which moves the centre that these velocities refer to.
  const btVector3 oldComWorld = s.rb->getCenterOfMassPosition();
  const btVector3 lin = s.rb->getLinearVelocity();
  const btVector3 ang = s.rb->getAngularVelocity();
  Refit(*this);
  const btVector3 newComWorld = s.rb->getCenterOfMassPosition();
  // The same motion seen from the new centre: turning at (0, 0, 2) with the centre shifted by (1,
  // 0, 0) adds (0, 2, 0) to the linear velocity.
  s.rb->setLinearVelocity(lin + ang.cross(newComWorld - oldComWorld));
  s.rb->setAngularVelocity(ang);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (state_ != nullptr) return FromBt(state_->rb->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass_);
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  if (state_ == nullptr) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
  const btRigidBody& rb = *state_->rb;
  return FromBt(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

// The mass felt by a push at the point along a direction, which must be unit length. An inverse
// mass of 0.5 plus a turning term of 0.5 gives 1; through the centre of mass the turning term
// vanishes and the full mass remains. Returns 0 for a kinematic body or one without state.
float Rigidbody::EffectiveMass(const Vector3& worldPoint, const Vector3& direction) const {
  if (state_ == nullptr || isKinematic_) return 0;
  const btRigidBody& rb = *state_->rb;
  const btVector3 r = ToBt(worldPoint) - rb.getCenterOfMassPosition();
  const btVector3 rxd = r.cross(ToBt(direction));
  const btScalar k = rb.getInvMass() + rxd.dot(rb.getInvInertiaTensorWorld() * rxd);
  return k > 0 ? static_cast<float>(1 / k) : 0.0f;
}

void Rigidbody::AddForce(const Vector3& force, ForceKind mode) { AddForceAtPosition(force, worldCenterOfMass(), mode); }

void Rigidbody::AddRelativeForce(const Vector3& force, ForceKind mode) {
  AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceKind mode) {
  if (state_ == nullptr || isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  // Bullet does not integrate a sleeping body, so it is woken first, even for a zero force.
  if (state_->sleeping) WakeUp();
  const btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
  switch (mode) {
    case ForceKind::Force:
      rb.applyForce(ToBt(force), rel);
      break;
    case ForceKind::Acceleration:
      // Multiplies by the mass: 3 on a body of mass 4 applies a force of 12. Forces accumulate for
      // the next step, whereas the impulse kinds below change the velocity at once.
      rb.applyForce(ToBt(force) * (1 / rb.getInvMass()), rel);
      break;
    case ForceKind::Impulse:
      rb.applyImpulse(ToBt(force), rel);
      break;
    case ForceKind::VelocityChange:
      rb.applyImpulse(ToBt(force) * (1 / rb.getInvMass()), rel);
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceKind mode) {
  if (state_ == nullptr || isKinematic_) return;
  btRigidBody& rb = *state_->rb;
  if (state_->sleeping) WakeUp();
  btVector3 t = ToBt(torque);
  if (mode == ForceKind::Acceleration || mode == ForceKind::VelocityChange) {
    // Multiplies by the world inertia tensor, so that the result no longer depends on how the mass
    // is spread.
    t = rb.getInvInertiaTensorWorld().inverse() * t;
  }
  if (mode == ForceKind::Force || mode == ForceKind::Acceleration) {
    rb.applyTorque(t);
  } else {
    rb.applyTorqueImpulse(t);
  }
}

void Rigidbody::Teleport(const Vector3& position, const Quaternion& rotation) {
  transform().SetPositionAndRotation(position, rotation);
  if (state_ == nullptr) return;
  BodyState& s = *state_;
  // Shifts the object's origin to the centre of mass: position (0, 1, 0) with com (0, 0.5, 0) and
  // no rotation puts the Bullet body at (0, 1.5, 0). Velocities are left as they were.
  const btTransform pose =
      btTransform(ToBt(rotation), ToBt(position)) * btTransform(btQuaternion::getIdentity(), s.com);
  s.rb->setWorldTransform(pose);
  s.rb->setInterpolationWorldTransform(pose);
  // Read back from the transform rather than copied from the arguments, since a round trip through
  // a parent can change the last bits.
  s.lastPosition = transform().position();
  s.lastRotation = transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& position) { Teleport(position, transform().rotation()); }
void Rigidbody::MoveRotation(const Quaternion& rotation) { Teleport(transform().position(), rotation); }

bool Rigidbody::IsSleeping() const { return state_ != nullptr && state_->sleeping; }

void Rigidbody::Sleep() {
  if (state_ == nullptr || isKinematic_) return;
  state_->sleeping = true;
  state_->rb->setLinearVelocity(btVector3(0, 0, 0));
  state_->rb->setAngularVelocity(btVector3(0, 0, 0));
  // Forced, because Bullet's plain setter ignores a change away from DISABLE_DEACTIVATION, the
  // state WakeUp leaves.
  state_->rb->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state_ == nullptr || !state_->sleeping) return;
  state_->sleeping = false;
  // From here Bullet does not put the body to sleep by itself.
  state_->rb->forceActivationState(DISABLE_DEACTIVATION);
  state_->rb->activate(true);
}

}  // namespace platform
