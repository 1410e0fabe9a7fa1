#pragma once
// One wheel of the player's car beside its physics wheel: keeps the wheel model in place and
// spinning, and applies drive (with traction control), steering and brakes (anti-lock,
// handbrake, stability brakes) every frame; measures its speed every physics step.

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"

namespace vehicle {

class VT_CarController;

class VT_WheelCollider : public platform::Component {
 public:
  ENGINE_TYPE(VT_WheelCollider)
  platform::Handle<platform::Transform> wheelModel;
  float camber = 0;
  platform::WheelCollider* _wheelCollider = nullptr;
  VT_CarController* car = nullptr;
  platform::Rigidbody* rigid = nullptr;
  float wheelRotation = 0;
  float wheelRPMToSpeed = 0;
  float tractionHelpedSidewaysStiffness = 1;
  float orgSidewaysStiffness = 1;
  platform::WheelFrictionCurve sidewaysFrictionCurve;
  platform::WheelContact wheelHit;
  platform::Vector3 centerPos;
  platform::Vector3 euler;

  // The physics wheel on this object, found once (read several times per wheel every frame).
  platform::WheelCollider* wheelCollider() {
    if (_wheelCollider == nullptr) _wheelCollider = FindComponent<platform::WheelCollider>();
    return _wheelCollider;
  }
  static platform::WheelFrictionCurve SetFrictionCurves(platform::WheelFrictionCurve curve, float extremumSlip,
                                                      float extremumValue, float asymptoteSlip, float asymptoteValue);

  void OnCreate() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;

  // Traction control: the drive torque after the correction for a wheel at `rpm` with
  // `forwardSlip` (none below 100 rpm; cut above a slip of 0.25, else topped up).
  static float TractionControl(float torque, float rpm, float forwardSlip, float strength, float engineTorque);
  // The anti-lock rule: true when the brake must be released for this frame.
  static bool AntiLockReleases(float brake, float forwardSlip, float threshold);

  void ApplyMotorTorque(float torque);
  void ApplySteering();
  void ApplyBrakeTorque(float brake);
  void WheelAlign();
  void WheelCamber();

  static void Describe(platform::content::Fields<VT_WheelCollider>& f);

 private:
  bool carActive() const;
  // The last camber turn: its angle, the rotation it gave, and whether that was the rotation it
  // started from.
  float camberTarget_ = 0;
  platform::Quaternion camberRotation_;
  bool camberSettled_ = false;
  // The model's turn about its steering axis and about its axle's own tilt, the two parts of its
  // rotation besides the roll: they change only when the steering or the car's tilt does.
  platform::KeptTurn modelSteer_;
  platform::KeptTurn modelTilt_;
};

}  // namespace vehicle
