#include "vehicle/sim/VT_Core.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/math/Scalar.h"
#include "vehicle/sim/VT_CarSettings.h"
#include "vehicle/sim/VT_WheelCollider.h"

namespace vehicle {

using platform::Vector3;
using platform::Scalar::Clamp01;

namespace {
// A ratio whose divisor is not positive counts as 0 (keeps NaN out of the engine speed).
float Ratio(float a, float b) { return b > 0 ? a / b : 0.0f; }
float WheelSpeed(const platform::Handle<VT_WheelCollider>& w) { return w ? w->wheelRPMToSpeed : 0.0f; }
}  // namespace

float VT_Core::stepLength() const { return platform::Time::physicsDeltaTime(); }

float VT_Core::_gasInput() const { return changingGear || cutGas ? 0.0f : Clamp01(gasInput); }

void VT_Core::OnCreate() {
  VT_CarSettings* settings = VT_CarSettings::Instance();
  if (settings != nullptr && settings->overrideFixedTimeStep)
    platform::Time::setPhysicsDeltaTime(settings->fixedTimeStep);
  rigid = FindComponent<platform::Rigidbody>();
  if (rigid != nullptr && settings != nullptr) rigid->set_maxAngularVelocity(settings->maxAngularVelocity);
  const std::pair<platform::Handle<VT_WheelCollider>*, platform::Handle<platform::Transform>*> pairs[] = {
      {&FLCollider, &FLWheel}, {&FRCollider, &FRWheel}, {&RLCollider, &RLWheel}, {&RRCollider, &RRWheel}};
  for (auto [collider, model] : pairs) {
    if (*collider) (*collider)->wheelModel = *model;
  }
  for (size_t i = 0; i < ExtraRearWheelsCollider.size() && i < ExtraRearWheelsTransform.size(); ++i) {
    if (ExtraRearWheelsCollider[i]) ExtraRearWheelsCollider[i]->wheelModel = ExtraRearWheelsTransform[i];
  }
  TorqueCurve(false);
}

void VT_Core::TorqueCurve(bool force) {
  bool created = false;
  const size_t gears = static_cast<size_t>(std::max(totalGears, 1));
  if (maxGearSpeed.size() != gears) {
    maxGearSpeed.assign(gears, 0);
    created = true;
  }
  if (targetGearSpeed.size() != gears - 1) {
    targetGearSpeed.assign(gears - 1, 0);
    created = true;
  }
  if (!hasEngineCurve) {
    engineCurve = platform::AnimationCurve(true);
    hasEngineCurve = true;
  } else if (!created && !force) {
    return;
  }
  auto hasKeyAt = [&](float t) {
    return std::any_of(engineCurve.keys().begin(), engineCurve.keys().end(),
                       [t](const platform::Keyframe& k) { return k.time == t; });
  };
  auto addKey = [&](float t, float v) {
    if (!hasKeyAt(t)) engineCurve.AddKey(t, v);
  };
  for (size_t i = 0; i < gears; ++i) {
    const float f = Clamp01(static_cast<float>(i + 1) / static_cast<float>(gears));
    maxGearSpeed[i] = f * maxspeed * 1.1f;
    if (i + 1 < gears) targetGearSpeed[i] = f * maxspeed;
    addKey(0, engineTorque / 100);
    addKey(minEngineRPM + 0.3f * (maxEngineRPM - minEngineRPM), engineTorque);
    addKey(1.2f * maxEngineRPM, 0);
  }
}

void VT_Core::EngineRPM() {
  backWheelSpeed = WheelSpeed(RLCollider) + WheelSpeed(RRCollider);
  const size_t gear = static_cast<size_t>(std::clamp(currentGear, 0, static_cast<int>(maxGearSpeed.size()) - 1));
  const float top = maxGearSpeed.empty() ? 0.0f : maxGearSpeed[gear];
  const float w = Clamp01((1 - clutchInput) * Ratio(backWheelSpeed * static_cast<float>(direction) * 0.5f, top));
  changeRPM = Clamp01(w + clutchInput * _gasInput() + idleInput);
  const float target = maxEngineRPM * 1.1f * changeRPM;
  tempRPM = platform::Scalar::MoveTowards(rawEngineRPM, target, engineInertia * 100);
  rawEngineRPM = std::clamp(tempRPM, 0.0f, 1.1f * maxEngineRPM);
  const float dt = stepLength();
  const float a = 5 * dt;
  const float b = 50 * dt;
  const float t = Clamp01(a + (b - a) * Clamp01(Ratio(rawEngineRPM, maxEngineRPM)));
  engineRPM = engineRPM + (rawEngineRPM - engineRPM) * t;
}

void VT_Core::Velocity() {
  speed = rigid != nullptr ? rigid->velocity().length() * 3.6f : 0.0f;
  steerAngle =
      maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * Clamp01(Ratio(speed, highSpeedSteerAngleAtSpeed));
}

void VT_Core::Clutch() {
  idleInput = engineRunning ? 1 - Clamp01(Ratio(engineRPM, minEngineRPM)) : 0.0f;
  const float r = Clamp01(5 * stepLength());
  if (currentGear != 0) {
    const float target = changingGear ? 1.0f : 0.0f;
    clutchInput += (target - clutchInput) * r;
  } else {
    const float first = targetGearSpeed.empty() ? 0.0f : targetGearSpeed[0];
    tempClutch = clutchInertia * (1 - Clamp01(Ratio(backWheelSpeed * 0.5f, first)));
    const float target = 1 + (tempClutch - 1) * std::min(std::fabs(_gasInput()), 1.0f);
    clutchInput += (target - clutchInput) * r;
  }
  if (cutGas || handbrakeInput >= 0.1f) clutchInput = 1;
  clutchInput = Clamp01(clutchInput);
}

void VT_Core::SleepBody() {
  const float v = rigid != nullptr ? rigid->velocity().length() : 0.0f;
  const float w = rigid != nullptr ? rigid->angularVelocity().length() : 0.0f;
  sleepingRigid = std::fabs(steerInput) < sleepCar && std::fabs(_gasInput()) < sleepCar && v < sleepCar && w < sleepCar;
}

void VT_Core::AntiRollBars() {
  if (rigid == nullptr) return;
  // Where the bars push on a grounded wheel: along its up at its centre, read once for the roll
  // and the pitch bars. No collider for a wheel off the ground.
  struct Push {
    const platform::WheelCollider* collider = nullptr;
    Vector3 up;
    Vector3 at;
  };
  auto travel = [](const platform::Handle<VT_WheelCollider>& w, platform::WheelContact& hit, bool& grounded,
                   float& roll) {
    roll = 1;
    grounded = false;
    if (!w) return Push{};
    const platform::WheelCollider* c = w->wheelCollider();
    if (c == nullptr) return Push{};
    grounded = c->ReadGroundContact(&hit);
    if (!grounded) return Push{};
    const platform::Transform& t = c->transform();
    roll = Ratio(-t.InverseTransformPoint(hit.point).y - c->radius, c->suspensionDistance);
    return Push{c, t.up(), t.position()};
  };
  auto push = [&](const Push& wheel, float sign, float force) {
    if (wheel.collider != nullptr) rigid->AddForceAtPosition(wheel.up * (sign * force), wheel.at);
  };
  const Push fl = travel(FLCollider, FLHit, isFLHit, FLRoll);
  const Push fr = travel(FRCollider, FRHit, isFRHit, FRRoll);
  frontRollH = (FLRoll - FRRoll) * antiRollFrontHorizontal;
  push(fl, -1, frontRollH);
  push(fr, 1, frontRollH);
  const Push rl = travel(RLCollider, RLHit, isRLHit, RLRoll);
  const Push rr = travel(RRCollider, RRHit, isRRHit, RRRoll);
  rearRollH = (RLRoll - RRRoll) * antiRollRearHorizontal;
  push(rl, -1, rearRollH);
  push(rr, 1, rearRollH);
  frontRollV = (FLRoll - RLRoll) * antiRollVertical;
  rearRollV = (FRRoll - RRRoll) * antiRollVertical;
  // Without a pitch bar there is nothing to push (the grounded wheels' bars above woke the body).
  if (antiRollVertical == 0) return;
  push(fl, -1, frontRollV);
  push(rl, 1, frontRollV);
  push(fr, -1, rearRollV);
  push(rr, 1, rearRollV);
}

void VT_Core::RevLimiter() {
  if (useRevLimiter && engineRPM >= 1.05f * maxEngineRPM) {
    cutGas = true;
  } else if (engineRPM < maxEngineRPM) {
    cutGas = false;
  }
}

void VT_Core::TractionHelper() {
  if (rigid == nullptr) return;
  const platform::Transform& t = transform();
  Vector3 v = rigid->velocity();
  const Vector3 up = t.up();
  v -= up * Vector3::Dot(v, up);
  v = v.length() > 0.00001f ? v / v.length() : Vector3::zero();
  angle = -std::asin(std::clamp(Vector3::Dot(up, Vector3::Cross(t.forward(), v)), -1.0f, 1.0f));
  angularVelo = rigid->angularVelocity().y;
  for (auto* w : {&FLCollider, &FRCollider}) {
    if (!*w || (*w)->wheelCollider() == nullptr) continue;
    const float steer = (*w)->wheelCollider()->steerAngle;
    (*w)->tractionHelpedSidewaysStiffness =
        angle * steer < 0 ? 1 - Clamp01(tractionHelperStrength * std::fabs(angularVelo)) : 1.0f;
  }
}

void VT_Core::ESPCheck() {
  auto slip = [](const platform::Handle<VT_WheelCollider>& w, platform::WheelContact& hit) {
    if (!w || w->wheelCollider() == nullptr) return 0.0f;
    if (!w->wheelCollider()->ReadGroundContact(&hit)) return 0.0f;
    return hit.sidewaysSlip;
  };
  frontSlip = slip(FLCollider, FLHit) + slip(FRCollider, FRHit);
  rearSlip = slip(RLCollider, RLHit) + slip(RRCollider, RRHit);
  overSteering = std::fabs(frontSlip) >= ESPThreshold;
  underSteering = std::fabs(rearSlip) >= ESPThreshold;
}

void VT_Core::StartChangingGear(int gear) { StartRoutine(ChangingGear(gear)); }

platform::Routine VT_Core::ChangingGear(int gear) {
  changingGear = true;
  if (gear == -1) {
    co_await platform::WaitGameSeconds(gearShiftingDelay);
    currentGear = 0;
    direction = -1;
  } else {
    currentGear = std::clamp(gear, 0, std::max(totalGears - 1, 0));
    direction = 1;
  }
  changingGear = false;
}

}  // namespace vehicle
