#include "vehicle/cameras/Cameras.h"

#include <cmath>

#include "core/flow/GameController.h"
#include "platform/core/Time.h"
#include "platform/math/Scalar.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Animator.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/SceneEvent.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace vehicle {

ENGINE_REGISTER(VT_CameraFollow)
ENGINE_REGISTER(VT_CameraOrbit)
ENGINE_REGISTER(PreviewCam)
ENGINE_REGISTER(CamAutoStop)
ENGINE_REGISTER(UIDrag)
ENGINE_METHOD(CamAutoStop, StartIenumeratoe)

using platform::Quaternion;
using platform::Vector3;
using platform::Scalar::Clamp01;

namespace {
VT_CarController* CarOf(const platform::Handle<platform::Transform>& target) {
  platform::Transform* t = target.get();
  return t != nullptr ? t->FindComponent<VT_CarController>() : nullptr;
}
}  // namespace

// ---- follow ----

void VT_CameraFollow::Describe(platform::content::Fields<VT_CameraFollow>& f) {
  f.Add("Distance", &VT_CameraFollow::Distance)
      .Add("Height", &VT_CameraFollow::Height)
      .Add("HeightDamping", &VT_CameraFollow::HeightDamping)
      .Add("RotationDamping", &VT_CameraFollow::RotationDamping)
      .Add("OffsetY", &VT_CameraFollow::OffsetY)
      .Add("TPSMinimumFOV", &VT_CameraFollow::TPSMinimumFOV)
      .Add("TPSMaximumFOV", &VT_CameraFollow::TPSMaximumFOV);
}

float VT_CameraFollow::HeightFactor(float bodyKmh) { return 1 - 0.25f * Clamp01(bodyKmh / 100); }

void VT_CameraFollow::OnCreate() {
  started = false;
  spawnToken_ = VT_CarController::OnCarSpawned.Add([this](VT_CarController& car) {
    target = &car.transform();
    playerRigid = car.rigid;
  });
  thisCam = FindComponent<platform::Camera>();
}

void VT_CameraFollow::OnDestroy() { VT_CarController::OnCarSpawned.Remove(spawnToken_); }

void VT_CameraFollow::ResetCamera() {
  targetFieldOfView = TPSMinimumFOV;
  currentRotation = transform().rotation();
  currentHeight = transform().position().y;
}

void VT_CameraFollow::OnEnable() {
  ResetCamera();
  CallLater("StartCam", 0.1f, [this] { started = true; });
}

void VT_CameraFollow::OnPostUpdate() {
  VT_CarController* car = CarOf(target);
  if (!started || car == nullptr) return;
  const float dt = platform::Time::deltaTime();
  platform::Transform& self = transform();
  platform::Transform& t = *target;
  playerSpeed += (car->speed - playerSpeed) * Clamp01(5 * dt);
  if (platform::Camera* camera = thisCam.get()) {
    camera->fieldOfView += (targetFieldOfView - camera->fieldOfView) * Clamp01(dt);
  }
  if (AutoReverse) {
    wantedRotation = t.rotation() * Quaternion::AngleAxis(180, Vector3::up());
    TargetOffset = {0, 1.44f, 0};
    wantedDis = 7.09f;
  } else if (TopDown) {
    wantedRotation = Quaternion::Euler(90, t.rotation().y, 0);
    TargetOffset = {0, -0.1f, 0};
    wantedDis = 15;
  } else {
    wantedRotation = t.rotation();
    TargetOffset = {0, 1.44f, 0};
    wantedDis = 7.09f;
  }
  wantedHeight = t.position().y + Height + OffsetY;
  currentHeight += (wantedHeight - currentHeight) * Clamp01(HeightDamping * dt);
  Distance += (wantedDis - Distance) * Clamp01(HeightDamping * dt);
  currentRotation = Quaternion::Slerp(currentRotation, wantedRotation, 1 - std::exp(-RotationDamping * dt));
  targetPosition = t.position() - (currentRotation * Vector3::forward()) * Distance;

  const float bodySpeed = playerRigid ? playerRigid->velocity().length() : 0;
  const core::GameController* game = core::GameController::Instance.get();
  const bool freeRoam = game != nullptr && game->loadOpenWorld && !game->openWorldMisson;
  const bool glide = freeRoam && bodySpeed <= 0.02f;
  const float f = glide ? 1 - 0.25f * Clamp01(dt / 3) : HeightFactor(bodySpeed * 3.6f);
  targetPosition += Vector3::up() * ((currentHeight - t.position().y) * f);
  self.set_position(glide ? Vector3::Lerp(self.position(), targetPosition, Clamp01(dt)) : targetPosition);

  if (TopDown && !AutoReverse) {
    self.LookAt(t.position() + t.forward());
  } else {
    self.LookAt(t.position() + t.rotation() * TargetOffset);
  }
  targetFieldOfView = TPSMinimumFOV + (TPSMaximumFOV - TPSMinimumFOV) * std::fmin(std::fabs(playerSpeed) / 150, 1.0f);
}

// ---- orbit ----

void VT_CameraOrbit::Describe(platform::content::Fields<VT_CameraOrbit>& f) {
  f.Add("orbitFOV", &VT_CameraOrbit::orbitFOV)
      .Add("FOVspeed", &VT_CameraOrbit::FOVspeed)
      .Add("distance", &VT_CameraOrbit::distance)
      .Add("minOrbitX", &VT_CameraOrbit::minOrbitX)
      .Add("maxOrbitX", &VT_CameraOrbit::maxOrbitX)
      .Add("orbitYSpeed", &VT_CameraOrbit::orbitYSpeed)
      .Add("orbitXSpeed", &VT_CameraOrbit::orbitXSpeed)
      .Add("orbitSmooth", &VT_CameraOrbit::orbitSmooth)
      .Add("orbitReset", &VT_CameraOrbit::orbitReset)
      .Add("orbitResetTime", &VT_CameraOrbit::orbitResetTime)
      .Add("orbitResetSpeed", &VT_CameraOrbit::orbitResetSpeed)
      .Add("FPSCamera", &VT_CameraOrbit::FPSCamera)
      .Add("FPSSmooth", &VT_CameraOrbit::FPSSmooth)
      .Add("magicLight", &VT_CameraOrbit::magicLight)
      .Add("angleLight", &VT_CameraOrbit::angleLight);
}

void VT_CameraOrbit::OnCreate() {
  spawnToken_ = VT_CarController::OnCarSpawned.Add([this](VT_CarController& spawned) {
    car = &spawned;
    hood = spawned.hood;
    ResetOrbit();
  });
  orbitCamera = FindComponent<platform::Camera>();
}

void VT_CameraOrbit::OnDestroy() { VT_CarController::OnCarSpawned.Remove(spawnToken_); }

void VT_CameraOrbit::OnEnable() { ResetOrbit(); }

void VT_CameraOrbit::ResetOrbit() {
  if (!car) return;
  orbitX = 25;
  orbitY = std::fmod(car->transform().angles().y, 360.0f) - 230;
}

void VT_CameraOrbit::OnDrag(const platform::ui::PointerInfo& data) {
  orbitY += data.delta.x * orbitYSpeed / 100;
  orbitX -= data.delta.y * orbitXSpeed / 100;
  orbitResetTimer = 0;
}

void VT_CameraOrbit::Orbit() {
  const float dt = platform::Time::deltaTime();
  orbitX = platform::Scalar::Clamp(orbitX, minOrbitX, maxOrbitX);
  if (orbitY < -360) orbitY += 360;
  if (orbitY > 360) orbitY -= 360;
  orbitRotation =
      Quaternion::Lerp(orbitRotation, Quaternion::Euler(orbitX, orbitY, 0), std::fmin(orbitSmooth * dt, 1.0f));
  if (orbitY != oldOrbitY || orbitX != oldOrbitX) {
    oldOrbitY = orbitY;
    oldOrbitX = orbitX;
    orbitResetTimer = orbitResetTime;
  }
  if (orbitResetTimer > 0) orbitResetTimer -= dt;
  if (orbitReset && car->speed >= orbitResetSpeed && orbitResetTimer <= 0) {
    orbitY = 0;
    orbitX = 25;
  }
  if (magicLight) {
    // The lights of the car being viewed, also after a new car took the old one's place.
    if (!carLight || &carLight->owner() != &car->owner()) carLight = car->FindComponent<VT_CarLight>();
    if (VT_CarLight* light = carLight.get()) {
      detalAngle = std::fmod(std::fabs(orbitRotation.angles().y - car->transform().angles().y), 360.0f);
      light->TurnHead(detalAngle >= 180 - angleLight && detalAngle <= 180 + angleLight);
      light->TurnBrake(detalAngle <= angleLight || detalAngle >= 360 - angleLight);
    }
  }
}

void VT_CameraOrbit::OnPostUpdate() {
  if (!car) return;
  const float dt = platform::Time::deltaTime();
  if (platform::Camera* camera = orbitCamera.get()) {
    camera->fieldOfView += (orbitFOV - camera->fieldOfView) * Clamp01(FOVspeed * dt);
  }
  platform::Transform& self = transform();
  if (FPSCamera) {
    const VT_CarSettings* settings = VT_CarSettings::Instance();
    if (settings != nullptr && settings->useOrbitOnFPS) {
      Orbit();
    } else {
      orbitRotation = Quaternion::identity();
    }
    if (platform::Transform* anchor = hood.get()) self.set_position(anchor->position());
    self.set_rotation(Quaternion::Lerp(self.rotation(), car->transform().rotation() * orbitRotation,
                                       std::fmin(FPSSmooth * dt, 1.0f)));
    return;
  }
  Orbit();
  self.set_position(car->transform().position() - (orbitRotation * Vector3::forward()) * distance);
  self.set_rotation(orbitRotation);
}

// ---- preview ----

void PreviewCam::SetTarget(platform::Transform* point) {
  target = point;
  if (point == nullptr) return;
  transform().set_position(point->position() + point->forward() * 10 + point->up() * 7);
  speed = 10;
  platform::Tweens::To<float>([this] { return speed; }, [this](float v) { speed = v; }, 20.0f, 1, this)
      .SetEase(platform::Ease::Linear);
}

void PreviewCam::OnPostUpdate() {
  platform::Transform* point = target.get();
  if (point == nullptr) return;
  transform().RotateAround(point->position(), Vector3::up(), speed * platform::Time::deltaTime());
  transform().LookAt(*point);
}

// ---- animation stop ----

void CamAutoStop::OnStart() {
  CallLater("Stop", 5, [this] { Stop(); });
}

void CamAutoStop::Stop() {
  CancelCall("Stop");
  if (auto* animator = FindComponent<platform::ui::Animator>()) animator->Play("Empty");
}

void CamAutoStop::StartIenumeratoe() {
  StartRoutine([](CamAutoStop* self) -> platform::Routine {
    co_await platform::WaitGameSeconds(5);
    if (auto* animator = self->FindComponent<platform::ui::Animator>()) animator->Play("Empty");
  }(this));
}

}  // namespace vehicle

namespace vehicle {

void UIDrag::OnStart() {
  // The surface's drags steer the orbit camera.
  if (auto* trigger = FindComponent<platform::ui::EventTrigger>()) {
    trigger->Add(platform::ui::EventTriggerType::Drag, [self = platform::Handle<UIDrag>(this)](const auto& data) {
      if (self && self->mainCam) self->mainCam->OnDrag(data);
    });
  }
}

}  // namespace vehicle
