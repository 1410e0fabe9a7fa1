#pragma once
// A computer-driven car: a rigid body on four wheel colliders that a route of waypoints, a
// navigation agent (the police car's) and six obstacle rays turn into steering, throttle, brake
// and gears every physics step; it also places and spins its wheel models, leans its body, adds
// anti-roll forces, raises the skid sound with slip and switches its tyre smoke. Traffic drives
// it through its route and hold calls.
#include <string>
#include <vector>

#include "level/traffic/RovaWaypointsContainer.h"
#include "platform/audio/Audio.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/math/AnimationCurve.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/traffic/Traffic.h"
#include "vehicle/sim/CarSeams.h"

namespace level {

enum class BOT_TYPE : int32_t { NONE = 0, POLICE = 1, TARGET = 2 };

class RovaSmartAICar : public platform::Component,
                       public platform::traffic::TrafficDriver,
                       public vehicle::ICarAI {
 public:
  ENGINE_TYPE(RovaSmartAICar)
  enum class WheelType : int32_t { FWD = 0, RWD = 1, AWD = 2 };
  using Wheel = platform::Handle<platform::WheelCollider>;
  using Model = platform::Handle<platform::Transform>;

  BOT_TYPE type = BOT_TYPE::NONE;  // authored as "TYPE"
  platform::Handle<platform::SceneObject> frontTrigger;
  platform::Rigidbody* rigid = nullptr;
  Model FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform;
  Wheel FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider;
  std::vector<platform::WheelCollider*> allWheelColliders;
  float antiRoll = 10000;
  platform::Handle<RovaWaypointsContainer> waypointsContainer;
  int currentWaypoint = 0;
  bool loopWaypoint = false;
  int obstacleLayers = platform::kAllLayers;
  int wideRayLength = 20;
  int tightRayLength = 20;
  int sideRayLength = 3;
  float newInputSteer = 0;
  bool raycasting = false;
  float resetTime = 0;
  platform::Handle<platform::Transform> COM;
  bool reversing = false;
  float steerInput = 0;
  float motorInput = 0;
  float brakeInput = 0;
  float throttleInput = 0;  // not read
  float maximumSpeedInBrakeZone = 0;
  bool inBrakeZone = false;
  int lap = 0;
  int totalWaypointPassed = 0;
  int nextWaypointPassRadius = 20;
  bool ignoreWaypointNow = false;
  platform::Handle<platform::NavMeshAgent> navigator;
  platform::Handle<platform::SceneObject> navigatorObject;
  WheelType _wheelTypeChoise = WheelType::FWD;
  std::vector<platform::AnimationCurve> engineTorqueCurve;
  float engineTorque = 750;
  float brakeTorque_ = 1000;  // authored as "brakeTorque"
  float minimumEngineRPM = 1000;
  float maximumEngineRPM = 6000;
  float maximumSpeed = 180;
  float currMaximumSpeed = 180;
  float speed = 0;
  float engineRPM = 0;
  float steerAngle = 20;
  float highSpeedSteerAngle = 10;
  float highSpeedSteerAngleAtSpeed = 80;
  float defsteerAngle = 20;
  int currentGear = 0;
  int totalGears = 6;
  bool changingGear = false;
  std::vector<float> gearSpeed;
  float acceleration = 0;
  float lastVelocity = 0;
  platform::Handle<platform::AudioSource> skidAudio;
  platform::AudioClip* skidClip = nullptr;
  platform::Handle<platform::AudioSource> crashAudio;
  platform::Handle<platform::AudioSource> honkAudio;
  std::vector<platform::AudioClip*> crashClips;
  float rotationValueFL = 0, rotationValueFR = 0, rotationValueRL = 0, rotationValueRR = 0;
  platform::Template* wheelSmoke = nullptr;
  std::vector<platform::Handle<platform::ParticleSystem>> wheelParticles;
  platform::Handle<platform::Transform> chassis;
  float horizontalLean = 0;
  float verticalLean = 0;
  bool info = false;
  platform::Handle<platform::SceneObject> DoNotPass;
  bool canDrive = true;
  platform::Handle<RovaSmartAICar> previewCar;
  platform::AudioClip* honk = nullptr;

  static void Describe(platform::content::Fields<RovaSmartAICar>& f);

  // ---- driving ----
  void StopImediately(float brake) override;
  void StopCar();
  platform::Routine ChangingGear(int gear);
  platform::AudioSource* CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                         platform::AudioClip* clip, bool loop, bool playNow, bool destroyAfterFinished);
  float ApplySteering() const;
  float ApplyWheelMotorTorque() const;
  float ApplyWheelBrakeTorque() const;

  // The steps of one physics step, in order (public for the tables of the tests).
  void Gears();
  void Navigation();
  void Engine();
  void Rays();
  void Resetting();
  // The steering correction of one obstacle ray hit at `distance` of a ray of `length`, for
  // the ray turned by `angle` degrees (+-25, +-7, +-90).
  static float RayContribution(int angle, float distance, float length);
  // The current gear's torque factor at `speed` (0 for a gear without a curve).
  float TorqueCurve() const;
  // The shift speed of `gear` (none: the gear does not shift).
  bool GearSpeed(int gear, float* out) const;

  // ---- body ----
  void WheelAlign();
  void SkidAudio();
  void AntiRollBars();
  void Chassis();
  void SmokeInit();
  void SmokeInstantiateRate();
  // The debug overlay's lines.
  std::vector<std::string> InfoLines() const;

  // ---- what the player's car and traffic ask ----
  int TYPE() const override { return static_cast<int>(type); }
  float brakeTorque() const override { return brakeTorque_; }
  void set_canDrive(bool drive) override { canDrive = drive; }
  void FollowRoute(const std::vector<platform::Transform*>& points) override;
  int RouteIndex() const override { return currentWaypoint; }
  void Hold(bool hold) override;
  void Slow(float metresPerSecond) override;
  void SetDriving(bool driving) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void OnPostUpdate() override;
  void OnCollisionBegin(const platform::Collision& collision) override;
  void OnTriggerEnd(platform::Collider& other) override;
  void OnDestroy() override;

 private:
  // The waypoint being driven to, or nullptr (logged once) when the route has none.
  platform::Transform* CurrentWaypoint();
  void LogRouteOnce(const char* message);
  platform::Handle<platform::SceneObject> routeObject_;  // the route traffic gives
  bool held_ = false;
  bool routeLogged_ = false;
  bool gearsChecked_ = false;
  bool wheelsPlaced_ = false;  // the wheel models have been placed at least once
  // Per wheel model (front left, front right, rear left, rear right): its turns about the
  // steering axis and about its axle's tilt, the parts of its rotation besides the roll, kept
  // while their angles stay.
  struct ModelTurns {
    platform::KeptTurn steer;
    platform::KeptTurn tilt;
  };
  ModelTurns modelTurns_[4];
  float skidLevel_ = 0;
  platform::Vector3 navDesired_;
  platform::PhysicsWorld::GatherCache obstacleRays_;  // what the obstacle rays gathered last
};

}  // namespace level
