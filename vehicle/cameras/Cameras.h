#pragma once
// The behaviours of the main camera object: the third-person follow camera with its reverse and
// top-down views, the orbit and first-person camera, the level preview camera, a stop for the
// camera's animation and the drag surface that steers the orbit. The follow and orbit cameras
// take each new car from the car-spawned event; a destroyed car (a level re-preparation) leaves
// them idle until the next one.
#include "core/flow/Services.h"
#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/render/Camera.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Pointer.h"
#include "vehicle/effects/VT_CarLight.h"
#include "vehicle/sim/VT_CarController.h"

namespace vehicle {

class VT_CameraFollow : public platform::Component, public core::flow::FollowCameraRole {
 public:
  ENGINE_TYPE(VT_CameraFollow)
  platform::Handle<platform::Transform> target;
  platform::Handle<platform::Camera> thisCam;
  platform::Handle<platform::Rigidbody> playerRigid;
  float playerSpeed = 0;
  platform::Vector3 targetPosition;
  float Distance = 6;
  float Height = 2;
  float HeightDamping = 10;
  float RotationDamping = 5;
  float OffsetY = 0.5f;
  bool AutoReverse = false;
  bool TopDown = false;
  platform::Vector3 TargetOffset;
  float targetFieldOfView = 60;
  float TPSMinimumFOV = 50;
  float TPSMaximumFOV = 70;
  platform::Quaternion currentRotation = platform::Quaternion::identity();
  platform::Quaternion wantedRotation = platform::Quaternion::identity();
  float currentHeight = 0;
  float wantedHeight = 0;
  bool started = false;
  float wantedDis = 7.09f;

  static void Describe(platform::content::Fields<VT_CameraFollow>& f);
  // The share of the standing height kept at a body speed (km/h): 1 standing, 3/4 from 100 on.
  static float HeightFactor(float bodyKmh);

  void OnCreate() override;
  void OnEnable() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  void ResetCamera();

 private:
  platform::Event<VT_CarController&>::Token spawnToken_ = 0;
};

class VT_CameraOrbit : public platform::Component, public core::flow::OrbitCameraRole {
 public:
  ENGINE_TYPE(VT_CameraOrbit)
  float orbitY = -50;
  float orbitX = 25;
  float orbitFOV = 40;
  float FOVspeed = 2;
  float distance = 7;
  float minOrbitX = 0, maxOrbitX = 80;
  float orbitYSpeed = 5, orbitXSpeed = 5;
  float orbitSmooth = 10;
  bool orbitReset = false;
  float orbitResetTime = 2;
  float orbitResetTimer = 0;
  float orbitResetSpeed = 10;
  float oldOrbitY = 0, oldOrbitX = 0;
  platform::Quaternion orbitRotation = platform::Quaternion::identity();
  platform::Handle<VT_CarController> car;
  platform::Handle<platform::Camera> orbitCamera;
  bool FPSCamera = false;
  float FPSSmooth = 25;
  platform::Handle<platform::Transform> hood;
  bool magicLight = false;
  float angleLight = 35;
  platform::Handle<VT_CarLight> carLight;
  float detalAngle = 0;

  static void Describe(platform::content::Fields<VT_CameraOrbit>& f);

  void OnCreate() override;
  void OnEnable() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  void ResetOrbit();
  void OnDrag(const platform::ui::PointerInfo& data);
  void Orbit();

 private:
  platform::Event<VT_CarController&>::Token spawnToken_ = 0;
};

class PreviewCam : public platform::Component {
 public:
  ENGINE_TYPE(PreviewCam)
  platform::Handle<platform::Transform> target;
  float speed = 10;
  platform::Ease ease = platform::Ease::InOutSine;
  static void Describe(platform::content::Fields<PreviewCam>& f) { f.Add("speed", &PreviewCam::speed); }

  void SetTarget(platform::Transform* point);
  void OnPostUpdate() override;
};

class CamAutoStop : public platform::Component {
 public:
  ENGINE_TYPE(CamAutoStop)
  void OnStart() override;
  void StartIenumeratoe();

 private:
  void Stop();
};

class UIDrag : public platform::Component {
 public:
  ENGINE_TYPE(UIDrag)
  platform::Handle<VT_CameraOrbit> mainCam;
  static void Describe(platform::content::Fields<UIDrag>& f) { f.Add("mainCam", &UIDrag::mainCam); }
  // Binds the drags of the event trigger on this object to the orbit camera.
  void OnStart() override;
};

}  // namespace vehicle
