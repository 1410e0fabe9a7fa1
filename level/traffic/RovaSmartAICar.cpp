#include "level/traffic/RovaSmartAICar.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/data/LocalConfig.h"
#include "level/controller/LevelController.h"
#include "level/parking/CarContact.h"
#include "level/traffic/StreetLevel.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/util/Random.h"
#include "vehicle/sim/VT_CarController.h"

namespace level {

using platform::Vector3;
namespace Scalar = platform::Scalar;

void RovaSmartAICar::Describe(platform::content::Fields<RovaSmartAICar>& f) {
  f.Add("TYPE", &RovaSmartAICar::type)
      .Add("frontTrigger", &RovaSmartAICar::frontTrigger)
      .Add("FrontLeftWheelTransform", &RovaSmartAICar::FrontLeftWheelTransform)
      .Add("FrontRightWheelTransform", &RovaSmartAICar::FrontRightWheelTransform)
      .Add("RearLeftWheelTransform", &RovaSmartAICar::RearLeftWheelTransform)
      .Add("RearRightWheelTransform", &RovaSmartAICar::RearRightWheelTransform)
      .Add("FrontLeftWheelCollider", &RovaSmartAICar::FrontLeftWheelCollider)
      .Add("FrontRightWheelCollider", &RovaSmartAICar::FrontRightWheelCollider)
      .Add("RearLeftWheelCollider", &RovaSmartAICar::RearLeftWheelCollider)
      .Add("RearRightWheelCollider", &RovaSmartAICar::RearRightWheelCollider)
      .Add("antiRoll", &RovaSmartAICar::antiRoll)
      .Add("waypointsContainer", &RovaSmartAICar::waypointsContainer)
      .Add("currentWaypoint", &RovaSmartAICar::currentWaypoint)
      .Add("loopWaypoint", &RovaSmartAICar::loopWaypoint)
      .Add("obstacleLayers", &RovaSmartAICar::obstacleLayers)
      .Add("wideRayLength", &RovaSmartAICar::wideRayLength)
      .Add("tightRayLength", &RovaSmartAICar::tightRayLength)
      .Add("sideRayLength", &RovaSmartAICar::sideRayLength)
      .Add("COM", &RovaSmartAICar::COM)
      .Add("reversing", &RovaSmartAICar::reversing)
      .Add("maximumSpeedInBrakeZone", &RovaSmartAICar::maximumSpeedInBrakeZone)
      .Add("inBrakeZone", &RovaSmartAICar::inBrakeZone)
      .Add("nextWaypointPassRadius", &RovaSmartAICar::nextWaypointPassRadius)
      .Add("_wheelTypeChoise", &RovaSmartAICar::_wheelTypeChoise)
      .Add("engineTorqueCurve", &RovaSmartAICar::engineTorqueCurve)
      .Add("engineTorque", &RovaSmartAICar::engineTorque)
      .Add("brakeTorque", &RovaSmartAICar::brakeTorque_)
      .Add("minimumEngineRPM", &RovaSmartAICar::minimumEngineRPM)
      .Add("maximumEngineRPM", &RovaSmartAICar::maximumEngineRPM)
      .Add("maximumSpeed", &RovaSmartAICar::maximumSpeed)
      .Add("steerAngle", &RovaSmartAICar::steerAngle)
      .Add("highSpeedSteerAngle", &RovaSmartAICar::highSpeedSteerAngle)
      .Add("highSpeedSteerAngleAtSpeed", &RovaSmartAICar::highSpeedSteerAngleAtSpeed)
      .Add("totalGears", &RovaSmartAICar::totalGears)
      .Add("gearSpeed", &RovaSmartAICar::gearSpeed)
      .Add("skidClip", &RovaSmartAICar::skidClip)
      .Add("crashClips", &RovaSmartAICar::crashClips)
      .Add("wheelSmoke", &RovaSmartAICar::wheelSmoke)
      .Add("chassis", &RovaSmartAICar::chassis)
      .Add("info", &RovaSmartAICar::info)
      .Add("DoNotPass", &RovaSmartAICar::DoNotPass)
      .Add("canDrive", &RovaSmartAICar::canDrive)
      .Add("previewCar", &RovaSmartAICar::previewCar)
      .Add("honk", &RovaSmartAICar::honk);
}

ENGINE_REGISTER(RovaSmartAICar)

namespace {
// a / b, or 0 when b is an authored zero.
float Ratio(float a, float b) { return b != 0 ? a / b : 0.0f; }
}  // namespace

void RovaSmartAICar::LogRouteOnce(const char* message) {
  if (routeLogged_) return;
  routeLogged_ = true;
  platform::Log::Error(message);
}

void RovaSmartAICar::OnCreate() {}

void RovaSmartAICar::OnEnable() {
  // A gear change cut short by a deactivation never finishes.
  changingGear = false;
  if (RovaSmartAICar* preview = previewCar.get(); preview != nullptr && preview != this) preview->set_enabled(true);
}

void RovaSmartAICar::OnStart() {
  currMaximumSpeed = maximumSpeed;
  if (type == BOT_TYPE::TARGET) {
    if (platform::SceneObject* trigger = frontTrigger.get()) trigger->SetActive(true);
  }
  rigid = FindComponent<platform::Rigidbody>();
  allWheelColliders = owner().FindAllInChildren<platform::WheelCollider>(true);
  if (!gearsChecked_) {
    gearsChecked_ = true;
    if (static_cast<int>(gearSpeed.size()) < totalGears || static_cast<int>(engineTorqueCurve.size()) < totalGears) {
      platform::Log::Warning("AI car '" + owner().name() + "': gear tables shorter than its " +
                             std::to_string(totalGears) + " gears; the missing gears neither shift nor pull");
    }
  }
  if (!waypointsContainer && type != BOT_TYPE::POLICE) {
    set_enabled(false);
    return;
  }
  if (type == BOT_TYPE::POLICE || type == BOT_TYPE::TARGET) {
    if (auto* minimap = core::flow::Find<street::MinimapItemsRole>()) minimap->ShowItem(owner());
  }
  if (!skidAudio) skidAudio = CreateAudioSource("skidSound", 5, street::SoundVolume(), skidClip, true, true, false);
  if (wheelSmoke != nullptr && wheelParticles.empty()) SmokeInit();
  if (!navigatorObject) {
    platform::SceneObject* nav = platform::SceneObject::Create("Navigator", &owner());
    nav->transform().set_localPosition(Vector3::zero());
    auto* agent = nav->Attach<platform::NavMeshAgent>();
    agent->radius = 1;
    agent->speed = 1;
    agent->height = 1;
    agent->avoidancePriority = 99;
    navigatorObject = nav;
    navigator = agent;
  }
  if (rigid != nullptr) {
    if (platform::Transform* com = COM.get())
      rigid->set_centerOfMass(Vector3::Scale(com->localPosition(), transform().localScale()));
    rigid->set_maxAngularVelocity(3);
  }
  defsteerAngle = steerAngle;
}

platform::AudioSource* RovaSmartAICar::CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                                       platform::AudioClip* clip, bool loop, bool playNow,
                                                       bool destroyAfterFinished) {
  if (clip == nullptr) return nullptr;
  platform::SceneObject* object = platform::SceneObject::Create(audioName, &owner());
  object->transform().SetPositionAndRotation(transform().position(), transform().rotation());
  auto* source = object->Attach<platform::AudioSource>();
  source->playOnCreate = false;
  source->spatialBlend = 1;
  source->minDistance = minDistance;
  source->volume = volume;
  source->clip = clip;
  source->loop = loop;
  if (playNow) source->Play();
  if (destroyAfterFinished) platform::Destroy(object, clip->length());
  return source;
}

void RovaSmartAICar::StopImediately(float brake) {
  for (const Wheel* w : {&FrontLeftWheelCollider, &FrontRightWheelCollider, &RearLeftWheelCollider, &RearRightWheelCollider}) {
    if (platform::WheelCollider* wc = w->get()) wc->brakeTorque = brake;
  }
}

void RovaSmartAICar::StopCar() {
  StopImediately(brakeTorque_);
  set_enabled(false);
}

platform::Routine RovaSmartAICar::ChangingGear(int gear) {
  changingGear = true;
  co_await platform::WaitGameSeconds(0.25f);
  currentGear = gear;
  changingGear = false;
}

float RovaSmartAICar::ApplySteering() const { return Scalar::Clamp(steerAngle * steerInput, -steerAngle, steerAngle); }

bool RovaSmartAICar::GearSpeed(int gear, float* out) const {
  if (gear < 0 || gear >= totalGears || gear >= static_cast<int>(gearSpeed.size())) return false;
  *out = gearSpeed[static_cast<size_t>(gear)];
  return true;
}

float RovaSmartAICar::TorqueCurve() const {
  if (currentGear < 0 || currentGear >= static_cast<int>(engineTorqueCurve.size())) return 0;
  return engineTorqueCurve[static_cast<size_t>(currentGear)].Evaluate(speed);
}

float RovaSmartAICar::ApplyWheelMotorTorque() const {
  if (changingGear) return 0;
  if (reversing) return -engineTorque * Scalar::Clamp01(motorInput) * TorqueCurve();
  return engineTorque * Scalar::Clamp01(motorInput - brakeInput / 1.5f) * TorqueCurve();
}

float RovaSmartAICar::ApplyWheelBrakeTorque() const { return reversing ? 0.0f : brakeTorque_ * brakeInput; }

platform::Transform* RovaSmartAICar::CurrentWaypoint() {
  RovaWaypointsContainer* route = waypointsContainer.get();
  if (route == nullptr) {
    LogRouteOnce("Waypoints Container Couldn't Found!");
    return nullptr;
  }
  if (route->count() == 0) {
    LogRouteOnce("Waypoints Container Doesn't Have Any Waypoints!");
    return nullptr;
  }
  platform::Transform* wp = route->At(currentWaypoint);
  if (wp == nullptr) LogRouteOnce("Waypoints Container Doesn't Have Any Waypoints!");
  return wp;
}

void RovaSmartAICar::OnUpdate() {
  if (street::LevelHeld()) {
    if (rigid != nullptr) rigid->set_velocity(Vector3::zero());
    return;
  }
  if (chassis) Chassis();
  if (wheelSmoke != nullptr) SmokeInstantiateRate();
  if (platform::SceneObject* nav = navigatorObject.get()) nav->transform().set_localPosition(Vector3::zero());
  if (rigid != nullptr && rigid->velocity().length() >= 1 && type != BOT_TYPE::POLICE && !held_) {
    if (platform::Transform* wp = CurrentWaypoint()) {
      const Vector3 to = wp->position() - transform().position();
      if (to.lengthSquared() > 1e-8f) {
        const platform::Quaternion look = platform::Quaternion::LookRotation(to);
        transform().set_rotation(
            platform::Quaternion::Slerp(transform().rotation(), look, platform::Time::deltaTime() * 5));
      }
    }
  }
  if (speed >= maximumSpeed) speed = maximumSpeed;
}

void RovaSmartAICar::OnPhysicsStep() {
  if (street::LevelHeld()) return;
  if (!canDrive) return;
  WheelAlign();
  SkidAudio();
  if (held_) {
    StopImediately(brakeTorque_);
    for (platform::WheelCollider* w : allWheelColliders) w->motorTorque = 0;
    return;
  }
  Gears();
  Navigation();
  if (!enabled()) return;  // the route ended
  Engine();
  Rays();
  Resetting();
  AntiRollBars();
}

void RovaSmartAICar::Gears() {
  platform::WheelCollider* fl = FrontLeftWheelCollider.get();
  float gs = 0;
  if (currentGear < totalGears - 1 && !changingGear && GearSpeed(currentGear, &gs) && speed >= gs * 1.1f &&
      (fl == nullptr || fl->rpm() >= 0)) {
    StartRoutine(ChangingGear(currentGear + 1));
  }
  if (currentGear - 1 >= 0 && !changingGear && GearSpeed(currentGear - 1, &gs) && speed < 0.9f * gs) {
    StartRoutine(ChangingGear(currentGear - 1));
  }
}

void RovaSmartAICar::Navigation() {
  Vector3 offset;
  if (type == BOT_TYPE::POLICE) {
    if (vehicle::VT_CarController* player = street::PlayerCar(); player != nullptr && navigator) {
      navigator->SetDestination(player->transform().position());
    }
  } else {
    platform::Transform* wp = CurrentWaypoint();
    if (wp == nullptr) return;
    const Vector3 at = wp->position();
    offset = transform().InverseTransformPoint(Vector3(at.x, transform().position().y, at.z));
  }
  const Vector3 desired = navigator ? navigator->desiredVelocity() : Vector3::zero();
  const Vector3 D = transform().InverseTransformDirection(desired);
  navDesired_ = D;
  float raw = 0;
  if (reversing) {
    raw = newInputSteer - D.x;
  } else if (ignoreWaypointNow) {
    raw = newInputSteer;
  } else {
    raw = D.x + newInputSteer;
  }
  steerInput = Scalar::Clamp(raw, -1.0f, 1.0f);

  const float v = speed;
  if (inBrakeZone) {
    const float r = Ratio(v - maximumSpeedInBrakeZone, maximumSpeedInBrakeZone);
    if (v < 5) {
      brakeInput = 0;
      motorInput = std::fabs(D.z) < 0.5f ? 0.5f : std::min(std::fabs(D.z), 1 - Scalar::Clamp01(r));
    } else {
      brakeInput = Scalar::Clamp01(r);
      motorInput = std::min(std::fabs(D.z), 1 - Scalar::Clamp01(r));
    }
  } else {
    brakeInput = v < 25 ? 0.0f : std::min(std::fabs(steerInput), 1.0f);
    motorInput = Scalar::Clamp(std::fabs(D.z) - std::fabs(D.x), 0.5f, 1.0f) - 0.5f * std::fabs(newInputSteer);
  }

  if (type == BOT_TYPE::POLICE) return;
  if (offset.length() < static_cast<float>(nextWaypointPassRadius)) {
    ++currentWaypoint;
    ++totalWaypointPassed;
    RovaWaypointsContainer* route = waypointsContainer.get();
    if (route != nullptr && currentWaypoint >= route->count()) {
      if (loopWaypoint) {
        currentWaypoint = 0;
        ++lap;
      } else {
        StopImediately(brakeTorque_);
        if (type == BOT_TYPE::TARGET) {
          if (LevelController* chase = LevelController::Instance.get()) chase->TargetEscaped(*this);
        }
        set_enabled(false);
      }
    }
  }
}

void RovaSmartAICar::Engine() {
  if (rigid == nullptr) return;
  const float dt = platform::Time::physicsDeltaTime();
  const Vector3 velocity = rigid->velocity();
  speed = velocity.length() * 3;
  const float f = transform().InverseTransformDirection(velocity).z;
  acceleration = dt > 0 ? (f - lastVelocity) / dt : 0.0f;
  lastVelocity = f;
  rigid->set_drag(Scalar::Clamp01(acceleration / 50));

  steerAngle = defsteerAngle + (highSpeedSteerAngle - defsteerAngle) * Scalar::Clamp01(Ratio(speed, highSpeedSteerAngleAtSpeed));
  const float steer = ApplySteering();
  platform::WheelCollider* fl = FrontLeftWheelCollider.get();
  platform::WheelCollider* fr = FrontRightWheelCollider.get();
  if (fl != nullptr) fl->steerAngle = steer;
  if (fr != nullptr) fr->steerAngle = steer;

  const float w = std::fabs((fl != nullptr ? fl->rpm() * fl->radius : 0) + (fr != nullptr ? fr->rpm() * fr->radius : 0)) * 0.5f / 3.25f;
  float gs = 0;
  GearSpeed(currentGear, &gs);
  const float t = Scalar::Clamp01(Ratio(w, gs * 1.25f));
  engineRPM = Scalar::Clamp(minimumEngineRPM + Scalar::Lerp(-minimumEngineRPM * static_cast<float>(currentGear + 1), maximumEngineRPM, t),
                            minimumEngineRPM, maximumEngineRPM);

  const float motor = ApplyWheelMotorTorque();
  const float brake = ApplyWheelBrakeTorque();
  auto setMotor = [&](const Wheel& wheel, bool driven) {
    if (platform::WheelCollider* wc = wheel.get()) wc->motorTorque = driven ? motor : 0.0f;
  };
  const bool front = _wheelTypeChoise != WheelType::RWD;
  const bool rear = _wheelTypeChoise != WheelType::FWD;
  setMotor(FrontLeftWheelCollider, front);
  setMotor(FrontRightWheelCollider, front);
  setMotor(RearLeftWheelCollider, rear);
  setMotor(RearRightWheelCollider, rear);
  StopImediately(brake);
}

float RovaSmartAICar::RayContribution(int angle, float distance, float length) {
  const float t = Scalar::Clamp01(Ratio(distance, length));
  switch (angle) {
    case 25: return -0.5f + 0.5f * t;
    case -25: return 0.5f - 0.5f * t;
    case 7: return -1 + t;
    case -7: return 1 - t;
    case 90: return -1 + t;
    case -90: return 1 - t;
    default: return 0;
  }
}

void RovaSmartAICar::Rays() {
  const Vector3 p = transform().position();
  platform::WheelCollider* fl = FrontLeftWheelCollider.get();
  const Vector3 origin(p.x, fl != nullptr ? fl->transform().position().y : p.y, p.z);
  const Vector3 up = transform().up().normalized();  // once for the six turns about it
  const Vector3 forward = transform().forward();
  platform::QueryFilter filter;
  filter.layerMask = obstacleLayers;
  filter.includeTriggers = false;
  filter.ignoreBody = rigid;
  auto& world = platform::PhysicsWorld::Current();
  // The six rays' turns about the car's up and their lengths; the turns' half angles are worked
  // out once.
  using HalfAngle = platform::Quaternion::HalfAngle;
  static constexpr int kAngles[] = {25, -25, 7, -7, 90, -90};
  static const HalfAngle turns[] = {HalfAngle(kAngles[0]), HalfAngle(kAngles[1]), HalfAngle(kAngles[2]),
                                    HalfAngle(kAngles[3]), HalfAngle(kAngles[4]), HalfAngle(kAngles[5])};
  const int lengths[] = {wideRayLength, wideRayLength, tightRayLength, tightRayLength, sideRayLength, sideRayLength};
  // One query for the six (a ray of no length finds nothing).
  constexpr int kRays = static_cast<int>(std::size(kAngles));
  platform::PhysicsWorld::Ray bundle[kRays];
  for (int i = 0; i < kRays; ++i) {
    const platform::Quaternion turn = up == Vector3::zero() ? platform::Quaternion::identity()
                                                            : platform::Quaternion::AngleUnitAxis(turns[i], up);
    const Vector3 dir = turn * forward;
    bundle[i] = {origin, dir, static_cast<float>(std::max(lengths[i], 0))};
  }
  platform::RayHit hits[kRays];
  bool found[kRays];
  world.RaycastEach(bundle, kRays, hits, found, filter, &obstacleRays_);
  bool any = false;
  float sum = 0;
  for (int i = 0; i < kRays; ++i) {
    if (!found[i]) continue;
    const platform::RayHit& hit = hits[i];
    // Its own colliders (wherever they hang in the car) never count.
    if (hit.collider == nullptr || hit.collider->transform().IsChildOf(transform())) continue;
    any = true;
    sum += RayContribution(kAngles[i], hit.distance, static_cast<float>(lengths[i]));
  }
  raycasting = any;
  newInputSteer = any ? sum : 0.0f;
  ignoreWaypointNow = any && std::fabs(newInputSteer) > 0.5f;
}

void RovaSmartAICar::Resetting() {
  if (rigid == nullptr) return;
  const float forward = transform().InverseTransformDirection(rigid->velocity()).z;
  if (speed <= 15 && forward < 1) resetTime += platform::Time::physicsDeltaTime();
  if (resetTime >= 6 || speed >= 25) {
    reversing = false;
    resetTime = 0;
  }
  if (!(speed <= 5)) return;  // only a slow car is set upright
  const float roll = transform().localRotation().angleZ();
  if (!(roll > 60 && roll < 300)) return;
  const Vector3 e = transform().localAngles();
  transform().set_localAngles(Vector3(e.x, e.y, 0));
}

void RovaSmartAICar::OnCollisionBegin(const platform::Collision& collision) {
  // The wheels are suspension rays here, never colliders, so no contact is a wheel's.
  if (collision.contactCount() < 1 || collision.relativeVelocity.length() <= 5 || crashClips.empty()) return;
  const float volume = street::SoundVolume();
  platform::AudioClip* clip =
      crashClips[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(crashClips.size())))];
  crashAudio = CreateAudioSource("crashSound", 5, volume, clip, false, true, true);
  honkAudio = CreateAudioSource("honk", 5, volume, honk, false, true, true);
  if (type == BOT_TYPE::POLICE && collision.collider != nullptr &&
      level::CarContact::CarOf(*collision.collider, core::LocalConfig::playerTag) != nullptr) {
    StopImediately(brakeTorque_);
  }
}

void RovaSmartAICar::OnTriggerEnd(platform::Collider& other) {
  if (level::CarContact::CarOf(other, core::LocalConfig::playerTag) != nullptr) canDrive = true;
}

void RovaSmartAICar::FollowRoute(const std::vector<platform::Transform*>& points) {
  RovaWaypointsContainer* route = nullptr;
  if (platform::SceneObject* o = routeObject_.get()) route = o->FindComponent<RovaWaypointsContainer>();
  if (route == nullptr) {
    platform::SceneObject* o = platform::SceneObject::Create("TrafficRoute", &owner());
    routeObject_ = o;
    route = o->Attach<RovaWaypointsContainer>();
  }
  route->waypoints.clear();
  for (platform::Transform* t : points) route->waypoints.emplace_back(t);
  waypointsContainer = route;
  currentWaypoint = 0;
  routeLogged_ = false;
}

void RovaSmartAICar::Hold(bool hold) {
  if (hold && !held_) StopImediately(brakeTorque_);
  held_ = hold;
}

void RovaSmartAICar::Slow(float metresPerSecond) {
  inBrakeZone = metresPerSecond >= 0;
  if (inBrakeZone) maximumSpeedInBrakeZone = metresPerSecond * 3;
}

void RovaSmartAICar::SetDriving(bool driving) {
  set_enabled(driving);
  if (!driving) {
    for (platform::WheelCollider* w : owner().FindAllInChildren<platform::WheelCollider>(true)) {
      w->motorTorque = 0;
      w->brakeTorque = 0;
    }
  }
}

void RovaSmartAICar::OnDestroy() {}

}  // namespace level
