#include "vehicle/sim/VT_CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/util/Format.h"
#include "vehicle/effects/VT_Damage.h"
#include "vehicle/sim/CarSeams.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace VT::Parking {

using engine::Vector3;

ICarLevelReports* CarSeams::level = nullptr;

ENGINE_REGISTER(VT_CarController)

namespace {
int next_spawn_token = 1;
}

std::vector<std::pair<int, VT_CarController::OnCarSpawn>>& VT_CarController::OnCarSpawned() {
  static std::vector<std::pair<int, OnCarSpawn>> listeners;
  return listeners;
}

int VT_CarController::AddCarSpawned(OnCarSpawn listener) {
  OnCarSpawned().emplace_back(next_spawn_token, std::move(listener));
  return next_spawn_token++;
}

void VT_CarController::RemoveCarSpawned(int token) {
  std::erase_if(OnCarSpawned(), [token](const auto& l) { return l.first == token; });
}

template <typename T>
void VT_Core::DescribeCore(engine::content::Fields<T>& f) {
  using C = VT_Core;
  f.Add("COM", &C::COM)
      .Add("FLWheel", &C::FLWheel)
      .Add("FRWheel", &C::FRWheel)
      .Add("RLWheel", &C::RLWheel)
      .Add("RRWheel", &C::RRWheel)
      .Add("FLCollider", &C::FLCollider)
      .Add("FRCollider", &C::FRCollider)
      .Add("RLCollider", &C::RLCollider)
      .Add("RRCollider", &C::RRCollider)
      .Add("ExtraRearWheelsTransform", &C::ExtraRearWheelsTransform)
      .Add("ExtraRearWheelsCollider", &C::ExtraRearWheelsCollider)
      .Add("applyEngineTorqueToExtraRearWheelColliders", &C::applyEngineTorqueToExtraRearWheelColliders)
      .Add("canControl", &C::canControl)
      .Add("engineTorque", &C::engineTorque)
      .Add("brakeTorque", &C::brakeTorque)
      .Add("minEngineRPM", &C::minEngineRPM)
      .Add("maxEngineRPM", &C::maxEngineRPM)
      .Add("engineInertia", &C::engineInertia)
      .Add("useRevLimiter", &C::useRevLimiter)
      .Add("maxSteerAngle", &C::maxSteerAngle)
      .Add("highSpeedSteerAngle", &C::highSpeedSteerAngle)
      .Add("highSpeedSteerAngleAtSpeed", &C::highSpeedSteerAngleAtSpeed)
      .Add("antiRollFrontHorizontal", &C::antiRollFrontHorizontal)
      .Add("antiRollRearHorizontal", &C::antiRollRearHorizontal)
      .Add("antiRollVertical", &C::antiRollVertical)
      .Custom("maxspeed",
              [](T& self, const engine::content::Json& json, engine::content::LoadContext& ctx) {
                engine::content::ReadValue(json, self.maxspeed, ctx);
                if (!(self.maxspeed > 0)) ctx.Fail("a car's top speed must be above 0");
              })
      .Custom("totalGears",
              [](T& self, const engine::content::Json& json, engine::content::LoadContext& ctx) {
                engine::content::ReadValue(json, self.totalGears, ctx);
                if (self.totalGears < 2) ctx.Fail("a car needs at least 2 gears");
              })
      .Add("gearShiftingDelay", &C::gearShiftingDelay)
      .Add("clutchInertia", &C::clutchInertia)
      .Add("ABS", &C::ABS)
      .Add("TCS", &C::TCS)
      .Add("ESP", &C::ESP)
      .Add("tractionHelper", &C::tractionHelper)
      .Add("ABSThreshold", &C::ABSThreshold)
      .Add("TCSStrength", &C::TCSStrength)
      .Add("ESPThreshold", &C::ESPThreshold)
      .Add("ESPStrength", &C::ESPStrength)
      .Add("tractionHelperStrength", &C::tractionHelperStrength)
      .Add("sleepCar", &C::sleepCar);
}

void VT_CarController::Describe(engine::content::Fields<VT_CarController>& f) {
  DescribeCore(f);
  using C = VT_CarController;
  f.Add("resetTimeCheck", &C::resetTimeCheck)
      .Add("trapTag", &C::trapTag)
      .Add("timeAnimTrap", &C::timeAnimTrap)
      .Add("timeAnimObstacle", &C::timeAnimObstacle)
      .Add("maxEnergy", &C::maxEnergy)
      .Add("energyConsumption", &C::energyConsumption)
      .Add("hood", &C::hood)
      .Add("smokeHit", &C::smokeHit)
      .Add("carDamageVfx", &C::carDamageVfx)
      .Add("wheelColliders", &C::wheelColliders)
      .Add("policeDecal", &C::policeDecal)
      .Add("policeLight", &C::policeLight);
}

void VT_CarController::OnStart() {
  const auto listeners = OnCarSpawned();
  for (const auto& [token, listener] : listeners) listener(*this);
  EngineStarted = false;
  isTimeUp = false;
  currentGear = 0;
  changingGear = false;
  NGear = false;
  PGear = true;
  colliding = false;
  energy = maxEnergy;
  ChangeEngine(false);
  VT_CarSettings* settings = VT_CarSettings::Instance();
  if (settings != nullptr && settings->runEngineAtAwake) StartRoutine(StartEngineDelayed(settings->engineStartDelay));
}

engine::Routine VT_CarController::StartEngineDelayed(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  ChangeEngine(true);
}

void VT_CarController::ChangeEngine(bool running) {
  if (EngineStarted) {
    engineRunning = running;
    canControl = running;
  }
}

void VT_CarController::SetMaxSpeed(float maxSpeed) {
  maxspeed = maxSpeed;
  TorqueCurve(true);
}

void VT_CarController::OnFixedUpdate() {
  EngineRPM();
  Velocity();
  if (!canControl) return;
  GearBox();
  Clutch();
  ResetCar();
  Fuel();
  SleepBody();
  (void)InverseDirect();
  AntiRollBars();
  RevLimiter();
  if (tractionHelper) TractionHelper();
  if (ESP) ESPCheck();
  if (COM && rigid != nullptr) rigid->set_centerOfMass(transform().InverseTransformPoint(COM->position()));
  CountDownResetCar();
}

void VT_CarController::GearBox() {
  if (changingGear || direction == -1) return;
  VT_CarSettings* settings = VT_CarSettings::Instance();
  const float forward = rigid != nullptr ? transform().InverseTransformDirection(rigid->velocity()).z : 0.0f;
  if (brakeInput > 0.1f && forward < 0.1f && settings != nullptr && settings->autoReverse) {
    StartChangingGear(-1);
    return;
  }
  const size_t g = static_cast<size_t>(currentGear);
  const bool rolling = FLCollider && FLCollider->wheelCollider() != nullptr && FLCollider->wheelCollider()->rpm() > 0;
  if (currentGear < totalGears - 1 && g < targetGearSpeed.size() && speed >= targetGearSpeed[g] && rolling) {
    StartChangingGear(currentGear + 1);
  }
  if (currentGear > 0 && speed < 0.8f * targetGearSpeed[static_cast<size_t>(currentGear - 1)] && direction != -1) {
    StartChangingGear(currentGear - 1);
  }
}

void VT_CarController::ResetCar() {
  VT_CarSettings* settings = VT_CarSettings::Instance();
  if (settings == nullptr || !settings->autoReset || rigid == nullptr || rigid->isKinematic()) return;
  const float roll = transform().eulerAngles().z;
  if (speed < 5 && roll > 60 && roll < 300) {
    resetTime += stepLength();
    if (resetTime > resetTimeCheck) {
      const Vector3 p = transform().position() + Vector3(0, 3, 0);
      rigid->Teleport(p, engine::Quaternion::Euler(0, transform().eulerAngles().y, 0));
      resetTime = 0;
    }
  }
}

void VT_CarController::Fuel() {
  VT_CarSettings* settings = VT_CarSettings::Instance();
  if (settings == nullptr || !settings->useFuel || rigid == nullptr) return;
  energy -= rigid->velocity().magnitude() * stepLength() * energyConsumption;
  if (energy < 0 && !isTimeUp) {
    energy = 0;
    isTimeUp = true;
    engine::Log::Info("fail by time up");
  }
}

bool VT_CarController::InverseDirect() const {
  if (rigid == nullptr) return false;
  // Both directions use the car-space forward speed.
  const float forward = transform().InverseTransformDirection(rigid->velocity()).z;
  return direction == 1 ? forward < -0.5f : forward > 4;
}

void VT_CarController::CountDownResetCar() {
  if (rigid == nullptr) return;
  bool stuck = false;
  if (rigid->velocity().magnitude() <= 0.1f) {
    for (const auto& w : wheelColliders) stuck = stuck || (w && !w->isGrounded());
  }
  if (!stuck) {
    timer = 2;
    return;
  }
  timer -= stepLength();
  if (timer <= 0) {
    timer = 3;
    engine::Log::Info("reset car");
    const Vector3 e = transform().eulerAngles();
    const engine::Quaternion q = engine::Quaternion::Euler(0, e.y, e.z);
    const Vector3 ahead = q * Vector3::forward() * 3.0f;
    engine::Log::Info(engine::StringFormat("({0:F2}, {1:F2}, {2:F2})", {ahead.x, ahead.y, ahead.z}));
    rigid->Teleport(transform().position() + ahead, q);
  }
}

void VT_CarController::ActivePolice(bool active) {
  if (policeDecal) policeDecal->SetActive(active);
  if (policeLight) policeLight->SetActive(active);
}

void VT_CarController::ActiveDamagedVfx(float currDuration) {
  if (!carDamageVfx) return;
  engine::SceneObject* second = carDamageVfx->childCount() > 0 ? carDamageVfx->GetChild(0) : nullptr;
  if (currDuration > 70) {
    carDamageVfx->SetActive(false);
  } else {
    carDamageVfx->SetActive(true);
    if (second != nullptr) second->SetActive(currDuration <= 30);
  }
}

bool VT_CarController::CheckBound(const engine::Collider& other) {
  const engine::Bounds b = other.bounds();
  for (const auto* w : {&FLCollider, &FRCollider, &RLCollider, &RRCollider}) {
    if (!*w || (*w)->wheelCollider() == nullptr) return false;
    const engine::Bounds wb = (*w)->wheelCollider()->bounds();
    for (int axis = 0; axis < 3; ++axis) {
      if (wb.max()[axis] < b.min()[axis] || wb.min()[axis] > b.max()[axis]) return false;
    }
  }
  return true;
}

engine::Routine VT_CarController::ReleaseContacts(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  colliding = false;
}

void VT_CarController::OnCollisionEnter(const engine::Collision& collision) {
  if (colliding || collision.gameObject == nullptr) return;
  ICarLevelReports* level = CarSeams::level;
  const float v = rigid != nullptr ? rigid->velocity().magnitude() : 0.0f;
  if (v >= 0.1f && smokeHit && collision.contactCount() > 0) {
    smokeHit->transform().set_position(collision.GetContact(0).point);
    smokeHit->SetActive(true);
  }
  engine::SceneObject& other = *collision.gameObject;
  auto* sensor = GetComponent<Velto::VT_Damage>();
  auto damage = [&] {
    if (sensor != nullptr) sensor->Collision(collision);
  };
  if (other.CompareTag("Cone")) {
    if (v >= 0.1f) {
      if (level != nullptr) level->CrashCarLoseScore(*this);
      if (level != nullptr) level->CarHit();
      damage();
    }
    colliding = true;
    StartRoutine(ReleaseContacts(timeAnimObstacle));
    return;
  }
  if (other.CompareTag(trapTag)) {
    if (v >= 0.1f) {
      if (level != nullptr) level->LoseByCrash();
      if (level != nullptr) level->CarHit();
      damage();
    }
    colliding = true;
    StartRoutine(ReleaseContacts(timeAnimTrap));
    return;
  }
  colliding = true;
  StartRoutine(ReleaseContacts(timeAnimObstacle));
  if (level == nullptr) return;
  if (v >= 0.2f) {
    damage();
    if (!level->loadOpenWorld() || level->openWorldMisson()) {
      level->CrashCar(*this);
    } else {
      level->CarHit();
      level->Vibrate(200);
    }
  } else {
    const engine::Rigidbody* body = collision.rigidbody;
    if (body == nullptr || body->velocity().magnitude() < 0.2f) return;
    damage();
    if (!level->loadOpenWorld()) level->CrashCar(*this);
    if (other.CompareTag("Car") && level->loadOpenWorld()) level->CarHit();
  }
}

}  // namespace VT::Parking
