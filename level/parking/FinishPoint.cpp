#include "level/parking/FinishPoint.h"

#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/i18n/Localization.h"

namespace level {

ENGINE_REGISTER(FinishPoint)

namespace {
constexpr float kNoticeCoolDown = 6;
constexpr const char* kPassAll = platform::i18n::Shown("You have to pass all checkpoints first");
constexpr const char* kRightAngle = platform::i18n::Shown("You must park with right angle");

void Notice(const char* text) {
  if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ShowNotification(text);
}
}  // namespace

void FollowMapFocus(const platform::Handle<platform::Transform>& holder) {
  const LevelController* controller = LevelController::Instance.get();
  platform::Transform* item = holder.get();
  if (controller == nullptr || item == nullptr || !controller->rotationFocus) return;
  item->set_rotation(platform::Quaternion::Euler(0, controller->rotationFocus->angles().y, 0));
}

void FinishPoint::Describe(platform::content::Fields<FinishPoint>& f) {
  DescribeArea(f);
  using F = FinishPoint;
  f.Add("parkArrow", &F::parkArrow)
      .Add("park_Lane", &F::park_Lane)
      .Add("parkHere", &F::parkHere)
      .Add("parkLight", &F::parkLight)
      .Add("HUDElementPivot", &F::HUDElementPivot)
      .Add("correctColorArrowMat", &F::correctColorArrowMat)
      .Add("correctColorP_laneMat", &F::correctColorP_laneMat)
      .Add("correctColorParkhereMat", &F::correctColorParkhereMat)
      .Add("correctColorLightMat", &F::correctColorLightMat)
      .Add("miniMapItemHolder", &F::miniMapItemHolder);
}

void FinishPoint::OnStart() {
  ParkingArea::OnStart();
  for (const auto* renderer : {&parkHere, &parkArrow, &park_Lane, &parkLight}) {
    originalMats.push_back(*renderer && (*renderer)->materialCount() > 0 ? (*renderer)->materials[0]
                                                                         : platform::Material{});
  }
}

void FinishPoint::OnUpdate() {
  ParkingArea::OnUpdate();
  FollowMapFocus(miniMapItemHolder);
}

void FinishPoint::ChangeColorPark() {
  const platform::Material* parked[] = {&correctColorParkhereMat, &correctColorArrowMat, &correctColorP_laneMat,
                                      &correctColorLightMat};
  const platform::Handle<platform::Renderer>* renderers[] = {&parkHere, &parkArrow, &park_Lane, &parkLight};
  for (int i = 0; i < 4; ++i) {
    if (platform::Renderer* r = renderers[i]->get()) r->set_material(*parked[i]);
  }
}

void FinishPoint::ChangeColorOrigin() {
  const platform::Handle<platform::Renderer>* renderers[] = {&parkHere, &parkArrow, &park_Lane, &parkLight};
  for (size_t i = 0; i < 4 && i < originalMats.size(); ++i) {
    if (platform::Renderer* r = renderers[i]->get()) r->set_material(originalMats[i]);
  }
}

void FinishPoint::Parked() {
  if (isParking) return;
  LevelController* controller = CurrentLevel();
  if (controller == nullptr) return;
  isParking = true;
  controller->ParkSuccess();
  if (owner().name() != "parking") owner().SetActive(false);
}

void FinishPoint::OnTriggerOngoing(platform::Collider& other) {
  vehicle::VT_CarController* car = TestCar(other);
  if (car == nullptr || !onBound) return;
  const LevelController* controller = LevelController::Instance.get();
  if (controller == nullptr) return;
  if (!checkAngle || onAngle) {
    if (controller->currentPark < controller->totalPark - 1 && notiCoolDown < 0) {
      Notice(kPassAll);
      notiCoolDown = kNoticeCoolDown;
    }
    if (controller->currentPark == controller->totalPark - 1) {
      Parked();
      if (isParking) ChangeColorPark();
    }
    const bool autoBrake = _player && _player->remoteConfig && _player->remoteConfig->AutoBrake;
    if (controller->currentPark >= controller->totalPark && autoBrake && car->rigid != nullptr) {
      car->rigid->set_velocity(platform::Vector3());
    }
  } else if (angleCoolDown < 0) {
    Notice(kRightAngle);
    angleCoolDown = kNoticeCoolDown;
  }
}

void FinishPoint::OnTriggerEnd(platform::Collider& other) {
  if (contact_.Exit(other, playerTag)) ChangeColorOrigin();
}

}  // namespace level
