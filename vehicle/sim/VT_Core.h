#pragma once
// The simulation core of the player's car: body, wheels, driver inputs and the drivetrain
// (engine speed, gearbox, clutch, rev limiter) with the anti-roll bars and the assist checks.
// The engine speed is a smoothed fraction of 1.1 x maxEngineRPM driven by the rear wheels
// and the clutch; the car controller runs the steps below once per physics step.
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace vehicle {

class VT_WheelCollider;

class VT_Core : public platform::Component {
 public:
  platform::Rigidbody* rigid = nullptr;
  bool sleepingRigid = false;
  platform::Handle<platform::Transform> COM;
  platform::Handle<platform::Transform> FLWheel, FRWheel, RLWheel, RRWheel;
  platform::Handle<VT_WheelCollider> FLCollider, FRCollider, RLCollider, RRCollider;
  std::vector<platform::Handle<platform::Transform>> ExtraRearWheelsTransform;
  std::vector<platform::Handle<VT_WheelCollider>> ExtraRearWheelsCollider;
  bool applyEngineTorqueToExtraRearWheelColliders = true;
  bool canControl = true;
  bool engineRunning = false;
  float engineTorque = 200;
  float brakeTorque = 200000;
  float minEngineRPM = 1000;
  float maxEngineRPM = 7000;
  float engineInertia = 1;
  bool useRevLimiter = true;
  float maxSteerAngle = 40;
  float steerAngle = 40;
  float highSpeedSteerAngle = 15;
  float highSpeedSteerAngleAtSpeed = 100;
  float antiRollFrontHorizontal = 5000;
  float antiRollRearHorizontal = 5000;
  float antiRollVertical = 0;
  int currentGear = 0;
  int direction = 1;
  bool changingGear = false;
  float speed = 0;
  float maxspeed = 220;
  int totalGears = 6;
  platform::AnimationCurve engineCurve{true};
  bool hasEngineCurve = false;
  std::vector<float> targetGearSpeed;
  std::vector<float> maxGearSpeed;
  float gearShiftingDelay = 0.35f;
  float clutchInertia = 0.25f;
  float gasInput = 0, brakeInput = 0, steerInput = 0, clutchInput = 0, handbrakeInput = 0;
  bool cutGas = false;
  float idleInput = 0;
  float engineRPM = 0;
  float angle = 0, angularVelo = 0;
  bool ABS = true, TCS = true, ESP = true, tractionHelper = true;
  float ABSThreshold = 0.35f;
  float TCSStrength = 1;
  float ESPThreshold = 0.25f;
  float ESPStrength = 0.25f;
  float tractionHelperStrength = 0.1f;
  bool overSteering = false, underSteering = false;
  float frontSlip = 0, rearSlip = 0;
  float changeRPM = 0, tempRPM = 0, rawEngineRPM = 0;
  float backWheelSpeed = 0;
  float sleepCar = 0.01f;
  platform::WheelContact FLHit, FRHit, RLHit, RRHit;
  float FLRoll = 0, FRRoll = 0, frontRollH = 0, RLRoll = 0, RRRoll = 0, rearRollH = 0, frontRollV = 0, rearRollV = 0;
  bool isFLHit = false, isFRHit = false, isRLHit = false, isRRHit = false;
  float tempClutch = 0;

  // Gas as the drivetrain sees it: 0 while changing gear or while the limiter cuts.
  float _gasInput() const;

  void OnCreate() override;
  // (Re)builds the gear tables and the torque curve.
  void TorqueCurve(bool force);

  void EngineRPM();
  void Velocity();
  void Clutch();
  void SleepBody();
  void AntiRollBars();
  void RevLimiter();
  void TractionHelper();
  void ESPCheck();
  // Starts the gear change routine on the car (forward changes land at once).
  void StartChangingGear(int gear);
  platform::Routine ChangingGear(int gear);

  template <typename T>
  static void DescribeCore(platform::content::Fields<T>& f);

 protected:
  float stepLength() const;
};

}  // namespace vehicle
