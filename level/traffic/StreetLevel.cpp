#include "level/traffic/StreetLevel.h"

#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/sim/VT_CarController.h"

namespace level {

namespace street {

namespace {
LevelController* Controller() { return LevelController::Instance.get(); }
}  // namespace

bool LevelHeld() {
  const LevelController* level = Controller();
  return level != nullptr && (level->isPause || level->isComplete || level->isFail);
}
bool LevelPlaying() {
  const LevelController* level = Controller();
  return level != nullptr && level->IsPlaying();
}
bool LevelExists() { return Controller() != nullptr; }
bool LevelUsesScore() {
  const LevelController* level = Controller();
  return level != nullptr && level->useScore;
}
vehicle::VT_CarController* PlayerCar() {
  const LevelController* level = Controller();
  return level != nullptr ? level->carController.get() : nullptr;
}
vehicle::VT_CarController* CarOf(const platform::Collider& collider) {
  if (platform::Rigidbody* body = collider.attachedRigidbody()) {
    if (auto* car = body->FindComponent<vehicle::VT_CarController>()) return car;
  }
  return platform::SceneObject::FindFirst<vehicle::VT_CarController>();
}
platform::Transform* PlayerCarTransform() {
  vehicle::VT_CarController* car = PlayerCar();
  return car != nullptr ? &car->transform() : nullptr;
}
platform::Transform* LevelCameraTransform() {
  const LevelController* level = Controller();
  platform::Camera* cam = level != nullptr ? level->levelCam.get() : nullptr;
  return cam != nullptr ? &cam->transform() : nullptr;
}
void TakeTrafficHolder(platform::SceneObject& holder) {
  if (LevelController* level = Controller()) level->trafficHolder = &holder;
}
void NotFollowSign() {
  if (LevelController* level = Controller()) level->NotFollowSign();
}
void LoseExam() {
  if (LevelController* level = Controller()) level->LoseExam();
}

float SoundVolume() {
  core::GameController* game = core::GameController::Instance.get();
  return game != nullptr && game->_player != nullptr ? game->_player->sound : 1.0f;
}

void Notice(const std::string& text) {
  if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ShowNotification(text);
}
void NoticeAlert(const std::string& text) {
  if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ShowNotificationAlert(text);
}
void NoticeReward(const std::string& text) {
  if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ShowNotificationReward(text);
}

}  // namespace street

}  // namespace level
