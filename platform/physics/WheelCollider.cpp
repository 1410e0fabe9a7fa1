#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <iterator>
#include <cmath>

#include "platform/math/Scalar.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

ENGINE_REGISTER(WheelCollider)

namespace {
// Speed below which slips are measured against this instead of the wheel's own speed.
constexpr float kSlipSpeedFloor = 0.5f;
// A held wheel grips where it stands once its patch moves slower than this (m/s).
constexpr float kStickSpeed = 0.25f;
// Share of the distance a gripping patch has crept from where it gripped that is drawn back per step.
constexpr float kStickReturn = 0.2f;
// Distance from that spot (m) the return leaves alone.
constexpr float kStickSlack = 5e-4f;
}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  const float a = std::fabs(slip);
  float v;
  if (extremumSlip <= 0 || a >= asymptoteSlip) {
    v = a >= asymptoteSlip ? asymptoteValue : extremumValue;
  } else if (a <= extremumSlip) {
    const float u = a / extremumSlip;
    v = extremumValue * (2 * u - u * u);
  } else {
    const float w = (a - extremumSlip) / (asymptoteSlip - extremumSlip);
    v = extremumValue + (asymptoteValue - extremumValue) * w * w * (3 - 2 * w);
  }
  return slip < 0 ? -v : v;
}

namespace {
// The slope the spin integration linearises the curve with at `slip`: the tangent on the
// rising part, and never less than the chord from the origin. The chord keeps the ground's
// reaction a pull towards rolling: on the flat and falling parts a tangent of 0 would leave the
// reaction explicit, and a big wheel-sized step of it spins a locked wheel past the rolling
// speed, so the overshoot (positive slip) pushes the car forward again.
float SpinSlope(const WheelFrictionCurve& c, float slip) {
  const float a = std::fabs(slip);
  float tangent = 0;
  if (c.extremumSlip > 0 && a < c.extremumSlip)
    tangent = c.extremumValue * (2 - 2 * a / c.extremumSlip) / c.extremumSlip;
  const float chord = a > 1e-6f ? std::fabs(c.Evaluate(a)) / a : tangent;
  return std::max(tangent, chord);
}
}  // namespace

void WheelFrictionCurve::Describe(content::Fields<WheelFrictionCurve>& f) {
  f.Add("extremumSlip", &WheelFrictionCurve::extremumSlip)
      .Add("extremumValue", &WheelFrictionCurve::extremumValue)
      .Add("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
      .Add("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
      .Add("stiffness", &WheelFrictionCurve::stiffness);
}

void JointSpring::Describe(content::Fields<JointSpring>& f) {
  f.Add("spring", &JointSpring::spring)
      .Add("damper", &JointSpring::damper)
      .Add("targetPosition", &JointSpring::targetPosition);
}

void WheelCollider::Describe(content::Fields<WheelCollider>& f) {
  f.Add("radius", &WheelCollider::radius)
      .Add("suspensionDistance", &WheelCollider::suspensionDistance)
      .Add("suspensionSpring", &WheelCollider::suspensionSpring)
      .Add("center", &WheelCollider::center)
      .Add("mass", &WheelCollider::mass)
      .Add("wheelDampingRate", &WheelCollider::wheelDampingRate)
      .Add("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
      .Add("forwardFriction", &WheelCollider::forwardFriction)
      .Add("sidewaysFriction", &WheelCollider::sidewaysFriction);
}

void WheelCollider::OnEnable() {
  extension_ = suspensionDistance;
  PhysicsWorld::Current().AddWheel(*this);
}

void WheelCollider::OnDisable() {
  if (Engine* e = Engine::TryCurrent()) {
    if (auto* w = e->FindSystem<PhysicsWorld>()) w->RemoveWheel(*this);
  }
  grounded_ = false;
  sticking_ = false;
}

bool WheelCollider::ReadGroundContact(WheelContact* hit) const {
  if (!grounded_) return false;
  if (hit != nullptr) *hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3* position, Quaternion* rotation) const {
  const Transform& t = transform();
  if (position != nullptr) *position = t.TransformPoint(center) - t.up() * extension_;
  if (rotation != nullptr) *rotation = t.rotation() * Quaternion::Euler(spinAngle_, steerAngle, 0);
}

Bounds WheelCollider::bounds() const {
  Vector3 p;
  GetWorldPose(&p, nullptr);
  const float r = radius * std::fabs(transform().worldScale().y);
  return Bounds::FromCenterSize(p, Vector3::one() * (2 * r));
}

Rigidbody* WheelCollider::FindBody() {
  if (!body_) {
    for (SceneObject* o = &owner(); o != nullptr && !body_; o = o->parent()) {
      if (Rigidbody* rb = o->FindComponent<Rigidbody>(); rb != nullptr && rb->isActiveAndEnabled()) body_ = rb;
    }
  }
  return body_.get();
}

namespace {
// Offsets (shares of the radius, along the wheel's heading) of the rays that feel the wheel's
// outline, the one under the centre first.
constexpr float kFan[] = {0, 0.4f, -0.4f, 0.7f, -0.7f, 0.92f, -0.92f};
// How much deeper than the centre ray's (m) the other rays' hits must lie for the fan to be
// left uncast.
constexpr float kFanMargin = 1e-3f;
// Share of a bump's overlap pushed out per step.
constexpr float kBumpReturn = 0.2f;
}  // namespace

WheelCollider::Volume WheelCollider::Feel(const Vector3& top, const Vector3& up, const Vector3& heading, float r,
                                          const Rigidbody* body) const {
  // Rays from the top of the wheel at full compression, one per offset, down through the
  // whole wheel and its travel. A hit a ray at offset x meets t along it asks for the wheel's
  // centre to stand e = t - 2 h below its mount (h: half the wheel's chord there).
  QueryFilter filter;
  filter.includeTriggers = false;
  filter.ignoreBody = body;
  Vector3 along = heading - up * Vector3::Dot(heading, up);
  along = along.lengthSquared() > 1e-12f ? along / along.length() : transform().forward();
  constexpr int kRays = static_cast<int>(std::size(kFan));
  PhysicsWorld::Ray rays[kRays];
  float half[kRays];
  for (int i = 0; i < kRays; ++i) {
    half[i] = halfChords_[i];
    rays[i] = {top + along * (kFan[i] * r) + up * half[i], -up, 2 * half[i] + suspensionDistance};
  }
  RayHit hits[kRays];
  bool found[kRays];
  PhysicsWorld& world = PhysicsWorld::Current();
  // The centre ray first. The others count only where they meet something higher than it
  // (or overlap the wheel); on ground that cannot do that under the outline (flat or gently
  // curved, nothing standing on it) the fan is left uncast and the outcome is the same.
  const PhysicsWorld::RayBundle bundle = world.GatherRays(rays, kRays, filter, &gathered_);
  bundle.Cast(0, 1, hits, found);
  const float centre = found[0] ? hits[0].distance - 2 * half[0] : 0;
  bool fan = found[0] && centre < 0;
  if (!fan) {
    // A ray needs casting where something may lie nearer along it than the depth the centre's
    // hit asks for (anywhere along it when the centre met nothing).
    float nearest[kRays - 1];
    for (int i = 1; i < kRays; ++i) nearest[i - 1] = found[0] ? centre + kFanMargin + 2 * half[i] : 1e30f;
    float limit[kRays - 1];
    std::copy(nearest, nearest + kRays - 1, limit);
    fan = !bundle.Bound(1, kRays - 1, nearest);
    for (int i = 0; i < kRays - 1 && !fan; ++i) fan = nearest[i] < limit[i];
  }
  if (fan) bundle.Cast(1, kRays - 1, hits + 1, found + 1);
  else std::fill(found + 1, found + kRays, false);
  Volume v;
  float deepest = 0;
  for (int i = 0; i < kRays; ++i) {
    if (!found[i]) continue;
    const float share = kFan[i];
    const float x = share * r;
    const float h = half[i];
    const RayHit& hit = hits[i];
    const float e = hit.distance - 2 * h;
    // Within the lower half of the wheel at full compression, the suspension can ride on it.
    if (e >= -h && (!v.grounded || e < v.extension)) {
      v.grounded = true;
      v.extension = e;
      v.support = hit;
      // Under the centre the ground's own normal; elsewhere the wheel's outline meets it.
      if (share != 0) v.support.normal = (up * h - along * x) / r;
    }
    // Beyond full compression it overlaps the wheel itself: a bump stop.
    if (e < 0) {
      const Vector3 out = top - hit.point;
      const float distance = out.length();
      const float depth = r - distance;
      if (depth > deepest) {
        deepest = depth;
        v.blocked = true;
        v.block = hit;
        v.block.normal = distance > 1e-6f ? out / distance : up;
        v.block.distance = depth;
      }
    }
  }
  return v;
}

void WheelCollider::Bump(const RayHit& block, float dt) {
  // The overlapped wheel pushes its share of the body out along the normal: the approach
  // stopped within the step and part of the overlap undone (a wheel-high step stops the car).
  Rigidbody* body = body_.get();
  Rigidbody* ground = block.rigidbody();
  const Vector3 at = block.point;
  const Vector3 groundVelocity = ground != nullptr ? ground->GetPointVelocity(at) : Vector3::zero();
  const float vn = Vector3::Dot(body->GetPointVelocity(at) - groundVelocity, block.normal);
  const float m = body->EffectiveMass(at, block.normal) / static_cast<float>(std::max(bodyWheels_, 1));
  const float push = m / dt * (-vn + kBumpReturn * block.distance / dt);
  if (push <= 0) return;
  body->AddForceAtPosition(block.normal * push, at);
  if (ground != nullptr && ground != body && !ground->isKinematic()) ground->AddForceAtPosition(-block.normal * push, at);
}

void WheelCollider::Simulate(float dt) {
  Rigidbody* body = FindBody();
  const float r = std::max(radius, 0.01f);
  const float inertia = std::max(0.5f * mass * r * r, 1e-4f);
  const float brakeStep = std::max(brakeTorque, 0.0f) * dt / inertia;
  auto brake = [&](float w) {
    if (std::fabs(w) <= brakeStep) return 0.0f;
    return w - Scalar::Sign(w) * brakeStep;
  };
  static_assert(std::size(kFan) == kOutlineRays);
  if (r != chordRadius_) {
    for (size_t i = 0; i < std::size(kFan); ++i) {
      const float x = kFan[i] * r;
      halfChords_[i] = std::sqrt(std::max(r * r - x * x, 0.0f));
    }
    chordRadius_ = r;
  }
  const Transform& t = transform();
  const Vector3 up = t.up();
  const Vector3 top = t.TransformPoint(center);
  const Vector3 steered = steerAngle != 0 ? Quaternion::AngleAxis(steerAngle, up) * t.forward() : t.forward();
  const Volume volume = body != nullptr && dt > 0 ? Feel(top, up, steered, r, body) : Volume{};
  grounded_ = volume.grounded;
  if (volume.blocked) Bump(volume.block, dt);
  if (!grounded_) {
    extension_ = suspensionDistance;
    angularVelocity_ = (angularVelocity_ + motorTorque * dt / inertia) / (1 + wheelDampingRate * dt / inertia);
    angularVelocity_ = brake(angularVelocity_);
    spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt * Scalar::Rad2Deg, 360.0f);
    hit_ = WheelContact{};
    sticking_ = false;
    return;
  }
  const RayHit& ray = volume.support;

  // Suspension.
  extension_ = std::clamp(volume.extension, 0.0f, suspensionDistance);
  const float compression = suspensionDistance - extension_;
  Rigidbody* ground = ray.rigidbody();
  const Vector3 groundVelocity = ground != nullptr ? ground->GetPointVelocity(ray.point) : Vector3::zero();
  const float compressionSpeed = -Vector3::Dot(body->GetPointVelocity(top) - groundVelocity, up);
  const JointSpring& s = suspensionSpring;
  const float load = std::max(
      0.0f, s.spring * (compression - (1 - s.targetPosition) * suspensionDistance) + s.damper * compressionSpeed);
  // The load pushes along the contact's normal: on the ground under the wheel that is the
  // ground's own (a pitched or rolled body gets no sideways push from its springs, so a car at
  // rest on flat ground stays put); on a kerb's edge it leans back, which is the bump.
  const Vector3 n = ray.normal;
  body->AddForceAtPosition(n * load, top);

  // Contact frame and patch velocity.
  Vector3 fwd = steered - n * Vector3::Dot(steered, n);
  fwd = fwd.lengthSquared() > 1e-12f ? fwd / fwd.length() : t.forward();
  const Vector3 side = Vector3::Cross(n, fwd);
  const Vector3 v = body->GetPointVelocity(ray.point) - groundVelocity;
  const float vx = Vector3::Dot(v, fwd);
  const float vy = Vector3::Dot(v, side);

  // The tyre. Each wheel pushes its share of the body (the body's wheels split it evenly).
  const float share = static_cast<float>(std::max(bodyWheels_, 1));
  const float mx = std::max(body->EffectiveMass(ray.point, fwd) / share, 1e-3f);
  const float my = std::max(body->EffectiveMass(ray.point, side) / share, 1e-3f);
  const float fwdPeak = forwardFriction.stiffness * load;
  const float sidePeak = sidewaysFriction.stiffness * load;
  const float ax = std::fabs(forwardFriction.extremumValue * fwdPeak);
  const float ay = std::fabs(sidewaysFriction.extremumValue * sidePeak);
  const float planarBefore = std::sqrt(vx * vx + vy * vy);
  const float rate = dt / inertia;
  const float holdLimit = std::max(brakeTorque, 0.0f);
  // The brake torque that keeps the wheel from turning this step while the ground pushes with `f`.
  auto torqueToHold = [&](float f) { return -(angularVelocity_ / rate + motorTorque - r * f); };

  float fx = 0;
  float fy = 0;
  float spin = angularVelocity_;
  bool held = false;
  bool stuck = false;

  // Static friction: a wheel its brake holds still, on a patch that has (nearly) stopped, grips
  // where it stands. The push stops the patch within the step and draws it back to where it
  // first gripped, so a braked car stands still on any slope its grip can hold instead of
  // creeping down it.
  if (holdLimit > 0 && ground == anchorBody_.get() && planarBefore < kStickSpeed &&
      std::fabs(angularVelocity_ * r) < kStickSpeed) {
    if (!sticking_ || anchorCollider_.get() != ray.collider) {
      anchorCollider_ = ray.collider;
      anchor_ = ray.collider->transform().InverseTransformPoint(ray.point);
    }
    // Creep within a hair of the spot is left alone: positions far from the origin move in
    // steps coarser than the return would ask for, which would keep the car sliding slowly.
    const Vector3 drift = ray.point - ray.collider->transform().TransformPoint(anchor_);
    auto beyond = [](float v) { return Scalar::Sign(v) * std::max(std::fabs(v) - kStickSlack, 0.0f); };
    const float sx = -mx / dt * (vx + kStickReturn * beyond(Vector3::Dot(drift, fwd)) / dt);
    const float sy = -my / dt * (vy + kStickReturn * beyond(Vector3::Dot(drift, side)) / dt);
    const bool withinGrip = ax > 0 && ay > 0 && (sx / ax) * (sx / ax) + (sy / ay) * (sy / ay) <= 1;
    if (withinGrip && std::fabs(torqueToHold(sx)) <= holdLimit) {
      stuck = held = true;
      fx = sx;
      fy = sy;
      spin = 0;
    }
  }
  sticking_ = stuck;
  anchorBody_ = ground;

  if (!stuck) {
    // Rolling and sliding: the force follows the friction curves, solved together with the
    // spin and the body's share (linearised with at least the curve's chord), so the wheel and
    // the body feel the same force and the patch never slides past rolling within a step.
    const float d = std::max({std::fabs(angularVelocity_ * r), std::fabs(vx), kSlipSpeedFloor});
    const float u = angularVelocity_ * r - vx;
    const float slip = std::clamp(u / d, -1.0f, 1.0f);
    const float f0 = forwardFriction.Evaluate(slip) * fwdPeak;
    const float k = fwdPeak * SpinSlope(forwardFriction, slip) / d;
    // Held still by the brake: the patch slides at the body's speed.
    const float locked = (f0 + k * (-vx - u)) / (1 + k * dt / mx);
    const float need = torqueToHold(locked);
    if (holdLimit > 0 && std::fabs(need) <= holdLimit) {
      held = true;
      fx = locked;
      spin = 0;
    } else {
      // Turning: the brake's full torque against the way the wheel is pushed, damping implicit.
      const float torque = motorTorque + (holdLimit > 0 ? Scalar::Sign(need) * holdLimit : 0.0f);
      const float damp = 1 / (1 + rate * wheelDampingRate);
      const float u0 = r * damp * (angularVelocity_ + rate * torque) - vx;
      const float a = damp * r * r / inertia + 1 / mx;
      fx = (f0 + k * (u0 - u)) / (1 + k * dt * a);
      spin = damp * (angularVelocity_ + rate * (torque - r * fx));
      // The brake never turns the wheel the other way round.
      if (holdLimit > 0 && spin * angularVelocity_ < 0) {
        held = true;
        fx = locked;
        spin = 0;
      }
    }
    // Sideways, solved against the body's share the same way.
    const float dy = std::max(planarBefore, kSlipSpeedFloor);
    const float sideSlip = std::clamp(vy / dy, -1.0f, 1.0f);
    const float ky = sidePeak * SpinSlope(sidewaysFriction, sideSlip) / dy;
    fy = -sidewaysFriction.Evaluate(sideSlip) * sidePeak / (1 + ky * dt / my);

    // Friction ellipse whose axes are the two curves' extremum forces; the spin follows the
    // force the body gets.
    if (ax > 0 && ay > 0) {
      const float e = (fx / ax) * (fx / ax) + (fy / ay) * (fy / ay);
      if (e > 1) {
        const float scale = 1 / std::sqrt(e);
        fx *= scale;
        fy *= scale;
        if (!held) {
          const float torque = motorTorque + (holdLimit > 0 ? Scalar::Sign(torqueToHold(fx)) * holdLimit : 0.0f);
          const float damp = 1 / (1 + rate * wheelDampingRate);
          spin = damp * (angularVelocity_ + rate * (torque - r * fx));
          if (holdLimit > 0 && spin * angularVelocity_ < 0) spin = 0;
        }
      }
    }
  }
  angularVelocity_ = spin;
  const float d = std::max({std::fabs(angularVelocity_ * r), std::fabs(vx), kSlipSpeedFloor});
  const float forwardSlip = std::clamp((angularVelocity_ * r - vx) / d, -1.0f, 1.0f);
  const float sidewaysSlip = std::clamp(vy / std::max(planarBefore, kSlipSpeedFloor), -1.0f, 1.0f);

  const Vector3 force = fwd * fx + side * fy;
  const Vector3 at = ray.point + up * forceAppPointDistance;
  body->AddForceAtPosition(force, at);
  if (ground != nullptr && ground != body && !ground->isKinematic()) {
    ground->AddForceAtPosition(-(force + n * load), ray.point);
  }
  spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt * Scalar::Rad2Deg, 360.0f);

  hit_.collider = ray.collider;
  // Reported straight below the wheel's centre, where the suspension's travel is read.
  hit_.point = top - up * (extension_ + r);
  hit_.normal = n;
  hit_.forwardDir = fwd;
  hit_.sidewaysDir = side;
  hit_.force = load;
  hit_.forwardSlip = forwardSlip;
  hit_.sidewaysSlip = sidewaysSlip;
}

}  // namespace platform
