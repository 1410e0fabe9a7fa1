#include "vehicle/sim/VT_CarController.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/Vibration.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/util/Format.h"
#include "vehicle/effects/VT_CarLight.h"
#include "vehicle/effects/VT_CarSound.h"
#include "vehicle/effects/VT_Damage.h"
#include "vehicle/sim/CarSeams.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace vehicle {

using platform::Vector3;

platform::Handle<platform::Component> CarSeams::garageShowroom;

ENGINE_REGISTER(VT_CarController)

VT_CarController::OnCarSpawn VT_CarController::OnCarSpawned;

template <typename T>
void VT_Core::DescribeCore(platform::content::Fields<T>& f) {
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
              [](T& self, const platform::content::Json& json, platform::content::LoadContext& ctx) {
                platform::content::ReadValue(json, self.maxspeed, ctx);
                if (!(self.maxspeed > 0)) ctx.Fail("a car's top speed must be above 0");
              })
      .Custom("totalGears",
              [](T& self, const platform::content::Json& json, platform::content::LoadContext& ctx) {
                platform::content::ReadValue(json, self.totalGears, ctx);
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

void VT_CarController::Describe(platform::content::Fields<VT_CarController>& f) {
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

namespace {
// Activates an effect object and plays its particles (when it has any).
void PlayEffect(platform::SceneObject& effect) {
  effect.SetActive(true);
  if (auto* particles = effect.FindComponent<platform::ParticleSystem>()) particles->Play();
}
void CarHitSound() {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CarHit();
}
bool OpenWorldLoaded() { return core::GameController::Instance && core::GameController::Instance->loadOpenWorld; }
bool OpenWorldMission() { return core::GameController::Instance && core::GameController::Instance->openWorldMisson; }
int CurrentMode() {
  core::GameController* game = core::GameController::Instance.get();
  return game != nullptr && game->_player != nullptr ? game->_player->currentMode : -1;
}
// A marker's world position, the same to the last bit as its own pose gives it, through its
// parent's pose: the car has worked that out already this step, while the marker's own would be
// worked out anew (both matrices) every step the car moves.
Vector3 MarkerPosition(const platform::Transform& marker) {
  const platform::Transform* parent = marker.parent();
  return parent != nullptr ? parent->TransformPoint(marker.localPosition()) : marker.position();
}
constexpr int kPoliceChaseMode = 11;
constexpr int kTargetCar = 2;
}  // namespace

void VT_CarController::OnStart() {
  carSound = FindComponent<VT_CarSound>();
  OnCarSpawned.Invoke(*this);
  if (carSound) carSound->_car = this;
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
  carDamage = FindComponent<vehicle::VT_Damage>();
}

platform::Routine VT_CarController::StartEngineDelayed(float seconds) {
  co_await platform::WaitGameSeconds(seconds);
  ChangeEngine(true);
}

void VT_CarController::ChangeEngine(bool running) {
  if (EngineStarted) {
    engineRunning = running;
    if (auto* light = FindComponent<VT_CarLight>()) light->ActiveSmokes(running);
    canControl = running;
  }
  if (!carSound) return;
  if (running) {
    carSound->ResumeCarSound();
  } else {
    carSound->PauseCarSound();
  }
}

void VT_CarController::SetMaxSpeed(float maxSpeed) {
  maxspeed = maxSpeed;
  TorqueCurve(true);
}

void VT_CarController::OnPhysicsStep() {
  EngineRPM();
  Velocity();
  if (carSound) carSound->ApplyEngineSound();
  if (!canControl) return;
  GearBox();
  Clutch();
  ResetCar();
  Fuel();
  SleepBody();
  AntiRollBars();
  RevLimiter();
  if (tractionHelper) TractionHelper();
  if (ESP) ESPCheck();
  if (COM && rigid != nullptr) rigid->set_centerOfMass(transform().InverseTransformPoint(MarkerPosition(*COM)));
  if (carSound) carSound->PeripheralSounds();
  CountDownResetCar();
}

void VT_CarController::GearBox() {
  if (!changingGear && direction != -1) {
    VT_CarSettings* settings = VT_CarSettings::Instance();
    if (brakeInput > 0.1f && settings != nullptr && settings->autoReverse && ForwardSpeed() < 0.1f) {
      StartChangingGear(-1);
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
  if (carSound) carSound->GearSound();
}

void VT_CarController::ResetCar() {
  VT_CarSettings* settings = VT_CarSettings::Instance();
  if (settings == nullptr || !settings->autoReset || rigid == nullptr || rigid->isKinematic()) return;
  if (speed >= 5) return;
  const float roll = transform().rotation().angleZ();
  if (roll > 60 && roll < 300) {
    resetTime += stepLength();
    if (resetTime > resetTimeCheck) {
      const Vector3 p = transform().position() + Vector3(0, 3, 0);
      rigid->Teleport(p, platform::Quaternion::Euler(0, transform().angles().y, 0));
      resetTime = 0;
    }
  }
}

void VT_CarController::Fuel() {
  VT_CarSettings* settings = VT_CarSettings::Instance();
  if (settings == nullptr || !settings->useFuel || rigid == nullptr) return;
  energy -= rigid->velocity().length() * stepLength() * energyConsumption;
  if (energy < 0 && !isTimeUp) {
    energy = 0;
    isTimeUp = true;
    platform::Log::Info("fail by time up");
  }
}

float VT_CarController::ForwardSpeed() const {
  return rigid != nullptr ? transform().InverseTransformDirection(rigid->velocity()).z : 0.0f;
}

bool VT_CarController::InverseDirect() const {
  if (rigid == nullptr) return false;
  // Both directions use the car-space forward speed.
  const float forward = ForwardSpeed();
  return direction == 1 ? forward < -0.5f : forward > 4;
}

void VT_CarController::CountDownResetCar() {
  if (rigid == nullptr) return;
  bool stuck = false;
  if (rigid->velocity().length() <= 0.1f) {
    for (const auto& w : wheelColliders) stuck = stuck || (w && !w->isGrounded());
  }
  if (!stuck) {
    timer = 2;
    return;
  }
  timer -= stepLength();
  if (timer <= 0) {
    timer = 3;
    platform::Log::Info("reset car");
    // The logged vector is the forward the car had when it got stuck; the move uses the levelled one.
    const Vector3 was = transform().forward() * 3.0f;
    platform::Log::Info(platform::StringFormat("({0:F2}, {1:F2}, {2:F2})", {was.x, was.y, was.z}));
    const Vector3 e = transform().angles();
    const platform::Quaternion q = platform::Quaternion::Euler(0, e.y, e.z);
    rigid->Teleport(transform().position() + q * Vector3::forward() * 3.0f, q);
  }
}

void VT_CarController::ActivePolice(bool active) {
  if (policeDecal) policeDecal->SetActive(active);
  if (policeLight) policeLight->SetActive(active);
}

void VT_CarController::ActiveDamagedVfx(float currDuration) {
  if (!carDamageVfx) return;
  platform::SceneObject* second = carDamageVfx->childCount() > 0 ? carDamageVfx->GetChild(0) : nullptr;
  if (currDuration > 70) {
    carDamageVfx->SetActive(false);
    return;
  }
  PlayEffect(*carDamageVfx);
  if (second == nullptr) return;
  if (currDuration <= 30) {
    PlayEffect(*second);
  } else {
    second->SetActive(false);
  }
}

bool VT_CarController::CheckBound(const platform::Collider& other) {
  const platform::Bounds b = other.bounds();
  for (const auto* w : {&FLCollider, &FRCollider, &RLCollider, &RRCollider}) {
    if (!*w || (*w)->wheelCollider() == nullptr) return false;
    const platform::Bounds wb = (*w)->wheelCollider()->bounds();
    for (int axis = 0; axis < 3; ++axis) {
      if (wb.max()[axis] < b.min()[axis] || wb.min()[axis] > b.max()[axis]) return false;
    }
  }
  return true;
}

platform::Routine VT_CarController::ReleaseContacts(float seconds) {
  co_await platform::WaitGameSeconds(seconds);
  colliding = false;
}

void VT_CarController::OnCollisionBegin(const platform::Collision& collision) {
  if (colliding || collision.object == nullptr) return;
  ICarLevelReports* level = core::flow::Find<vehicle::ICarLevelReports>();
  // The speed of the hit: the contact's relative velocity as the bodies met. The body's own
  // velocity is read after the contact has been resolved, when a car that bumped a wall has
  // already stopped.
  const float v = collision.relativeVelocity.length();
  if (v >= 0.1f && smokeHit && collision.contactCount() > 0) {
    smokeHit->transform().set_position(collision.GetContact(0).point);
    PlayEffect(*smokeHit);
  }
  platform::SceneObject& other = *collision.object;
  auto damage = [&] {
    if (carDamage) carDamage->Collision(collision);
  };
  if (other.HasTag("Cone")) {
    if (v >= 0.1f) {
      if (level != nullptr) level->CrashCarLoseScore(*this);
      CarHitSound();
      damage();
    }
    colliding = true;
    StartRoutine(ReleaseContacts(timeAnimObstacle));
    return;
  }
  if (other.HasTag(trapTag)) {
    if (v >= 0.1f) {
      if (level != nullptr) level->LoseByCrash();
      CarHitSound();
      damage();
    }
    colliding = true;
    // Only a scene with a street has pedestrians to tell.
    if (platform::SceneObject* parent = other.parent(); parent != nullptr && core::flow::Answered<ICarStreet>()) {
      core::flow::Find<ICarStreet>()->OnCarBlock(*parent);
    }
    StartRoutine(ReleaseContacts(timeAnimTrap));
    return;
  }
  colliding = true;
  StartRoutine(ReleaseContacts(timeAnimObstacle));
  if (v >= 0.2f) {
    damage();
    if (level != nullptr && (!OpenWorldLoaded() || OpenWorldMission())) {
      level->CrashCar(*this);
    } else {
      CarHitSound();
      platform::Vibration::Vibrate(200);
    }
    if (!other.HasTag("Car")) return;
  } else {
    const platform::Rigidbody* body = collision.rigidbody;
    if (body == nullptr || body->velocity().length() < 0.2f) return;
    damage();
    if (level != nullptr && !OpenWorldLoaded()) level->CrashCar(*this);
    if (!other.HasTag("Car")) return;
    if (level != nullptr && OpenWorldLoaded()) CarHitSound();
  }
  HitAICar(collision);
}

void VT_CarController::HitAICar(const platform::Collision& collision) {
  // Only a scene with a street has AI cars.
  if (collision.rigidbody == nullptr || !core::flow::Answered<ICarStreet>()) return;
  ICarAI* ai = core::flow::Find<ICarStreet>()->AICarOf(*collision.rigidbody);
  if (ai == nullptr) return;
  if (CurrentMode() == kPoliceChaseMode && ai->TYPE() == kTargetCar) {
    if (ICarLevelReports* level = core::flow::Find<ICarLevelReports>()) level->CrashTarget();
    return;
  }
  ai->StopImediately(ai->brakeTorque());
  ai->set_canDrive(false);
}

}  // namespace vehicle
