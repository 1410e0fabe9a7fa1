// The running services of a run: the level countdown, the play time, the wrong-way reset, the
// blinkers, pausing the car and the minimap's focus.
#include <cmath>

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "platform/core/Time.h"
#include "vehicle/effects/VT_CarLight.h"
#include "platform/i18n/Localization.h"

namespace level {

using vehicle::VT_CarController;
using vehicle::VT_CarLight;

namespace {

constexpr float kWrongWaySeconds = 10;
constexpr float kResetFreeze = 0.5f;     // seconds the car stands still after a wrong-way reset
constexpr float kResetLift = 2.0f;       // metres above the finish point
constexpr float kResetLookAhead = 30.0f; // metres along the finish point's right axis
constexpr const char* kOutOfTime = platform::i18n::Shown("You ran out of time");
constexpr const char* kWrongWay = platform::i18n::Shown("You are driving wrong way");

bool OpenWorldLoaded() {
  const core::GameController* game = core::GameController::Instance.get();
  return game != nullptr && game->loadOpenWorld;
}

}  // namespace

void LevelController::OnUpdate() {
  const core::GameController* game = core::GameController::Instance.get();
  if (startTaxiTimeCounter && game != nullptr && game->taxiChallenge) TaxiTimeCounter();
  PoliceDistanceProgress();
  const bool openWorld = OpenWorldLoaded();
  if (!IsPlaying() && openWorld) return;
  const float dt = platform::Time::deltaTime();
  doubleLineCoolDown -= dt;
  if (core::UIManager::Instance && !openWorld && !isComplete && !isPause && !isFail && isStartEngine) {
    timeCountDown -= dt;
    if (timeCountDown <= 0) {
      timeCountDown = 0;
      LoseExam(kOutOfTime);
    }
    if (level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>()) hud->UpdateTime(timeCountDown);
  }
}

void LevelController::OnPhysicsStep() {
  const bool openWorld = OpenWorldLoaded();
  if (IsPlaying() && !openWorld) {
    const float step = platform::Time::physicsDeltaTime();
    timeLevel += step;
    level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>();
    if (startResetTimer && isOutsideArea) {
      resetTimer -= step;
      if (resetTimer <= 0) {
        resetTimer = kWrongWaySeconds;
        resetRoutine_ = StartRoutine(ResetCar());
        startResetTimer = false;
      }
      if (hud != nullptr) {
        hud->ShowNotifCountdown(kWrongWay, static_cast<int>(std::ceil(resetTimer)), platform::Color(1, 0, 0, 1), true);
      }
      isShowingCountdown = true;
    }
    if (!startResetTimer && isShowingCountdown) {
      if (hud != nullptr && hud->isCounting1()) hud->HideNotification();
      if (hud != nullptr && hud->isCounting2()) hud->HideNotification2();
      isShowingCountdown = false;
      resetTimer = kWrongWaySeconds;
    }
  }
  if (openWorld) OpenWorldCounters();
}

platform::Routine LevelController::ResetCar() {
  platform::Handle<VT_CarController> car = carController;
  const int run = runNumber_;
  VT_CarController* body = car.get();
  if (body == nullptr) co_return;
  body->ChangeEngine(false);
  platform::Vector3 position;
  platform::Quaternion rotation = platform::Quaternion::identity();
  const platform::Transform* reached = nullptr;
  if (level && currentPark > 0 && currentPark <= static_cast<int>(level->FinishPoints.size())) {
    reached = level->FinishPoints[static_cast<size_t>(currentPark - 1)].get();
  }
  if (reached != nullptr) {
    position = reached->position() + platform::Vector3(0, kResetLift, 0);
    const platform::Vector3 ahead = reached->position() + reached->right() * kResetLookAhead - position;
    rotation = platform::Quaternion::LookRotation(ahead);
  } else if (const platform::Transform* start = level ? level->StartPoint.get() : PoliceStartPoint()) {
    position = start->position();
    rotation = start->rotation();
  } else {
    position = body->transform().position();
    rotation = body->transform().rotation();
  }
  if (body->rigid != nullptr) {
    body->rigid->set_velocity(platform::Vector3());
    body->rigid->set_angularVelocity(platform::Vector3());
    body->rigid->Teleport(position, rotation);
  } else {
    body->transform().SetPositionAndRotation(position, rotation);
  }
  body->canControl = false;
  if (level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>()) hud->ClearCounting();
  co_await platform::WaitGameSeconds(kResetFreeze);
  // Only the same car of the same run, and only while it is still being played.
  body = car.get();
  if (body == nullptr || run != runNumber_ || !IsPlaying()) co_return;
  body->canControl = true;
  body->ChangeEngine(true);
}

// ---- blinkers ----

void LevelController::TurnBlinker(bool isRight) {
  if (level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>()) {
    if (isRight) {
      hud->RecommendBlinkerRightOff();
    } else {
      hud->RecommendBlinkerLeftOff();
    }
  }
  bool& self = isRight ? isOnRightBlinker : isOnLeftBlinker;
  bool& other = isRight ? isOnLeftBlinker : isOnRightBlinker;
  const bool wasOn = self;
  other = false;
  self = !self;
  platform::RoutineId& own = isRight ? rightBlinker_ : leftBlinker_;
  platform::RoutineId& opposite = isRight ? leftBlinker_ : rightBlinker_;
  VT_CarLight* light = CarLight();
  if (light != nullptr) {
    if (wasOn) {
      StopRoutine(own);
      own = 0;
      light->TurnSignal(false);
    } else if (const auto& blinker = isRight ? light->rightBlinkerSequence : light->leftBlinkerSequence) {
      StopRoutine(own);
      own = StartRoutine(blinker->Run());
    }
  }
  StopRoutine(opposite);
  opposite = 0;
}

void LevelController::StopBlinkerSequences() {
  StopRoutine(rightBlinker_);
  StopRoutine(leftBlinker_);
  rightBlinker_ = leftBlinker_ = 0;
}

void LevelController::TurnOffBlinker() {
  isOnLeftBlinker = false;
  isOnRightBlinker = false;
  StopBlinkerSequences();
  if (VT_CarLight* light = CarLight()) light->TurnSignal(false);
}

// ---- pause ----

void LevelController::PauseCar(bool active) {
  isPause = active;
  if (VT_CarController* car = carController.get()) {
    car->ChangeEngine(!active);
    if (!isStartEngine) car->ChangeEngine(false);
  }
  core::AudioController* audio = core::AudioController::Instance.get();
  if (audio == nullptr) return;
  if (active) {
    if (audio->EffectsSource2) audio->EffectsSource2->Stop();
    if (audio->EffectSignalLight) audio->EffectSignalLight->Stop();
  } else if ((isOnLeftBlinker || isOnRightBlinker) && audio->EffectSignalLight) {
    audio->EffectSignalLight->Play();
  }
}

void LevelController::PauseGame() {
  VT_CarController* car = carController.get();
  if (car == nullptr) return;
  isPause = true;
  car->ChangeEngine(false);
}

void LevelController::ResumeGame() {
  VT_CarController* car = carController.get();
  if (car == nullptr) return;
  isPause = false;
  car->ChangeEngine(true);
}

void LevelController::SetItemRotationFocus(bool zoom) {
  if (zoom) {
    rotationFocus = minimapCameraZoom;
    if (mapScanerZoom) mapScanerZoom->SetActive(true);
    if (mapScaner) mapScaner->SetActive(false);
  } else {
    if (mapScanerZoom) mapScanerZoom->SetActive(false);
    if (mapScaner) mapScaner->SetActive(true);
    rotationFocus = CarObject ? &CarObject->transform() : nullptr;
  }
}

void LevelController::WayInstruction() {
  if (_maxCheckWay >= _wayInstruction) _wayInstruction += 1;
}

}  // namespace level
