// How a run is judged: stars or score, penalties, crashes, durability, the delayed losses and
// completion. Every report is ignored unless the run is playing.
#include <algorithm>
#include <cmath>

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "level/ghost/GhostManager.h"
#include "level/parking/StopPoint.h"
#include "platform/core/Time.h"
#include "platform/fx/Vibration.h"
#include "platform/i18n/Localization.h"

namespace level {

using vehicle::VT_CarController;

namespace {

constexpr int kPenalty = 10;         // score of one rule break
constexpr int kHitVibration = 200;   // milliseconds
constexpr float kLossWarning = 5.0f;  // seconds between a delayed loss and its landing
constexpr int kEscortCrashes = 5;    // crashes that lose a protect-the-target chase

constexpr const char* kSeatBelt = platform::i18n::Shown("PLEASE PUT THE SEABELTS ON! DRIVE SAFELY!");
constexpr const char* kDamage = platform::i18n::Shown("WATCH OUT! THAT CAUSES DAMAGE TO YOUR CAR.");
constexpr const char* kLastCrash = platform::i18n::Shown("ONE MORE CRASH AND WE'LL HAVE TO START OVER!");
constexpr const char* kFollowInstructor = platform::i18n::Shown("You must follow the instructor");

level::LevelHudRole* Hud() { return core::flow::Find<level::LevelHudRole>(); }

void Alert(const std::string& text) {
  if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ShowNotificationAlert(text);
}

void HitSound() {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CarHit();
}

void Vibrate() { platform::Vibration::Vibrate(kHitVibration); }

}  // namespace

bool LevelController::IsPlaying() const { return isStart && !isComplete && !isPause && !isFail; }

void LevelController::EngineOff() {
  if (VT_CarController* car = carController.get()) car->ChangeEngine(false);
}

void LevelController::StopGhost() {
  if (GhostManager* ghost = ghostManager.get(); useGhost && ghost != nullptr) ghost->StopRecord();
}

void LevelController::CrashLoss() {
  isFail = true;
  failType = core::FAIL_TYPE::CRASH;
  EngineOff();
  StopGhost();
  if (auto* analytics = core::flow::Find<core::flow::LevelAnalyticsRole>()) {
    analytics->LevelFailCrashed(CurrentMode(), CurrentLevel(), CurrentCarId());
  }
  if (level::LevelHudRole* hud = Hud()) hud->FailLevel();
}

void LevelController::SignLossLanding() {
  failType = core::FAIL_TYPE::SIGN;
  EngineOff();
  StopGhost();
  if (auto* analytics = core::flow::Find<core::flow::LevelAnalyticsRole>()) {
    analytics->LevelFail(CurrentMode(), CurrentLevel(), CurrentCarId(), "crash");
  }
  isFollowSigns = false;
  if (level::LevelHudRole* hud = Hud()) hud->FailLevel();
}

// ---- completion ----

void LevelController::ParkSuccess() {
  if (!IsPlaying()) return;
  currentPark += 1;
  if (currentPark < totalPark) {
    ActivePark();
    return;
  }
  WinRun();
}

void LevelController::WinRun() {
  isComplete = true;
  EngineOff();
  if (level::LevelHudRole* hud = Hud()) hud->CompleteLevel();
  if (core::AudioController* audio = core::AudioController::Instance.get()) {
    if (audio->EffectsSource2) audio->EffectsSource2->Stop();
  }
  StoreMesh();
  TurnOffBlinker();
}

void LevelController::CarHonk() {
  if (!level || currentPark < 0 || currentPark >= static_cast<int>(level->FinishPoints.size())) return;
  const platform::Transform* point = level->FinishPoints[static_cast<size_t>(currentPark)].get();
  const StopPoint* bay = point != nullptr ? point->owner().FindComponent<StopPoint>() : nullptr;
  if (bay != nullptr && bay->parkHonk && bay->isParking) ParkSuccess();
}

// ---- penalties ----

void LevelController::NotFollowSign() {
  if (!IsPlaying()) return;
  if (useScore) {
    errorCount += 1;
    DecreaseScore(kPenalty);
    isFollowSigns = false;
    return;
  }
  if (!isFollowSigns) return;
  isFollowSigns = false;
  currentStars = std::max(0, currentStars - 1);
  if (level::LevelHudRole* hud = Hud()) hud->LoseStar(currentStars);
  if (currentStars <= 0) {
    isFail = true;
    SignLossLanding();
  }
}

void LevelController::NotTightSeatbell() {
  if (!IsPlaying()) return;
  Alert(kSeatBelt);
  if (useScore) {
    errorCount += 1;
    DecreaseScore(kPenalty);
    return;
  }
  // This penalty never fails the run, and the star count never goes below none.
  currentStars = std::max(0, currentStars - 1);
  if (level::LevelHudRole* hud = Hud()) hud->LoseStar(currentStars);
}

void LevelController::NotStartEngine() {
  if (!IsPlaying() || isStartEngine) return;
  if (level::LevelHudRole* hud = Hud()) hud->ShowNotiEngine();
  isStartEngine = true;
  if (useScore) {
    errorCount += 1;
    DecreaseScore(kPenalty);
  }
}

void LevelController::DecreaseScore(int scoreDe) {
  if (!IsPlaying()) return;
  score -= scoreDe;
  if (score <= 0) {
    score = 0;
    if (VT_CarController* car = carController.get()) car->canControl = false;
    LoseExam();
  }
  if (level::LevelHudRole* hud = Hud()) hud->UpdateScore(score);
}

void LevelController::LoseAllScore() {
  if (!IsPlaying()) return;
  score = 0;
  if (VT_CarController* car = carController.get()) car->canControl = false;
  if (level::LevelHudRole* hud = Hud()) hud->UpdateScore(0);
}

// ---- crashes and durability ----

void LevelController::CrashCar(VT_CarController& /*car*/) { CrashCar(); }

void LevelController::CrashCar() {
  if (!IsPlaying()) return;
  HitSound();
  Vibrate();
  const bool police = CurrentMode() == static_cast<int>(core::LEVEL_MODE::POLICE_CHASE);
  if (police) {
    currentCrash += 1;
    if (!PoliceProtectTarget()) return;
    if (level::LevelHudRole* hud = Hud()) hud->UpdatePoliceCrash(currentCrash);
    if (currentCrash >= kEscortCrashes) CrashLoss();
    return;
  }
  if (useScore) {
    const core::GameController* game = core::GameController::Instance.get();
    if (game != nullptr && game->taxiChallenge) return;
    LoseAllScore();
    errorCount += 1;
    CrashLoss();
    return;
  }
  currentStars = std::max(0, currentStars - 1);  // a crash at no stars loses without going below none
  currentCrash += 1;
  if (level::LevelHudRole* hud = Hud()) hud->LoseStar(currentStars);
  if (currentStars < 1) CrashLoss();
  if (currentStars > 1) {
    Alert(kDamage);
  } else if (currentStars == 1) {
    Alert(kLastCrash);
  }
}

void LevelController::CrashCarLoseScore(VT_CarController& /*car*/) { CrashCarLoseScore(); }

void LevelController::CrashCarLoseScore() {
  if (!IsPlaying()) return;
  HitSound();
  Vibrate();
  DecreaseScore(kPenalty);
  errorCount += 1;
  Alert(kDamage);
}

void LevelController::LoseByCrash() {
  if (!IsPlaying()) return;
  Vibrate();
  CrashLoss();
}

void LevelController::DecreaseCarDuration(float damage) {
  if (!IsPlaying()) return;
  currentCarDuration -= damage;
  if (std::trunc(currentCarDuration) <= 0) {
    currentCarDuration = 0;
    if (VT_CarController* car = carController.get()) car->canControl = false;
    LoseByCrash();
  }
  StoreMesh();
  if (level::LevelHudRole* hud = Hud()) hud->UpdateDuration(static_cast<int>(currentCarDuration));
}

void LevelController::StoreMesh() {
  if (VT_CarController* car = carController.get()) car->ActiveDamagedVfx(currentCarDuration);
  if (!_player) return;
  const int carId = CurrentCarId();
  std::shared_ptr<core::DurabilityModel> record = _player->GetCarDurabilty(carId);
  if (!record) {
    record = std::make_shared<core::DurabilityModel>();
    _player->listDuration.push_back(record);
  }
  record->ID = carId;
  record->carDuration = currentCarDuration;
  core::Utility::SaveGameData(*_player);
}

// ---- delayed losses ----

bool LevelController::BeginDelayedLoss(bool loseAllScore, const std::string& alert, bool vibrate,
                                       bool vibrateAtLanding) {
  if (!IsPlaying()) return false;
  if (loseAllScore) LoseAllScore();
  isFail = true;
  if (!alert.empty()) Alert(alert);
  if (vibrate) Vibrate();
  lossPending_ = true;
  StartRoutine(LandLoss(runNumber_, vibrateAtLanding));
  return true;
}

platform::Routine LevelController::LandLoss(int run, bool vibrate) {
  co_await platform::WaitGameSeconds(kLossWarning);
  // Only the run that asked for it, once, and never a run that was won meanwhile.
  if (run != runNumber_ || !lossPending_ || isComplete) co_return;
  lossPending_ = false;
  if (vibrate) Vibrate();
  SignLossLanding();
}

void LevelController::LoseExam(const std::string& noti) { BeginDelayedLoss(false, noti, false, true); }
void LevelController::LoseExam() { BeginDelayedLoss(false, {}, true, false); }
void LevelController::LoseBySign() { BeginDelayedLoss(true, {}, true, false); }
void LevelController::LoseByWrongWay() { BeginDelayedLoss(true, kFollowInstructor, true, false); }

void LevelController::ContinueGame() {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->ScaleMusic(1);
  switch (failType) {
    case core::FAIL_TYPE::CRASH:
    case core::FAIL_TYPE::SIGN:
      isFail = false;
      currentCrash = 0;
      break;
    case core::FAIL_TYPE::TIME_UP:
      isPause = false;
      break;
    default:
      return;
  }
  if (_player && _player->remoteConfig) timeLevel -= static_cast<float>(_player->remoteConfig->TimeUpExtra);
  if (VT_CarController* car = carController.get()) car->ChangeEngine(true);
}

}  // namespace level
