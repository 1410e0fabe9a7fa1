#include "level/missions/OpenWorldPoints.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "core/ui/ScreenRoles.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "platform/log/Log.h"

ENGINE_REGISTER(AcceptPoint)
ENGINE_REGISTER(SpeedPoint)
ENGINE_REGISTER(OpenWorldWaypoint)

namespace {

constexpr float kSlowMotion = 0.3f;      // the time scale while an offer is open
constexpr float kSlowMotionTween = 0.5f;  // unscaled seconds to reach it

PopupBase* Screen(engine::Handle<PopupBase> UIManager::*which) {
  UIManager* ui = UIManager::Instance.get();
  return ui != nullptr ? (ui->*which).get() : nullptr;
}

template <class Role>
Role* OfferOn(PopupBase* popup) {
  return dynamic_cast<Role*>(popup);
}

bool IsExamination(LEVEL_MODE mode) {
  const int m = static_cast<int>(mode);
  return m >= static_cast<int>(LEVEL_MODE::EXAMINATION_US) && m <= static_cast<int>(LEVEL_MODE::EXAMINATION_IN);
}

void EngineOff() {
  LevelController* controller = LevelController::Instance.get();
  if (auto* car = controller != nullptr ? controller->carController.get() : nullptr) car->ChangeEngine(false);
}

}  // namespace

// ---- challenge marker ----

void AcceptPoint::Describe(engine::content::Fields<AcceptPoint>& f) {
  f.Add("canTrigger", &AcceptPoint::canTrigger)
      .Add("collider", &AcceptPoint::collider)
      .Add("levelMode", &AcceptPoint::levelMode)
      .Add("isFreeCoin", &AcceptPoint::isFreeCoin)
      .Add("isTaxiLevel", &AcceptPoint::isTaxiLevel)
      .Add("taxiData", &AcceptPoint::taxiData);
}

void AcceptPoint::OnCarEnter(engine::Collider& /*car*/) {
  if (!canTrigger) return;
  level = nullptr;
  offered_ = nullptr;
  levelTaxi = nullptr;
  accepted_ = false;
  if (!isFreeCoin && isTaxiLevel) {
    levelTaxi = RandomLevelTaxi();
    if (levelTaxi == nullptr) {
      engine::Log::Warning("[AcceptPoint] " + owner().name() + ": no taxi job to offer");
      return;
    }
  } else if (!isFreeCoin) {
    offered_ = level = RandomLevel();
    if (level == nullptr) {
      engine::Log::Warning("[AcceptPoint] " + owner().name() + ": no level to offer");
      return;
    }
  }
  if (PopupBase* mission = Screen(&UIManager::MissonEmergency); mission != nullptr && mission->owner().effectiveActive()) {
    mission->Hide(true);
  }
  canTrigger = false;
  if (isFreeCoin) {
    if (PopupBase* popup = Screen(&UIManager::AcceptChallenge)) {
      popup->Show(true);
      if (auto* offer = OfferOn<level::LevelOfferRole>(popup)) offer->SetData(LEVEL_MODE::NONE, nullptr);
    }
  } else if (isTaxiLevel) {
    AddLevelTaxiAction();
  } else {
    AddLevelAction();
  }
  LevelController::SlowTimeForOffer(kSlowMotion, kSlowMotionTween);
}

void AcceptPoint::OnCarExit(engine::Collider& /*car*/) {
  // An accepted offer keeps its level, however the car rolls on.
  if (canTrigger || accepted_) return;
  level = nullptr;
  canTrigger = true;
  if (PopupBase* popup = Screen(isTaxiLevel && !isFreeCoin ? &UIManager::TaxiChallenge : &UIManager::AcceptChallenge)) {
    popup->Hide(true);
  }
  LevelController::RestoreTimeScale();
}

const LevelTaxi* AcceptPoint::RandomLevelTaxi() {
  if (taxiData == nullptr || taxiData->listLevel.empty()) return nullptr;
  GameController* game = GameController::Instance.get();
  PlayerModel* player = game != nullptr ? game->_player.get() : nullptr;
  int index = player != nullptr ? player->currentLevelTaxi : 0;
  if (index < 0 || index >= static_cast<int>(taxiData->listLevel.size())) {
    index = 0;
    if (player != nullptr) player->currentLevelTaxi = 0;  // reaches the file with the next save
  }
  return &taxiData->listLevel[static_cast<size_t>(index)];
}

const LevelModel* AcceptPoint::RandomLevel() const {
  const DataManager* data = DataManager::Instance.get();
  if (data == nullptr) return nullptr;
  return IsExamination(levelMode) ? data->GetLevelLicenseByMode(levelMode) : data->GetLevel(levelMode, 1);
}

void AcceptPoint::AddLevelTaxiAction() {
  PopupBase* popup = Screen(&UIManager::TaxiChallenge);
  if (popup == nullptr || levelTaxi == nullptr) return;
  popup->Show(true);
  if (auto* offer = OfferOn<level::TaxiOfferRole>(popup)) {
    offer->SetData(*levelTaxi);
    engine::Handle<AcceptPoint> self = this;
    offer->AcceptChallenge([self] {
      if (self) self->StartLevelTaxi();
    });
  }
}

void AcceptPoint::AddLevelAction() {
  PopupBase* popup = Screen(&UIManager::AcceptChallenge);
  if (popup == nullptr) return;
  popup->Show(true);
  if (auto* offer = OfferOn<level::LevelOfferRole>(popup)) {
    offer->SetData(levelMode, level);
    engine::Handle<AcceptPoint> self = this;
    offer->AcceptChallenge([self] {
      if (self) self->StartLevel();
    });
  }
}

void AcceptPoint::StartLevelTaxi() {
  LevelController* controller = LevelController::Instance.get();
  if (levelTaxi == nullptr || controller == nullptr) return;
  canTrigger = true;
  EngineOff();
  controller->DisableTraffic();
  controller->levelTaxiData = levelTaxi;
  LevelController::RestoreTimeScale();
  if (GameController* game = GameController::Instance.get()) game->taxiChallenge = true;
  if (PopupBase* popup = Screen(&UIManager::TaxiChallenge)) popup->Hide(true);
  controller->EnterTaxiLevel(levelTaxi);
}

void AcceptPoint::StartLevel() {
  if (offered_ == nullptr || accepted_) return;
  accepted_ = true;
  if (IsExamination(levelMode)) {
    OnAcceptLicense();
  } else if (levelMode == LEVEL_MODE::ACADEMY) {
    OnAcceptAccademy();
  } else if (levelMode == LEVEL_MODE::PLAZA) {
    OnAcceptPlaza();
  } else {
    EnterLevel();
  }
  EngineOff();
  if (LevelController* controller = LevelController::Instance.get()) controller->DisableTraffic();
  LevelController::RestoreTimeScale();
  if (GameController* game = GameController::Instance.get()) game->openWorldChallenge = true;
  if (PopupBase* popup = Screen(&UIManager::AcceptChallenge)) popup->Hide(true);
}

void AcceptPoint::LeaveCityFor(int levelId) {
  if (PopupBase* hud = Screen(&UIManager::Ingame)) hud->Hide(true);
  if (AudioController* audio = AudioController::Instance.get()) audio->Click();
  GameController* game = GameController::Instance.get();
  if (game == nullptr || !game->_player) return;
  game->loadOpenWorld = false;
  game->_player->currentLevel = levelId;
  game->_player->currentMode = static_cast<int>(levelMode);
  Utility::SaveGameData(*game->_player);
  game->StartLevel(false);
}

void AcceptPoint::OnAcceptLicense() { LeaveCityFor(1); }
void AcceptPoint::OnAcceptAccademy() { LeaveCityFor(offered_ != nullptr ? offered_->levelId : 1); }
void AcceptPoint::OnAcceptPlaza() { LeaveCityFor(offered_ != nullptr ? offered_->levelId : 1); }

void AcceptPoint::EnterLevel() {
  const LevelModel* chosen = offered_;
  if (PopupBase* hud = Screen(&UIManager::Ingame)) hud->Hide(true);
  GameController* game = GameController::Instance.get();
  if (game != nullptr && game->_player) {
    game->_player->currentMode = static_cast<int>(levelMode);
    game->_player->currentLevel = chosen->levelId;
  }
  PopupBase* card = Screen(&UIManager::LoadingLevel);
  auto prepare = [chosen] {
    if (auto* loading = flow::Seam<LoadingLevelRole>::Get()) loading->LoadLevelOpenWorld();
    if (LevelController* controller = LevelController::Instance.get()) controller->PrepareLevelOpenWorld(chosen);
  };
  if (card == nullptr) {
    prepare();
    return;
  }
  card->Show(true, {}, prepare);
}

// ---- speed camera ----

void TargetReward::Describe(engine::content::Fields<TargetReward>& f) {
  f.Add("id", &TargetReward::id)
      .Add("target", &TargetReward::target)
      .Add("reward", &TargetReward::reward)
      .Add("collected", &TargetReward::collected)
      .Add("star", &TargetReward::star);
}

void SpeedPoint::Describe(engine::content::Fields<SpeedPoint>& f) {
  f.Add("targetList", &SpeedPoint::targetList)
      .Add("txtTarget", &SpeedPoint::txtTarget)
      .Add("kmh", &SpeedPoint::kmh)
      .Add("col", &SpeedPoint::col);
}

void SpeedPoint::OnStart() {
  icon_.Take(owner());
  _currentTarget = 1;
  ShowTiers();
}

void SpeedPoint::SetData() {
  _currentTarget = 1;
  for (TargetReward& tier : targetList) tier.collected = false;
  if (engine::Collider* trigger = col.get()) trigger->set_enabled(true);
  ShowTiers();
}

TargetReward* SpeedPoint::GetTargetByID(int id) {
  for (TargetReward& tier : targetList) {
    if (tier.id == id) return &tier;
  }
  return nullptr;
}

void SpeedPoint::OnUpdate() { icon_.Follow(); }

void SpeedPoint::ShowTiers() {
  if (_currentTarget > static_cast<int>(targetList.size()) + 1) return;
  for (TargetReward& tier : targetList) {
    if (engine::SceneObject* star = tier.star.get()) star->SetActive(tier.collected);
    if (tier.id != _currentTarget) continue;
    if (engine::ui::Text* text = txtTarget.get()) text->text = std::to_string(tier.target);
    if (engine::SceneObject* unit = kmh.get()) unit->SetActive(true);
  }
}

void SpeedPoint::OnCarEnter(engine::Collider& /*car*/) {
  const LevelController* controller = LevelController::Instance.get();
  const auto* car = controller != nullptr ? controller->carController.get() : nullptr;
  if (car == nullptr) return;
  currentSpeed = static_cast<int>(car->speed * LocalConfig::speedMul / LocalConfig::speedMulDisplay);
  TargetReward* tier = GetTargetByID(_currentTarget);
  auto* hud = level::Find<level::ModeHudRole>();
  if (tier == nullptr || tier->collected) {
    lastSpeed = currentSpeed;
    return;
  }
  AudioController* audio = AudioController::Instance.get();
  if (currentSpeed < tier->target) {
    if (hud != nullptr) hud->SetUpSpeedReward(_coinToAdd, currentSpeed, false);
    if (audio != nullptr) audio->CheckPoint();
    lastSpeed = currentSpeed;
    return;
  }
  tier->collected = true;
  _coinToAdd = tier->reward;
  GameController* game = GameController::Instance.get();
  PlayerModel* player = game != nullptr ? game->_player.get() : nullptr;
  if (player != nullptr) player->currentGold = AddSaturated(player->currentGold, tier->reward);
  if (hud != nullptr) {
    hud->UpdateCoin(tier->reward);
    hud->SetUpSpeedReward(tier->reward, currentSpeed, true);
  }
  if (audio != nullptr) audio->CheckPoint();
  if (player != nullptr) Utility::SaveGameData(*player);
  _currentTarget += 1;
  if (_currentTarget > static_cast<int>(targetList.size())) {
    if (engine::Collider* trigger = col.get()) trigger->set_enabled(false);
  }
  ShowTiers();
  lastSpeed = currentSpeed;
}

// ---- time pick-up ----

void OpenWorldWaypoint::Describe(engine::content::Fields<OpenWorldWaypoint>& f) {
  f.Add("collider", &OpenWorldWaypoint::collider)
      .Add("canTrigger", &OpenWorldWaypoint::canTrigger)
      .Add("timeToIncreased", &OpenWorldWaypoint::timeToIncreased)
      .Add("levelController", &OpenWorldWaypoint::levelController);
}

void OpenWorldWaypoint::OnCreate() {
  if (!levelController) levelController = LevelController::Instance.get();
}

void OpenWorldWaypoint::OnCarEnter(engine::Collider& /*car*/) {
  if (!canTrigger) return;
  canTrigger = false;
  if (engine::Collider* c = collider.get()) c->set_enabled(false);
  IncreasedTime();
}

void OpenWorldWaypoint::IncreasedTime() {
  if (!levelController) levelController = LevelController::Instance.get();
  if (auto* controller = dynamic_cast<LevelController*>(levelController.get())) {
    controller->openWorldLevelTime += timeToIncreased;
  }
}
