#include "level/rules/RoadSigns.h"

#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/traffic/StreetLevel.h"
#include "platform/physics/Collider.h"
#include "platform/i18n/Localization.h"

namespace level {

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

float SignSpeed(float displayed) {
  return displayed / core::LocalConfig::speedMul * core::LocalConfig::speedMulDisplay;
}

// ---- entry and lane signs ----

void LimitEntrySign::OnFollowSign() {
  if (!street::LevelPlaying() || isPassed) return;
  isPassed = true;
  street::NoticeReward(Text(core::LocalConfig::txtFollowedSign));
}

void LimitEntrySign::OnMissedSign() {
  if (!street::LevelPlaying() || isPassed) return;
  isPassed = true;
  street::NoticeAlert(Text(core::LocalConfig::txtMissedRoadSign));
  if (isInstantlyLose) {
    StartRoutine(FailGame());
  } else {
    street::NotFollowSign();
  }
}

platform::Routine LimitEntrySign::FailGame() {
  co_await platform::WaitGameSeconds(2);
  if (LevelController* level = LevelController::Instance.get()) level->LoseBySign();
}

void DedicatedTurn::OnCarEnter(platform::Collider& /*car*/) {
  if (!isPassed && isShowNoti) street::Notice(notiText);
}

void StayInLane::OnCarEnter(platform::Collider& /*car*/) {
  if (platform::SceneObject* lane = otherLane.get()) lane->SetActive(false);
  isPassed = false;
  if (isShowNoti) street::Notice(notiText);
}

void StayInLane::OnFollowSign() {
  StartRoutine(enableOtherLane());
  LimitEntrySign::OnFollowSign();
}

platform::Routine StayInLane::enableOtherLane() {
  co_await platform::WaitGameSeconds(2);
  if (platform::SceneObject* lane = otherLane.get()) lane->SetActive(true);
}

void Entry::OnCarEnter(platform::Collider& /*car*/) {
  LimitEntrySign* sign = DT.get();
  if (sign == nullptr) return;
  if (isCorrectEntry) {
    sign->OnFollowSign();
  } else {
    sign->OnMissedSign();
  }
}

// ---- single signs ----

void DoNotPass::OnCarEnter(platform::Collider& /*car*/) {
  if (!street::LevelPlaying()) return;
  street::Notice(Text(core::LocalConfig::txtDotNotPassFail));
  if (isInstantlyLose) StartRoutine(FailGame());
}

platform::Routine DoNotPass::FailGame() {
  co_await platform::WaitGameSeconds(2);
  if (LevelController* level = LevelController::Instance.get()) level->LoseBySign();
}

void DoubleLine::OnCarEnter(platform::Collider& /*car*/) {
  LevelController* level = LevelController::Instance.get();
  if (core::UIManager::Instance.get() == nullptr || level == nullptr || level->doubleLineCoolDown >= 0) return;
  const core::GameController* game = core::GameController::Instance.get();
  bool show = true;
  if (game != nullptr && game->loadOpenWorld) {
    show = game->taxiChallenge || game->openWorldChallenge;
  } else {
    const int mode = game != nullptr && game->_player != nullptr ? game->_player->currentMode : 0;
    show = mode != static_cast<int>(core::LEVEL_MODE::POLICE_CHASE);
  }
  if (show) street::NoticeAlert(Text(core::LocalConfig::txtDoubleLine));
  level->doubleLineCoolDown = 6;
}

void StopHere::OnCarEnter(platform::Collider& /*car*/) {
  street::Notice(platform::i18n::Shown("That is no-parking sign. Let's look for a valid parking spot."));
}

void SpeedLimit::OnCarEnter(platform::Collider& other) {
  if (isPassed) return;
  carController = street::CarOf(other);
  if (isShowNoti)
    street::Notice(Text(isMinimumSpeedSign ? core::LocalConfig::txtMinimumSpeed : core::LocalConfig::txtMaximumSpeed));
}

void SpeedLimit::OnCarStay(platform::Collider& /*car*/) {
  if (isOverSpeedLimit) return;
  const vehicle::VT_CarController* car = carController.get();
  if (car == nullptr) return;
  const float limit = SignSpeed(static_cast<float>(speed));
  const bool broken = isMinimumSpeedSign ? car->speed < limit : car->speed > limit;
  if (!broken) return;
  isOverSpeedLimit = true;
  street::NoticeAlert(
      Text(isMinimumSpeedSign ? core::LocalConfig::txtMinimumSpeedExceed : core::LocalConfig::txtMaximumSpeedExceed));
  street::NotFollowSign();
}

void SpeedLimit::OnCarExit(platform::Collider& /*car*/) {
  if (!carController || isOverSpeedLimit) return;
  street::NoticeReward(Text(core::LocalConfig::txtFollowedSign));
  isPassed = true;
}

void SplittingSign::OnCarEnter(platform::Collider& /*car*/) {
  if (isPassed || !isShowNoti) return;
  street::Notice(Text(core::LocalConfig::txtSplittingSign));
  isPassed = true;
}

void StopSign::OnCarEnter(platform::Collider& other) {
  if (!street::LevelPlaying() || isPassed) return;
  carController = street::CarOf(other);
  if (isShowNoti)
    street::Notice(Text(isYieldStopSign ? core::LocalConfig::txtYieldSign : core::LocalConfig::txtStopSign));
}

void StopSign::Reward(const std::string& text) {
  street::NoticeReward(text);
  core::GameController* game = core::GameController::Instance.get();
  if (game != nullptr && game->_player != nullptr) {
    game->_player->currentGold += 10;
    core::Utility::SaveGameData(*game->_player);
  }
  if (auto* hud = core::flow::Find<street::StreetHudRole>()) hud->UpdateCoin(10);
}

void StopSign::OnCarStay(platform::Collider& /*car*/) {
  if (!street::LevelPlaying() || isPassed || carStopped) return;
  const vehicle::VT_CarController* car = carController.get();
  if (car == nullptr) return;
  if (car->speed > SignSpeed(isYieldStopSign ? 40.0f : 3.0f)) return;
  carStopped = true;
  if (isYieldStopSign) return;
  isPassed = true;
  if (isReward) {
    Reward(platform::i18n::Shown("STOP SIGN FOLLOWED! 10 COINS ADDED!"));
  } else {
    street::NoticeReward(Text(core::LocalConfig::txtFollowedSign));
  }
}

void StopSign::OnCarExit(platform::Collider& /*car*/) {
  if (!street::LevelPlaying() || isPassed || !carController) return;
  if (!carStopped) {
    street::NoticeAlert(Text(core::LocalConfig::txtMissedRoadSign));
    street::NotFollowSign();
  } else if (isYieldStopSign) {
    if (isReward) {
      Reward(platform::i18n::Shown("YIELD SIGN FOLLOWED! 10 COINS ADDED!"));
    } else {
      street::NoticeReward(Text(core::LocalConfig::txtFollowedSign));
    }
  }
  isPassed = true;
}

void StopSignTest::OnCarEnter(platform::Collider& other) {
  carController = street::CarOf(other);
  street::Notice(Text(core::LocalConfig::txtStopSign));
}

void StopSignTest::OnCarStay(platform::Collider& /*car*/) {
  if (carStopped) return;
  const vehicle::VT_CarController* car = carController.get();
  if (car != nullptr && car->speed <= (isYieldStopSign ? 20.0f : 3.0f)) carStopped = true;
}

void StopSignTest::OnCarExit(platform::Collider& /*car*/) {
  if (carStopped) {
    street::Notice(platform::i18n::Shown("Sign followed"));
  } else {
    street::Notice(Text(core::LocalConfig::txtMissedRoadSign));
    if (LevelController* level = LevelController::Instance.get()) level->isFollowSigns = false;
  }
}

void WarningSign::Warn(platform::Collider& /*car*/) {
  platform::BoxCollider* box = FindComponent<platform::BoxCollider>();
  if (!street::LevelPlaying() || (box != nullptr && !box->enabled())) return;
  if (isShowNofi) street::Notice(warningText);
  if (box != nullptr) box->set_enabled(false);
}

}  // namespace level
