#include "level/parking/ParkingMarkers.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/parking/FinishPoint.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Animator.h"
#include "vehicle/cameras/Cameras.h"
#include "platform/i18n/Localization.h"

namespace level {

ENGINE_REGISTER(ParkCheck)
ENGINE_REGISTER(ParalelCheckPoint)
ENGINE_REGISTER(MainParker)
ENGINE_REGISTER(MainCheckpoint)
ENGINE_REGISTER(Arrow2D)
ENGINE_REGISTER(TowardsCam)

namespace {
constexpr float kGateSpeed = 3;      // m/s through the parallel-park gate
constexpr float kGateFreeze = 1;     // seconds without control after it
constexpr float kFacingRate = 500;   // turn factor per second of the camera-facing markers
constexpr const char* kBackUp = platform::i18n::Shown("Start backing up slowly to perform a parallel park.");

// A rotation towards the main camera, with the height difference ignored when `level`.
bool LookAtCamera(const platform::Transform& from, bool level, platform::Quaternion& out) {
  const platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) return false;
  platform::Vector3 to = camera->transform().position() - from.position();
  if (level) to.y = 0;
  if (to.lengthSquared() < 1e-10f) return false;
  out = platform::Quaternion::LookRotation(to);
  return true;
}
}  // namespace

// ---- ParkCheck ----

void ParkCheck::Describe(platform::content::Fields<ParkCheck>& f) {
  f.Add("miniMapItemHolder", &ParkCheck::miniMapItemHolder).Add("tagCar", &ParkCheck::tagCar);
}

void ParkCheck::Parked() {
  LevelController* controller = LevelController::Instance.get();
  if (controller == nullptr || !controller->IsPlaying() || isParking) return;
  isParking = true;
  controller->ParkSuccess();
  owner().SetActive(false);
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CheckPoint();
}

void ParkCheck::OnUpdate() { FollowMapFocus(miniMapItemHolder); }

void ParkCheck::OnTriggerBegin(platform::Collider& other) {
  if (level::CarContact::CarOf(other, tagCar) != nullptr) Parked();
}
void ParkCheck::OnTriggerOngoing(platform::Collider& other) {
  if (level::CarContact::CarOf(other, tagCar) != nullptr) Parked();
}

// ---- ParalelCheckPoint ----

void ParalelCheckPoint::OnTriggerBegin(platform::Collider& other) {
  if (level::CarContact::CarOf(other, "Player") == nullptr) return;
  platform::Rigidbody* body = other.attachedRigidbody();
  vehicle::VT_CarController* car =
      body != nullptr ? body->owner().FindComponent<vehicle::VT_CarController>() : nullptr;
  if (car == nullptr) return;
  playerCar = car;
  car->canControl = false;
  body->set_velocity(body->velocity().normalized() * kGateSpeed);
  if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ShowNotification(kBackUp);
  if (auto* gate = FindComponent<platform::BoxCollider>()) gate->set_enabled(false);
  StartRoutine(EnableCar());
}

platform::Routine ParalelCheckPoint::EnableCar() {
  co_await platform::WaitGameSeconds(kGateFreeze);
  // A run lost, won or paused meanwhile keeps the car as the run's end left it.
  const LevelController* controller = LevelController::Instance.get();
  if (vehicle::VT_CarController* car = playerCar.get(); car != nullptr && controller != nullptr &&
                                                           controller->IsPlaying()) {
    car->canControl = true;
  }
}

// ---- MainParker ----

void MainParker::Describe(platform::content::Fields<MainParker>& f) {
  using M = MainParker;
  f.Add("checkpoints", &M::checkpoints)
      .Add("checks", &M::checks)
      .Add("cargoChecks", &M::cargoChecks)
      .Add("noVelo", &M::noVelo)
      .Add("myParkingNumber", &M::myParkingNumber)
      .Add("CheckDirection", &M::CheckDirection)
      .Add("checkDirection2", &M::checkDirection2)
      .Add("checkDirection3", &M::checkDirection3)
      .Add("minAngle", &M::minAngle)
      .Add("maxAngle", &M::maxAngle)
      .Add("cameraBtn", &M::cameraBtn)
      .Add("_checkpoint", &M::_checkpoint)
      .Add("isEndSpot", &M::isEndSpot)
      .Add("showReversePointer", &M::showReversePointer)
      .Add("tickMark", &M::tickMark)
      .Add("reversePoint", &M::reversePoint)
      .Add("notificationTimer", &M::notificationTimer)
      .Add("refrence_for_compass", &M::refrence_for_compass)
      .Add("ParkObj", &M::ParkObj)
      .Add("reverseDirection", &M::reverseDirection)
      .Add("target", &M::target);
}

void MainParker::OnCreate() {
  if (cameraBtn) hadBlinkAnimation = true;
  if (platform::SceneObject* child = owner().FindChild("CheckPoint")) myCheckPoint = child;
  if (_checkpoint && myCheckPoint) {
    if (auto* animator = myCheckPoint->FindComponent<platform::ui::Animator>()) animator->set_enabled(false);
  }
}

void MainParker::OnUpdate() {
  platform::SceneObject* marker = myCheckPoint.get();
  if (!_checkpoint || marker == nullptr) return;
  platform::Quaternion look;
  if (!LookAtCamera(transform(), true, look)) return;
  marker->transform().set_rotation(
      platform::Quaternion::Slerp(transform().rotation(), look, platform::Time::deltaTime() * kFacingRate));
}

void MainParker::SingleColliderPark() {
  platform::SceneObject* button = cameraBtn.get();
  if (button == nullptr) return;
  changedCam = true;
  if (auto* animator = button->FindComponent<platform::ui::Animator>()) {
    animator->set_enabled(true);
    animator->Play("reverse cam anim");
  }
  if (auto* stop = button->FindComponent<vehicle::CamAutoStop>()) stop->StartIenumeratoe();
}

// ---- Arrow2D ----

float Arrow2D::ArrowAngle(float x, float y, float z) {
  platform::Vector2 d(x - 0.5f, y - 0.5f);
  d = d.length() <= 0.00001f ? platform::Vector2() : d / d.length();
  const float a = std::atan2(d.y, d.x) * platform::Scalar::Rad2Deg;
  return z > 0 ? a + 90 : a - 90;
}

void Arrow2D::OnUpdate() {
  const platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) return;
  for (platform::SceneObject* spot : platform::SceneObject::FindObjectsWithTag("FinishPoint")) {
    if (!spot->ownActive()) continue;
    const platform::Vector3 screen = camera->WorldToScreenPoint(spot->transform().position());
    const float width = static_cast<float>(platform::Application::ScreenWidth());
    const float height = static_cast<float>(platform::Application::ScreenHeight());
    const float x = width > 0 ? screen.x / width : 0;
    const float y = height > 0 ? screen.y / height : 0;
    transform().set_rotation(platform::Quaternion::Euler(0, 0, ArrowAngle(x, y, screen.z)));
    return;
  }
}

// ---- TowardsCam ----

void TowardsCam::OnCreate() {
  parkHereTextCollider = FindComponent<platform::BoxCollider>();
  if (platform::BoxCollider* box = parkHereTextCollider.get()) box->set_center({0, 0.6f, 0.4f});
}

void TowardsCam::OnUpdate() {
  platform::Quaternion look;
  if (LookAtCamera(transform(), false, look)) {
    transform().set_rotation(
        platform::Quaternion::Slerp(transform().rotation(), look, platform::Time::deltaTime() * kFacingRate));
  }
  const platform::Vector3 e = transform().localAngles();
  transform().set_localAngles({0, e.y, e.z});
}

void TowardsCam::OnTriggerBegin(platform::Collider& other) {
  if (cars_.Enter(other, "Car") && owner().childCount() > 0) owner().GetChild(0)->SetActive(false);
}

void TowardsCam::OnTriggerEnd(platform::Collider& other) {
  if (cars_.Exit(other, "Car") && owner().childCount() > 0) owner().GetChild(0)->SetActive(true);
}

}  // namespace level
