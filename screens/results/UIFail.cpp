#include "screens/results/UIFail.h"

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/profile/Coins.h"
#include "core/profile/Durability.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/util/Format.h"
#include "screens/ScreenSeams.h"
#include "services/analytics/PulseLogger.h"

namespace screens {

ENGINE_REGISTER(UIFail)
ENGINE_METHOD(UIFail, OnReplay)
ENGINE_METHOD(UIFail, OnSkipLevel)
ENGINE_METHOD(UIFail, OnHome)
ENGINE_METHOD(UIFail, OnContinue)
ENGINE_METHOD(UIFail, OnShop)

using results::SetInteractable;
using results::SetShown;
using results::Game;
using results::kMrecEndLevel;
using results::Run;
using results::SetText;

void UIFail::Describe(platform::content::Fields<UIFail>& f) {
  DescribePopup(f);
  using F = UIFail;
  f.Add("levelReward", &F::levelReward)
      .Add("timeReward", &F::timeReward)
      .Add("txtLevel", &F::txtLevel)
      .Add("txtTime", &F::txtTime)
      .Add("txtTotal", &F::txtTotal)
      .Add("TimeUpButton", &F::TimeUpButton)
      .Add("CrashButton", &F::CrashButton)
      .Add("btnGarege", &F::btnGarege)
      .Add("btnReplay", &F::btnReplay)
      .Add("btnSkip", &F::btnSkip)
      .Add("btnContinue", &F::btnContinue)
      .Add("btnBackToCity", &F::btnBackToCity)
      .Add("gold", &F::gold)
      .Add("lowDuraPop", &F::lowDuraPop)
      .Add("StarPanel", &F::StarPanel)
      .Add("ScorePanel", &F::ScorePanel)
      .Add("policeChasePanel", &F::policeChasePanel)
      .Add("txtError", &F::txtError);
}

void UIFail::ResultPanels() {
  level::LevelController* level = Run();
  const bool police = _player && _player->currentMode == static_cast<int>(core::LEVEL_MODE::POLICE_CHASE);
  const bool score = !police && level != nullptr && level->useScore;
  SetShown(policeChasePanel, police);
  SetShown(ScorePanel, score);
  SetShown(StarPanel, !police && !score);
  SetShown(btnSkip, !score);
}

void UIFail::OnCreate() {
  core::PopupBase::OnCreate();
  core::flow::Register<core::FailScreenRole>(*this, *this);
}

void UIFail::OnDestroy() { core::flow::Unregister<core::FailScreenRole>(*this); }

void UIFail::OnEnable() {
  core::PopupBase::OnEnable();
  flow_.Open();
  skipped_ = false;
  SetInteractable(btnGarege, false);
  SetInteractable(btnReplay, false);
  SetInteractable(btnSkip, false);
  if (core::ScoreText* g = gold.get(); g != nullptr && _player) g->set_Value(_player->currentGold);
  ResultPanels();
  StartRoutine(Opening());
  SetText(txtError, "0");
  level::LevelController* level = Run();
  if (level != nullptr) level->StoreMesh();
  SetShown(lowDuraPop, false);
  if (_player) {
    // A mode's last level failed once no longer earns its first-time bonus; saved at once.
    std::shared_ptr<core::PlayerLevel> record =
        _player->GetLevel(_player->currentLevel, static_cast<core::LEVEL_MODE>(_player->currentMode));
    if (record->firstTime) {
      record->firstTime = false;
      core::Utility::SaveGameData(*_player);
    }
  }
  core::GameController* game = Game();
  if (level == nullptr || game == nullptr) return;
  const bool challenge = game->openWorldChallenge || game->taxiChallenge;
  SetShown(btnContinue, challenge);
  SetShown(btnGarege, !challenge);
  SetShown(btnReplay, !challenge);
  // Skipping belongs to the levels: not in a challenge, nor while roaming the open world.
  if (challenge || game->loadOpenWorld) SetShown(btnSkip, false);
}

platform::Routine UIFail::Opening() {
  co_await platform::NextFrame();
  if (level::LevelController* level = Run()) SetText(txtError, std::to_string(level->errorCount));
  co_await platform::NextFrame();
  SetInteractable(btnReplay, true);
  SetInteractable(btnGarege, true);
  SetInteractable(btnSkip, _player && !results::LastLevelOfMode(*_player) && !skipped_);
}

void UIFail::SetLevelData() {
  const results::RunIds ids = results::Ids(_player.get());
  services::PulseLogger::ScreenFail(ids.mode, ids.level, ids.car);
  if (level::LevelController* level = Run()) {
    if (level->failType == core::FAIL_TYPE::CRASH) {
      SetShown(CrashButton, true);
      SetShown(TimeUpButton, false);
    } else if (level->failType == core::FAIL_TYPE::TIME_UP) {
      SetShown(CrashButton, false);
      SetShown(TimeUpButton, true);
    }
  }
  totalReward = levelReward + timeReward;
  SetText(txtLevel, platform::ToInvariantString(levelReward));
  SetText(txtTime, platform::ToInvariantString(timeReward));
  SetText(txtTotal, platform::ToInvariantString(totalReward));
}

void UIFail::ShowCompleted() {
  core::PopupBase::ShowCompleted();
  if (services::AdsController* ads = screens::Ads()) ads->ShowMrec(kMrecEndLevel, true);
}

void UIFail::OnDisable() {
  if (services::AdsController* ads = screens::Ads()) ads->HideMrec(kMrecEndLevel);
}

void UIFail::OnReplay() {
  if (!_player || flow_.taken()) return;
  core::ui_sounds::Click();
  const results::RunIds ids = results::Ids(_player.get());
  services::PulseLogger::ClickButton("Fail_Replay", ids.level);
  services::PulseLogger::LevelRestart(ids.mode, ids.level, ids.car);
  services::PulseLogger::ScreenFailReplay(ids.mode, ids.level, ids.car);
  if (core::Durability::IsCurrentCarDamaged(*_player)) {
    SetShown(lowDuraPop, true);
    return;
  }
  SetShown(lowDuraPop, false);
  flow_.Take();
  core::DataManager* data = core::DataManager::Instance.get();
  platform::Handle<UIFail> self(this);
  screens::ShowInter("Fail_Replay", data != nullptr && data->IsShowInterStart(), [self] {
    UIFail* s = self.get();
    if (s == nullptr) return;
    s->Hide(true, [] {
      core::GameController* game = Game();
      if (game == nullptr) return;
      if (game->loadOpenWorld) {
        game->StartOpenWorld();
      } else if (game->taxiChallenge) {
        if (level::LevelController* modes = screens::LevelModes()) modes->TaxiModeReplay();
      } else {
        game->StartLevel(true);
      }
    });
  });
}

void UIFail::OnSkipLevel() {
  if (!_player || skipped_ || flow_.taken()) return;  // one skip (and one pay-out) per fail screen
  skipped_ = true;
  SetInteractable(btnSkip, false);
  const results::RunIds ids = results::Ids(_player.get());
  services::PulseLogger::ClickButton("Fail_Ads", ids.level);
  services::PulseLogger::LevelRevive(ids.mode, ids.level, ids.car, "crash");
  // The coins and the skip reach the file in one save.
  core::Coins::Add(_player->currentGold, core::LocalConfig::bonusSkipLevel);
  core::Utility::SkipLevel();
  if (core::Durability::IsCurrentCarDamaged(*_player)) {
    SetShown(lowDuraPop, true);
    return;
  }
  flow_.Take();
  Hide(true, [] {
    if (core::GameController* game = Game()) game->StartLevel(false);
  });
}

void UIFail::OnHome() {
  if (!_player || !flow_.Take()) return;
  services::PulseLogger::ClickButton("Fail_Home", _player->currentLevel);
  results::ClearSpamDisplayed();
  if (core::GameController* game = Game()) game->BackGarage();
}

void UIFail::OnContinue() {
  if (!flow_.Take()) return;
  Hide(true, [] {
    core::GameController* game = Game();
    if (game == nullptr) return;
    if (game->openWorldChallenge) {
      game->StartOpenWorld();
    } else if (game->taxiChallenge) {
      if (level::LevelController* modes = screens::LevelModes()) modes->TaxiModeBackCity();
    }
  });
}

void UIFail::OnShop() {
  if (core::UIManager* manager = core::UIManager::Instance.get()) manager->ShowShop();
}

}  // namespace screens
