#include "level/rules/RuleTriggers.h"

#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "level/traffic/StreetLevel.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controls/VT_MobileButtons.h"
#include "platform/i18n/Localization.h"

namespace level {

ENGINE_REGISTER(BlinkerChecker)
ENGINE_REGISTER(BlinkerTurnCheck)
ENGINE_REGISTER(TurnOnBlinkerTrigger)
ENGINE_REGISTER(LevelBorder)
ENGINE_REGISTER(LevelBorderBox)
ENGINE_REGISTER(LevelBorderTrigger)
ENGINE_REGISTER(SchoolBusTrigger)
ENGINE_REGISTER(Enabler)
ENGINE_REGISTER(Disabler)
ENGINE_REGISTER(BrakeTutTrigger)
ENGINE_REGISTER(DisableBrakeTut)
ENGINE_REGISTER(CamViewTut)

namespace {
LevelController* Controller() { return LevelController::Instance.get(); }
}  // namespace

// ---- blinkers ----

void BlinkerChecker::OnCarStay(platform::Collider& /*car*/) {
  if (!street::LevelPlaying() || judged_) return;
  const LevelController* level = Controller();
  const bool on = isLeft ? level->isOnLeftBlinker : level->isOnRightBlinker;
  if (on) {
    blinkerTurned = true;
  } else if (blinkerTurned) {
    Failed();
  }
}

void BlinkerChecker::Failed() {
  if (judged_) return;
  judged_ = true;
  street::NoticeAlert(blinkerTurned ? platform::i18n::Shown("You must keep blinker until you turned completely")
                                    : platform::i18n::Shown("You must turn on blinker before turning"));
  street::NotFollowSign();
  if (auto* hud = core::flow::Find<level::LevelHudRole>()) {
    hud->RecommendBlinkerLeftOff();
    hud->RecommendBlinkerRightOff();
  }
  owner().SetActive(false);
}

void BlinkerChecker::OnCarExit(platform::Collider& /*car*/) {
  if (!street::LevelPlaying()) return;
  judged_ = true;
  owner().SetActive(false);
}

void BlinkerTurnCheck::OnCarEnter(platform::Collider& /*car*/) {
  if (!street::LevelPlaying()) return;
  BlinkerChecker* zone = checker.get();
  if (zone != nullptr && !zone->blinkerTurned) zone->Failed();
}

void TurnOnBlinkerTrigger::OnCarEnter(platform::Collider& /*car*/) {
  const LevelController* level = Controller();
  auto* hud = core::flow::Find<street::StreetHudRole>();
  if (level == nullptr || hud == nullptr) return;
  if (isLeft ? !level->isOnLeftBlinker : !level->isOnRightBlinker) hud->RecommendBlinker(isLeft);
}

// ---- border ----

void LevelBorder::OnCarExit(platform::Collider& /*car*/) {
  if (LevelController* level = Controller()) level->isOutsideArea = !level->isOutsideArea;
}

void LevelBorderBox::OnCarExit(platform::Collider& /*car*/) {
  LevelController* level = Controller();
  if (level == nullptr || level->isOutsideArea) return;
  level->isOutsideArea = true;
  StartRoutine(CheckOutside());
}

platform::Routine LevelBorderBox::CheckOutside() {
  co_await platform::WaitGameSeconds(1);
  LevelController* level = Controller();
  if (level == nullptr || !level->isOutsideArea) co_return;
  if (isLosingBorder) {
    level->LoseByWrongWay();
  } else {
    level->startResetTimer = true;
  }
}

void LevelBorderBox::OnCarStay(platform::Collider& /*car*/) {
  if (LevelController* level = Controller()) {
    level->isOutsideArea = false;
    level->startResetTimer = false;
  }
}

void LevelBorderTrigger::OnCarEnter(platform::Collider& /*car*/) {
  for (const auto& box : levelBorders) {
    if (LevelBorderBox* b = box.get()) b->owner().SetActive(true);
  }
  for (const auto& o : gameobjects) {
    if (platform::SceneObject* object = o.get()) object->SetActive(true);
  }
}

// ---- school bus ----

void SchoolBusTrigger::OnCarEnter(platform::Collider& other) {
  platform::Rigidbody* body = other.attachedRigidbody();
  vehicle::VT_CarController* car = body != nullptr ? body->FindComponent<vehicle::VT_CarController>() : nullptr;
  if (car == nullptr) return;
  playerCar = car;
  car->canControl = false;
  const platform::Vector3 v = body->velocity();
  body->set_velocity(v.length() < 0.00001f ? platform::Vector3::zero() : v.normalized() * 7);
  for (const auto& ai : carControllers) {
    if (RovaSmartAICar* c = ai.get()) c->set_enabled(true);
  }
  isTriggered = true;
  stopTimer = stopTime;
}

void SchoolBusTrigger::OnUpdate() {
  if (!isTriggered) return;
  stopTimer -= platform::Time::deltaTime();
  if (stopTimer > 0) return;
  // The engine comes back only while the run still plays (not under a pause, after a loss or a win).
  if (vehicle::VT_CarController* car = playerCar.get(); car != nullptr && street::LevelPlaying()) {
    car->ChangeEngine(true);
  }
  if (isShowNoti) street::Notice(platform::i18n::Shown("You can keep moving"));
  set_enabled(false);
}

// ---- switches and hints ----

void Enabler::OnCarEnter(platform::Collider& /*car*/) {
  for (const auto& o : enableObject) {
    if (platform::SceneObject* object = o.get()) object->SetActive(true);
  }
}

void Disabler::OnCarEnter(platform::Collider& /*car*/) {
  for (const auto& o : disableObjects) {
    if (platform::SceneObject* object = o.get()) object->SetActive(false);
  }
}

void BrakeTutTrigger::OnCarEnter(platform::Collider& /*car*/) {
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || game->_player == nullptr || game->_player->firstBrake) return;
  if (auto* buttons = platform::SceneObject::FindFirst<vehicle::VT_MobileButtons>()) buttons->BrakeTutorial(true);
  game->_player->firstBrake = true;
}

void DisableBrakeTut::OnCarEnter(platform::Collider& /*car*/) {
  if (auto* buttons = platform::SceneObject::FindFirst<vehicle::VT_MobileButtons>()) buttons->BrakeTutorial(false);
}

void CamViewTut::OnCarEnter(platform::Collider& /*car*/) {
  auto* hud = core::flow::Find<street::StreetHudRole>();
  if (hud == nullptr) return;
  if (active) {
    hud->ShowViewTutorial();
  } else {
    hud->HideViewTutorial();
  }
}

}  // namespace level
