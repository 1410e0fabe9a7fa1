#include "level/rules/RoadSigns.h"

#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/traffic/StreetLevel.h"
#include "platform/physics/Collider.h"
#include "platform/i18n/Localization.h"

ENGINE_REGISTER(LimitEntrySign)
ENGINE_REGISTER(DedicatedTurn)
ENGINE_REGISTER(StayInLane)
ENGINE_REGISTER(Entry)
ENGINE_REGISTER(DoNotPass)
ENGINE_REGISTER(DoubleLine)
ENGINE_REGISTER(StopHere)
ENGINE_REGISTER(SpeedLimit)
ENGINE_REGISTER(SplittingSign)
ENGINE_REGISTER(StopSign)
ENGINE_REGISTER(StopSignTest)
ENGINE_REGISTER(WarningSign)

namespace {
std::string Text(std::string_view text) { return std::string(text); }
}  // namespace

float SignSpeed(float displayed) { return displayed / LocalConfig::speedMul * LocalConfig::speedMulDisplay; }

// ---- entry and lane signs ----

void LimitEntrySign::OnFollowSign() {
  if (!street::LevelPlaying() || isPassed) return;
  isPassed = true;
  street::NoticeReward(Text(LocalConfig::txtFollowedSign));
}

void LimitEntrySign::OnMissedSign() {
  if (!street::LevelPlaying() || isPassed) return;
  isPassed = true;
  street::NoticeAlert(Text(LocalConfig::txtMissedRoadSign));
  if (isInstantlyLose) {
    StartRoutine(FailGame());
  } else {
    street::NotFollowSign();
  }
}

engine::Routine LimitEntrySign::FailGame() {
  co_await engine::WaitGameSeconds(2);
  if (LevelController* level = LevelController::Instance.get()) level->LoseBySign();
}

void DedicatedTurn::OnCarEnter(engine::Collider& /*car*/) {
  if (!isPassed && isShowNoti) street::Notice(notiText);
}

void StayInLane::OnCarEnter(engine::Collider& /*car*/) {
  if (engine::SceneObject* lane = otherLane.get()) lane->SetActive(false);
  isPassed = false;
  if (isShowNoti) street::Notice(notiText);
}

void StayInLane::OnFollowSign() {
  StartRoutine(enableOtherLane());
  LimitEntrySign::OnFollowSign();
}

engine::Routine StayInLane::enableOtherLane() {
  co_await engine::WaitGameSeconds(2);
  if (engine::SceneObject* lane = otherLane.get()) lane->SetActive(true);
}

void Entry::OnCarEnter(engine::Collider& /*car*/) {
  LimitEntrySign* sign = DT.get();
  if (sign == nullptr) return;
  if (isCorrectEntry) {
    sign->OnFollowSign();
  } else {
    sign->OnMissedSign();
  }
}

// ---- single signs ----

void DoNotPass::OnCarEnter(engine::Collider& /*car*/) {
  if (!street::LevelPlaying()) return;
  street::Notice(Text(LocalConfig::txtDotNotPassFail));
  if (isInstantlyLose) StartRoutine(FailGame());
}

engine::Routine DoNotPass::FailGame() {
  co_await engine::WaitGameSeconds(2);
  if (LevelController* level = LevelController::Instance.get()) level->LoseBySign();
}

void DoubleLine::OnCarEnter(engine::Collider& /*car*/) {
  LevelController* level = LevelController::Instance.get();
  if (UIManager::Instance.get() == nullptr || level == nullptr || level->doubleLineCoolDown >= 0) return;
  const GameController* game = GameController::Instance.get();
  bool show = true;
  if (game != nullptr && game->loadOpenWorld) {
    show = game->taxiChallenge || game->openWorldChallenge;
  } else {
    const int mode = game != nullptr && game->_player != nullptr ? game->_player->currentMode : 0;
    show = mode != static_cast<int>(LEVEL_MODE::POLICE_CHASE);
  }
  if (show) street::NoticeAlert(Text(LocalConfig::txtDoubleLine));
  level->doubleLineCoolDown = 6;
}

void StopHere::OnCarEnter(engine::Collider& /*car*/) {
  street::Notice(engine::i18n::Shown("That is no-parking sign. Let's look for a valid parking spot."));
}

void SpeedLimit::OnCarEnter(engine::Collider& other) {
  if (isPassed) return;
  carController = street::CarOf(other);
  if (isShowNoti) street::Notice(Text(isMinimumSpeedSign ? LocalConfig::txtMinimumSpeed : LocalConfig::txtMaximumSpeed));
}

void SpeedLimit::OnCarStay(engine::Collider& /*car*/) {
  if (isOverSpeedLimit) return;
  const VT::Parking::VT_CarController* car = carController.get();
  if (car == nullptr) return;
  const float limit = SignSpeed(static_cast<float>(speed));
  const bool broken = isMinimumSpeedSign ? car->speed < limit : car->speed > limit;
  if (!broken) return;
  isOverSpeedLimit = true;
  street::NoticeAlert(Text(isMinimumSpeedSign ? LocalConfig::txtMinimumSpeedExceed : LocalConfig::txtMaximumSpeedExceed));
  street::NotFollowSign();
}

void SpeedLimit::OnCarExit(engine::Collider& /*car*/) {
  if (!carController || isOverSpeedLimit) return;
  street::NoticeReward(Text(LocalConfig::txtFollowedSign));
  isPassed = true;
}

void SplittingSign::OnCarEnter(engine::Collider& /*car*/) {
  if (isPassed || !isShowNoti) return;
  street::Notice(Text(LocalConfig::txtSplittingSign));
  isPassed = true;
}

void StopSign::OnCarEnter(engine::Collider& other) {
  if (!street::LevelPlaying() || isPassed) return;
  carController = street::CarOf(other);
  if (isShowNoti) street::Notice(Text(isYieldStopSign ? LocalConfig::txtYieldSign : LocalConfig::txtStopSign));
}

void StopSign::Reward(const std::string& text) {
  street::NoticeReward(text);
  GameController* game = GameController::Instance.get();
  if (game != nullptr && game->_player != nullptr) {
    game->_player->currentGold += 10;
    Utility::SaveGameData(*game->_player);
  }
  if (auto* hud = street::Find<street::StreetHudRole>()) hud->UpdateCoin(10);
}

void StopSign::OnCarStay(engine::Collider& /*car*/) {
  if (!street::LevelPlaying() || isPassed || carStopped) return;
  const VT::Parking::VT_CarController* car = carController.get();
  if (car == nullptr) return;
  if (car->speed > SignSpeed(isYieldStopSign ? 40.0f : 3.0f)) return;
  carStopped = true;
  if (isYieldStopSign) return;
  isPassed = true;
  if (isReward) {
    Reward("STOP SIGN FOLLOWED! 10 COINS ADDED!");
  } else {
    street::NoticeReward(Text(LocalConfig::txtFollowedSign));
  }
}

void StopSign::OnCarExit(engine::Collider& /*car*/) {
  if (!street::LevelPlaying() || isPassed || !carController) return;
  if (!carStopped) {
    street::NoticeAlert(Text(LocalConfig::txtMissedRoadSign));
    street::NotFollowSign();
  } else if (isYieldStopSign) {
    if (isReward) {
      Reward("YIELD SIGN FOLLOWED! 10 COINS ADDED!");
    } else {
      street::NoticeReward(Text(LocalConfig::txtFollowedSign));
    }
  }
  isPassed = true;
}

void StopSignTest::OnCarEnter(engine::Collider& other) {
  carController = street::CarOf(other);
  street::Notice(Text(LocalConfig::txtStopSign));
}

void StopSignTest::OnCarStay(engine::Collider& /*car*/) {
  if (carStopped) return;
  const VT::Parking::VT_CarController* car = carController.get();
  if (car != nullptr && car->speed <= (isYieldStopSign ? 20.0f : 3.0f)) carStopped = true;
}

void StopSignTest::OnCarExit(engine::Collider& /*car*/) {
  if (carStopped) {
    street::Notice(engine::i18n::Shown("Sign followed"));
  } else {
    street::Notice(Text(LocalConfig::txtMissedRoadSign));
    if (LevelController* level = LevelController::Instance.get()) level->isFollowSigns = false;
  }
}

void WarningSign::Warn(engine::Collider& /*car*/) {
  engine::BoxCollider* box = FindComponent<engine::BoxCollider>();
  if (!street::LevelPlaying() || (box != nullptr && !box->enabled())) return;
  if (isShowNofi) street::Notice(warningText);
  if (box != nullptr) box->set_enabled(false);
}
