#include "level/parking/StopPoint.h"

#include "core/audio/AudioController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/i18n/Localization.h"

namespace level {

ENGINE_REGISTER(StopPoint)

namespace {
constexpr float kNoticeCoolDown = 6;
constexpr const char* kWrongAngle = platform::i18n::Shown("Wrong angle");
}  // namespace

void StopPoint::Describe(platform::content::Fields<StopPoint>& f) {
  DescribeArea(f);
  f.Add("parkHonk", &StopPoint::parkHonk)
      .Add("parkMesh", &StopPoint::parkMesh)
      .Add("noti", &StopPoint::noti)
      .Add("enterColor", &StopPoint::enterColor)
      .Add("correctColor", &StopPoint::correctColor);
}

void StopPoint::OnStart() {
  ParkingArea::OnStart();
  if (const platform::MeshRenderer* mesh = parkMesh.get()) {
    for (int i = 0; i < 2 && i < mesh->materialCount(); ++i) originalMats.push_back(mesh->materials[static_cast<size_t>(i)].color);
  }
}

void StopPoint::Paint(const platform::Color& first, const platform::Color& second) {
  platform::MeshRenderer* mesh = parkMesh.get();
  if (mesh == nullptr) return;
  if (mesh->materialCount() > 0) mesh->materials[0].color = first;
  if (mesh->materialCount() > 1) mesh->materials[1].color = second;
}

void StopPoint::ChangeColorEnter() { Paint(enterColor, enterColor); }
void StopPoint::ChangeColorOrigin() {
  if (originalMats.size() >= 2) {
    Paint(originalMats[0], originalMats[1]);
  } else if (originalMats.size() == 1) {
    Paint(originalMats[0], originalMats[0]);
  }
}
void StopPoint::ChangeColorPark() { Paint(platform::Color(0, 1, 0, 1), platform::Color(0, 1, 0, 1)); }

void StopPoint::Parked() {
  if (isParking) return;
  LevelController* controller = CurrentLevel();
  if (controller == nullptr) return;  // not the point the level waits for, or not in play
  isParking = true;
  if (parkHonk) return;
  controller->ParkSuccess();
  if (owner().name() != "parking") owner().SetActive(false);
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CheckPoint();
}

void StopPoint::OnTriggerBegin(platform::Collider& other) {
  if (contact_.Enter(other, playerTag)) ChangeColorEnter();
}

void StopPoint::OnTriggerOngoing(platform::Collider& other) {
  if (TestCar(other) == nullptr || !onBound) return;
  core::UIManager* ui = core::UIManager::Instance.get();
  if (!checkAngle) {
    Parked();
    if (isParking) ChangeColorPark();
  } else if (onAngle) {
    Parked();
    if (!noti.empty() && ui != nullptr) ui->ShowNotification(noti);
  } else if (angleCoolDown < 0) {
    if (ui != nullptr) ui->ShowNotification(kWrongAngle);
    angleCoolDown = kNoticeCoolDown;
    if (!anglePunish) {
      if (LevelController* controller = LevelController::Instance.get()) controller->NotFollowSign();
      anglePunish = true;
    }
  }
}

void StopPoint::OnTriggerEnd(platform::Collider& other) {
  if (!contact_.Exit(other, playerTag)) return;
  ChangeColorOrigin();
  if (parkHonk) isParking = false;
}

}  // namespace level
