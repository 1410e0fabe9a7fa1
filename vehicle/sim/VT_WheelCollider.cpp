#include "vehicle/sim/VT_WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "vehicle/sim/VT_CarController.h"

namespace vehicle {

using platform::Vector3;
using platform::Scalar::Clamp01;

ENGINE_REGISTER(VT_WheelCollider)

void VT_WheelCollider::Describe(platform::content::Fields<VT_WheelCollider>& f) {
  f.Add("camber", &VT_WheelCollider::camber);
}

platform::WheelFrictionCurve VT_WheelCollider::SetFrictionCurves(platform::WheelFrictionCurve curve, float extremumSlip,
                                                               float extremumValue, float asymptoteSlip,
                                                               float asymptoteValue) {
  curve.extremumSlip = extremumSlip;
  curve.extremumValue = extremumValue;
  curve.asymptoteSlip = asymptoteSlip;
  curve.asymptoteValue = asymptoteValue;
  return curve;
}

void VT_WheelCollider::OnCreate() {
  car = FindInParents<VT_CarController>();
  rigid = car != nullptr ? car->FindComponent<platform::Rigidbody>() : nullptr;
  platform::WheelCollider* c = wheelCollider();
  if (c == nullptr) return;
  sidewaysFrictionCurve = SetFrictionCurves(c->sidewaysFriction, 0.25f, 1, 0.5f, 0.75f);
  orgSidewaysStiffness = sidewaysFrictionCurve.stiffness;
  if (rigid != nullptr) c->mass = rigid->mass() / 15;
  c->wheelDampingRate = 0.5f;
  c->sidewaysFriction = sidewaysFrictionCurve;
  c->forwardFriction = SetFrictionCurves(c->forwardFriction, 0.2f, 1, 0.8f, 0.75f);
  c->forceAppPointDistance = std::clamp(c->forceAppPointDistance, 0.1f, 1.0f);
}

bool VT_WheelCollider::carActive() const { return car != nullptr && car->isActiveAndEnabled(); }

void VT_WheelCollider::OnPhysicsStep() {
  platform::WheelCollider* c = wheelCollider();
  if (!carActive() || c == nullptr) return;
  const float scaleY = rigid != nullptr ? rigid->transform().worldScale().y : 1.0f;
  wheelRPMToSpeed = c->rpm() * c->radius / 2.9f * scaleY;
  sidewaysFrictionCurve.stiffness = orgSidewaysStiffness * tractionHelpedSidewaysStiffness;
  c->sidewaysFriction = sidewaysFrictionCurve;
}

void VT_WheelCollider::OnUpdate() {
  if (!carActive() || wheelCollider() == nullptr) return;
  VT_CarController& k = *car;
  if (!k.sleepingRigid) {
    WheelAlign();
    if (!enabled()) return;
    WheelCamber();
  }
  const bool front = k.FLCollider == this || k.FRCollider == this;
  const bool rear = k.RLCollider == this || k.RRCollider == this;
  const bool extra = std::any_of(k.ExtraRearWheelsCollider.begin(), k.ExtraRearWheelsCollider.end(),
                                 [this](const auto& w) { return w == this; });
  ApplyMotorTorque(k.engineTorque * 0.5f);
  if (extra && k.applyEngineTorqueToExtraRearWheelColliders) ApplyMotorTorque(k.engineTorque);
  if (front) ApplySteering();
  if (k.handbrakeInput >= 0.1f) {
    if (rear) ApplyBrakeTorque(k.brakeTorque * 0.01f * k.handbrakeInput);
  } else {
    const float b = std::clamp(k.brakeInput, 0.0f, 1.0f);
    ApplyBrakeTorque(front ? k.brakeTorque * b : k.brakeTorque * b * 0.5f);
  }
  if (k.ESP) {
    if (k.underSteering) {
      if (k.RLCollider == this) ApplyBrakeTorque(k.brakeTorque * k.ESPStrength * std::max(-k.frontSlip, 0.0f));
      if (k.RRCollider == this) ApplyBrakeTorque(k.brakeTorque * k.ESPStrength * std::max(k.frontSlip, 0.0f));
    }
    if (k.overSteering) {
      if (k.FLCollider == this) ApplyBrakeTorque(k.brakeTorque * k.ESPStrength * std::max(-k.rearSlip, 0.0f));
      if (k.FRCollider == this) ApplyBrakeTorque(k.brakeTorque * k.ESPStrength * std::max(k.rearSlip, 0.0f));
    }
  }
}

float VT_WheelCollider::TractionControl(float torque, float rpm, float forwardSlip, float strength,
                                        float engineTorque) {
  if (std::fabs(rpm) < 100) return torque;
  const float adjust = forwardSlip * torque * strength;
  if (forwardSlip > 0.25f) return torque - std::clamp(adjust, 0.0f, engineTorque);
  return torque + std::clamp(adjust, -engineTorque, 0.0f);
}

bool VT_WheelCollider::AntiLockReleases(float brake, float forwardSlip, float threshold) {
  return Clamp01(brake) * std::fabs(forwardSlip) >= threshold;
}

void VT_WheelCollider::ApplyMotorTorque(float torque) {
  VT_CarController& k = *car;
  platform::WheelCollider* c = wheelCollider();
  if (k.TCS) {
    platform::WheelContact hit;
    c->ReadGroundContact(&hit);
    torque = TractionControl(torque, c->rpm(), hit.forwardSlip, k.TCSStrength, k.engineTorque);
  }
  if (k.speed > k.maxspeed || !k.engineRunning) torque = 0;
  const float dir = static_cast<float>(k.direction);
  c->motorTorque = k._gasInput() * torque * (1 - k.clutchInput) * k.engineCurve.Evaluate(wheelRPMToSpeed * dir) * dir;
}

void VT_WheelCollider::ApplySteering() {
  const float limit = car->steerAngle;
  wheelCollider()->steerAngle = std::clamp(limit * car->steerInput, -std::fabs(limit), std::fabs(limit));
}

void VT_WheelCollider::ApplyBrakeTorque(float brake) {
  platform::WheelCollider* c = wheelCollider();
  // The handbrake switches the anti-lock rule off from 0.1 on.
  if (car->ABS && car->handbrakeInput < 0.1f) {
    platform::WheelContact hit;
    c->ReadGroundContact(&hit);
    if (AntiLockReleases(brake, hit.forwardSlip, car->ABSThreshold)) brake = 0;
  }
  c->brakeTorque = brake;
}

namespace {
// Equal component by component (a zero of either sign counts as a zero).
bool SameComponents(const platform::Quaternion& a, const platform::Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

void VT_WheelCollider::WheelAlign() {
  platform::WheelCollider* c = wheelCollider();
  platform::Transform* model = wheelModel.get();
  if (model == nullptr) {
    platform::Log::Error(name() + " wheel of the " + car->name() + " is missing wheel model. This wheel is disabled");
    set_enabled(false);
    return;
  }
  const platform::Transform& t = c->transform();
  centerPos = t.TransformPoint(c->center);
  const platform::Quaternion turn = t.rotation();
  const bool grounded = c->ReadGroundContact(&wheelHit);
  // The model stands where the physics wheel does: its centre at the travel its outline found
  // this step, its rim on the ground (a model scaled up or down keeps its rim there), or all the
  // way down when the wheel touches nothing.
  const float scale = transform().localScale().y;
  const float drop = grounded ? c->extension() + c->radius * (1 - scale) : c->suspensionDistance * scale;
  model->set_position(centerPos - turn * Vector3::up() * drop);
  wheelRotation = std::fmod(wheelRotation + c->rpm() * 6 * platform::Time::deltaTime(), 360.0f);
  // The same product as the Euler turn (steering, then roll, then tilt), with the steering and
  // tilt parts kept while their angles stay.
  const platform::Quaternion& steer = modelSteer_.About(c->steerAngle, Vector3::up());
  const platform::Quaternion& tilt = modelTilt_.About(turn.z, Vector3::forward());
  const platform::Quaternion roll = platform::Quaternion::AngleUnitAxis(wheelRotation, Vector3::right());
  model->set_rotation(turn * (steer * roll * tilt));
}

void VT_WheelCollider::WheelCamber() {
  platform::Transform& t = wheelCollider()->transform();
  const float target = t.localPosition().x >= 0 ? camber : -camber;
  // Turning the wheel to the angles it already has leaves it as it is: once a turn gave back
  // the very rotation it started from, it is done again only when something else turned it.
  if (camberSettled_ && target == camberTarget_ && SameComponents(t.localRotation(), camberRotation_)) return;
  const platform::Quaternion before = t.localRotation();
  euler = t.localAngles();
  euler.z = target;
  t.set_localAngles(euler);
  camberTarget_ = target;
  camberRotation_ = t.localRotation();
  camberSettled_ = SameComponents(before, camberRotation_);
}

}  // namespace vehicle
