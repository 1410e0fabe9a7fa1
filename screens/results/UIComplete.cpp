#include "screens/results/UIComplete.h"

#include <algorithm>
#include <limits>

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/profile/Coins.h"
#include "core/profile/Durability.h"
#include "core/profile/LevelProgress.h"
#include "core/profile/Utility.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Format.h"
#include "screens/ScreenSeams.h"
#include "screens/hud/UIIngame.h"
#include "platform/i18n/Localization.h"
#include "services/analytics/PulseLogger.h"

namespace screens {

ENGINE_REGISTER(UIComplete)
ENGINE_METHOD(UIComplete, OnNext)
ENGINE_METHOD(UIComplete, OnReplay)
ENGINE_METHOD(UIComplete, OnBack)
ENGINE_METHOD(UIComplete, OnContinue)
ENGINE_METHOD(UIComplete, OnShop)
ENGINE_METHOD(UIComplete, OnClickAds)
ENGINE_METHOD(UIComplete, CheckDuration)
ENGINE_METHOD(UIComplete, LoadCoin)
ENGINE_METHOD(UIComplete, NextLevel)

using results::SetInteractable;
using results::SetShown;
using results::Game;
using results::kMrecEndLevel;
using results::Run;
using results::SetText;

namespace {

bool IsMode(const core::PlayerModel& player, core::LEVEL_MODE mode) {
  return player.currentMode == static_cast<int>(mode);
}

// Every direct child image of the button at `alpha`.
void ChildImagesAlpha(const platform::Handle<platform::ui::Button>& button, float alpha) {
  platform::ui::Button* b = button.get();
  if (b == nullptr) return;
  for (int i = 0; i < b->owner().childCount(); ++i) {
    if (auto* image = b->owner().GetChild(i)->FindComponent<platform::ui::Image>()) image->color.a = alpha;
  }
}

int StarredRecords(const core::PlayerModel& player, core::LEVEL_MODE mode) {
  return static_cast<int>(std::count_if(player.levelData.begin(), player.levelData.end(), [mode](const auto& r) {
    return r && r->Mode == mode && r->currentStar >= 1;
  }));
}

}  // namespace

void UIComplete::Describe(platform::content::Fields<UIComplete>& f) {
  DescribePopup(f);
  using C = UIComplete;
  f.Add("playerGold", &C::playerGold)
      .Add("levelPlayerController", &C::levelPlayerController)
      .Add("levelReward", &C::levelReward)
      .Add("timeReward", &C::timeReward)
      .Add("expReward", &C::expReward)
      .Add("txtTotal", &C::txtTotal)
      .Add("txtRewardAds", &C::txtRewardAds)
      .Add("txtRewardTitle", &C::txtRewardTitle)
      .Add("Stars", &C::Stars)
      .Add("Golds", &C::Golds)
      .Add("GoldsInScore", &C::GoldsInScore)
      .Add("goldInPolice", &C::goldInPolice)
      .Add("btnNext", &C::btnNext)
      .Add("btnGarage", &C::btnGarage)
      .Add("btnContinue", &C::btnContinue)
      .Add("btnAdsOpenWorld", &C::btnAdsOpenWorld)
      .Add("txtRewardAdsOpenWorld", &C::txtRewardAdsOpenWorld)
      .Add("txtRewardTitleOpenWorld", &C::txtRewardTitleOpenWorld)
      .Add("winParticle", &C::winParticle)
      .Add("lineGreen", &C::lineGreen)
      .Add("lowDuraPop", &C::lowDuraPop)
      .Add("adsIcon", &C::adsIcon)
      .Add("adsFree", &C::adsFree)
      .Add("completeShowRateCount", &C::completeShowRateCount)
      .Add("timeWaitStar", &C::timeWaitStar)
      .Add("timeAnim", &C::timeAnim)
      .Add("Blam", &C::Blam)
      .Add("TimeMin", &C::TimeMin)
      .Add("TimeSec", &C::TimeSec)
      .Add("errorCount", &C::errorCount)
      .Add("Score", &C::Score)
      .Add("adsButton", &C::adsButton)
      .Add("StarPanel", &C::StarPanel)
      .Add("ScorePanel", &C::ScorePanel)
      .Add("policeChasePanel", &C::policeChasePanel)
      .Add("thumbPlaza", &C::thumbPlaza)
      .Add("thumbAcademy", &C::thumbAcademy)
      .Add("academyCleared", &C::academyCleared)
      .Add("plazaCleared", &C::plazaCleared)
      .Add("levelCleared", &C::levelCleared)
      .Add("academyClearBonus", &C::academyClearBonus)
      .Add("academyStarredToClear", &C::academyStarredToClear)
      .Add("plazaClearBonusNext", &C::plazaClearBonusNext)
      .Add("plazaClearBonusHome", &C::plazaClearBonusHome)
      .Add("levelClearBonus", &C::levelClearBonus);
}

void UIComplete::OnCreate() {
  core::PopupBase::OnCreate();
  core::flow::Register<core::WinScreenRole>(*this, *this);
  core::flow::Register<vehicle::ResultScreensLink>(*this, *this);
}

void UIComplete::OnDestroy() {
  core::flow::Unregister<core::WinScreenRole>(*this);
  core::flow::Unregister<vehicle::ResultScreensLink>(*this);
}

bool UIComplete::ResultScreenActive() const {
  if (owner().effectiveActive()) return true;
  core::UIManager* manager = core::UIManager::Instance.get();
  core::PopupBase* fail = manager != nullptr ? manager->Fail.get() : nullptr;
  return fail != nullptr && fail->owner().effectiveActive();
}

// ---- reward ----

void UIComplete::ResetData() {
  SetInteractable(btnNext, false);
  SetInteractable(btnGarage, false);
  SetInteractable(btnContinue, false);
  SetText(txtTotal, "+ 0");
  if (platform::SceneObject* stars = Stars.get()) {
    for (int i = 0; i < stars->childCount(); ++i) {
      platform::SceneObject* slot = stars->GetChild(i);
      if (slot->childCount() > 0) slot->GetChild(0)->SetActive(false);
    }
  }
}

void UIComplete::OnEnable() {
  core::PopupBase::OnEnable();
  paid_ = false;
}

void UIComplete::SetLevelData() {
  if (paid_) return;  // the same win reported twice while its screen shows
  flow_.Open();
  adPaid_ = false;
  totalExp = 0;
  const results::RunIds ids = results::Ids(_player.get());
  services::PulseLogger::ScreenWinShow(ids.mode, ids.level, ids.car);
  ResetData();
  if (platform::ParticleSystem* particle = winParticle.get()) particle->owner().SetActive(true);
  level::LevelController* level = Run();
  star = level != nullptr ? level->currentStars : 0;
  float a = levelReward * 1.5f;
  int e = expReward;
  if (star == 3) {
    e = expReward + 10;
  } else if (star == 2) {
    e = expReward + 5;
    a *= 0.7f;
  } else {
    a *= 0.3f;
  }
  timeReward = a;
  totalExp = e;
  const int completed = _player ? _player->completeCount : 0;
  const int every = _player && _player->remoteConfig ? _player->remoteConfig->LevelAdsBonus : 0;
  const bool divides = every == -1 || (every > 0 && completed % every == 0);
  multiplyAds = completed >= 1 && divides ? 5 : 3;
  SetText(txtRewardTitle, "X" + std::to_string(multiplyAds));
  SetText(txtRewardTitleOpenWorld, "X" + std::to_string(multiplyAds));
  totalReward = levelReward + a;
  core::GameController* game = Game();
  if (level != nullptr && game != nullptr) {
    int baseGold = 0;
    float baseTime = 0, taken = 0;
    level::LevelController* modes = screens::LevelModes();
    if (game->taxiChallenge) {
      if (modes != nullptr && modes->TaxiJob(baseGold, baseTime, taken)) {
        totalReward = static_cast<float>(baseGold);
      } else if (level->missionLevel != nullptr) {
        totalReward = static_cast<float>(level->missionLevel->baseGold);  // a taxi mission has no job record
      }
    } else if (game->openWorldChallenge) {
      core::DataManager* data = core::DataManager::Instance.get();
      if (core::LevelModel* current = data != nullptr ? data->CurrentLevel() : nullptr) {
        totalReward = static_cast<float>(current->baseGold);
      }
    }
  }
  const std::string multiplied = platform::ToInvariantString(totalReward * static_cast<float>(multiplyAds));
  SetText(txtRewardAds, multiplied);
  SetText(txtRewardAdsOpenWorld, multiplied);
  // Paid once per show, and saved before anything animates.
  if (!_player) return;
  paid_ = true;
  // The coins, the experience and the level's record (stars, unlock) reach the file in one save,
  // so a kill can never keep the coins and lose the stars.
  core::Coins::Add(_player->currentGold, static_cast<int>(totalReward));
  core::Utility::RecordLevelWin();
  core::DataManager* data = core::DataManager::Instance.get();
  if (_player->currentPlayerLevel < core::LevelPlayerController::kMaxLevel && data != nullptr &&
      data->levelPlayer != nullptr) {
    core::LevelPlayerController::CalculateLevel(*_player, *data->levelPlayer, totalExp);  // saves
  } else {
    core::Utility::SaveGameData(*_player);
  }
}

bool UIComplete::ChallengeButtons() const {
  const core::GameController* game = Game();
  return game != nullptr && (game->openWorldChallenge || game->taxiChallenge || game->openWorldMisson);
}

void UIComplete::ChooseResultPanel() {
  level::LevelController* level = Run();
  if (level == nullptr || !_player) return;
  const bool police = IsMode(*_player, core::LEVEL_MODE::POLICE_CHASE);
  SetShown(policeChasePanel, police);
  SetShown(StarPanel, !police && !level->useScore);
  SetShown(ScorePanel, !police && level->useScore);
}

void UIComplete::DisableAds() {
  SetInteractable(adsButton, false);
  SetInteractable(btnAdsOpenWorld, false);
  ChildImagesAlpha(adsButton, 0.5f);
  ChildImagesAlpha(btnAdsOpenWorld, 0.5f);
}

void UIComplete::EnableAds() {
  SetInteractable(adsButton, true);
  SetInteractable(btnAdsOpenWorld, true);
  ChildImagesAlpha(adsButton, 1);
  ChildImagesAlpha(btnAdsOpenWorld, 1);
}

void UIComplete::ShowStart() {
  core::PopupBase::ShowStart();
  LoadCoin();
  ChooseResultPanel();
  SetShown(adsIcon, !adsFree);
  DisableAds();
  SetText(TimeMin, "00");
  SetText(TimeSec, "00");
  SetText(errorCount, "0");
  SetText(Score, "0");
  for (const auto* gold : {&Golds, &GoldsInScore}) {
    if (core::TotalGold* g = gold->get()) g->set_Value(0);
  }
  SetShown(lowDuraPop, false);
  const bool challenge = ChallengeButtons();
  SetShown(btnNext, !challenge);
  SetShown(btnGarage, !challenge);
  SetShown(adsButton, !challenge);
  SetShown(btnContinue, challenge);
  SetShown(btnAdsOpenWorld, challenge);
  core::GameController* game = Game();
  if (challenge && game != nullptr && game->taxiChallenge && _player) {
    _player->currentLevelTaxi = core::AddSaturated(_player->currentLevelTaxi, 1);
    core::Utility::SaveGameData(*_player);
  }
}

void UIComplete::ShowCompleted() {
  core::PopupBase::ShowCompleted();
  if (services::AdsController* ads = screens::Ads()) ads->ShowMrec(kMrecEndLevel, true);
}

void UIComplete::OnDisable() {
  platform::Tweens::CompleteAll();
  if (platform::ParticleSystem* particle = winParticle.get()) particle->owner().SetActive(false);
  if (services::AdsController* ads = screens::Ads()) ads->HideMrec(kMrecEndLevel);
}

void UIComplete::OnUpdate() { ChooseResultPanel(); }

// ---- animation ----

core::TotalGold* UIComplete::PanelGold() const {
  if (_player && IsMode(*_player, core::LEVEL_MODE::POLICE_CHASE)) return goldInPolice.get();
  const level::LevelController* level = Run();
  return level != nullptr && level->useScore ? GoldsInScore.get() : Golds.get();
}

platform::Routine UIComplete::Count(platform::Handle<platform::ui::Text> label, int to, float seconds,
                                    const char* format) {
  const std::string fmt = format;
  auto value = std::make_shared<int>(0);
  platform::Tweens::To<int>([value] { return *value; },
                          [value, label, fmt](int v) {
                            *value = v;
                            if (platform::ui::Text* t = label.get()) t->text = platform::FormatNumber(v, fmt);
                          },
                          to, seconds)
      .SetEase(platform::Ease::Linear);
  co_return;
}

platform::Routine UIComplete::StarAnimation() {
  platform::Handle<UIComplete> self(this);
  completeShowRateCount += 1;
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->Complete();
  co_await platform::WaitGameSeconds(timeWaitStar);
  if (!self) co_return;
  const level::LevelController* level = Run();
  const bool police = _player && IsMode(*_player, core::LEVEL_MODE::POLICE_CHASE);
  if (police) {
    co_await platform::WaitGameSeconds(0.5f);
  } else if (level == nullptr || !level->useScore) {
    platform::SceneObject* stars = Stars.get();
    const int slots = stars != nullptr ? stars->childCount() : 0;
    for (int i = 0; i < slots && i < star; ++i) {
      platform::SceneObject* slot = stars->GetChild(i);
      if (slot->childCount() == 0) continue;
      platform::Transform& filled = slot->GetChild(0)->transform();
      filled.owner().SetActive(true);
      filled.set_localScale(platform::Vector3::zero());
      filled.set_localPosition({0, -100, 0});
      platform::Tweens::Scale(filled, 1, timeAnim).SetEase(platform::Ease::OutBack);
      platform::Handle<platform::Transform> held(&filled);
      platform::Handle<platform::ParticleSystem> burst(Blam.get());
      platform::Tweens::LocalMove(filled, platform::Vector3::zero(), timeAnim)
          .SetEase(platform::Ease::OutBack)
          .OnComplete([held, burst] {
            platform::ParticleSystem* b = burst.get();
            if (b != nullptr && held) {
              b->transform().set_position(held->position());
              b->Play();
            }
            if (core::AudioController* audio = core::AudioController::Instance.get()) audio->Star();
          });
      co_await platform::WaitGameSeconds(timeAnim);
      if (!self) co_return;
    }
    co_await platform::WaitGameSeconds(0.5f);
  } else {
    co_await platform::WaitGameSeconds(0.5f);
    float left = 0;
    core::GameController* game = Game();
    level::LevelController* modes = screens::LevelModes();
    int baseGold = 0;
    float baseTime = 0, taken = 0;
    const bool taxi = modes != nullptr && modes->TaxiJob(baseGold, baseTime, taken);
    if (game != nullptr && game->taxiChallenge && taxi) {
      left = baseTime - taken;
    } else if (game != nullptr && game->openWorldMisson && level->missionLevel != nullptr &&
               static_cast<int>(level->missionLevel->mode) > 1) {
      left = static_cast<float>(level->missionLevel->baseTime) - level->timeCountDown;
    } else if (game != nullptr && game->openWorldMisson && taxi) {
      left = baseTime - taken;
    } else {
      core::DataManager* data = core::DataManager::Instance.get();
      core::LevelModel* current = data != nullptr ? data->CurrentLevel() : nullptr;
      left = static_cast<float>(current != nullptr ? current->bestTime : 0) - level->timeCountDown;
    }
    const int seconds = std::max(0, static_cast<int>(left));  // never a negative clock
    StartRoutine(Count(TimeMin, seconds / 60, 1, "00"));
    StartRoutine(Count(TimeSec, seconds % 60, 1, "00"));
    co_await platform::WaitGameSeconds(1.5f);
    if (!self) co_return;
    if (level->errorCount != 0) {
      StartRoutine(Count(errorCount, level->errorCount, 0.2f, "0"));
      co_await platform::WaitGameSeconds(0.5f);
      if (!self) co_return;
    }
    StartRoutine(Count(Score, level->score, 1, "0"));
    co_await platform::WaitGameSeconds(1.5f);
    if (!self) co_return;
  }
  if (core::TotalGold* gold = PanelGold(); gold != nullptr && gold->owner().effectiveActive()) {
    co_await gold->StartAnim(static_cast<int>(totalReward), true);
    if (!self) co_return;
  }
  UpdateData();
}

void UIComplete::UpdateData() {
  UpdateCoin();
  // The experience is already in the profile: the bar only shows it.
  if (core::LevelPlayerController* bar = levelPlayerController.get();
      bar != nullptr && bar->owner().effectiveActive()) {
    bar->AnimateGain(totalExp);
  }
  platform::Handle<UIComplete> self(this);
  CallLater("EnableButtons", 1.2f, [self] {
    UIComplete* s = self.get();
    if (s == nullptr) return;
    SetInteractable(s->ChallengeButtons() ? s->btnContinue : s->btnNext, true);
    SetInteractable(s->btnGarage, true);
    SetShown(s->lineGreen, true);
    s->EnableAds();
  });
}

void UIComplete::UpdateCoin() {
  core::ScoreText* gold = playerGold.get();
  if (gold == nullptr || !_player || !gold->owner().effectiveActive()) return;
  gold->StartRoutine(gold->StartAnim(_player->currentGold, true));
}

void UIComplete::LoadCoin() {
  if (core::ScoreText* gold = playerGold.get(); gold != nullptr && _player) gold->set_Value(_player->currentGold);
}

void UIComplete::CheckDuration() {
  if (_player) SetShown(lowDuraPop, core::Durability::IsCurrentCarDamaged(*_player));
}

// ---- rewarded multiplier ----

void UIComplete::OnClickAds() {
  if (adPaid_ || !_player) return;  // one pay-out per win screen, whatever reports it
  adPaid_ = true;
  const int extra = static_cast<int>(static_cast<float>(multiplyAds - 1) * totalReward);
  services::PulseLogger::ClickButton("Complete_Ads", _player->currentLevel);
  services::PulseLogger::EarnVirtualCurrency(extra, "X3 coins");
  core::Coins::Add(_player->currentGold, extra);
  core::Utility::SaveGameData(*_player);
  if (core::TotalGold* gold = PanelGold(); gold != nullptr && gold->owner().effectiveActive()) {
    gold->StartRoutine(gold->StartAnim(core::Coins::Added(extra, static_cast<int>(totalReward)), true));
  }
  DisableAds();
  UpdateCoin();
}

// ---- leaving ----

bool UIComplete::PayModeClear(bool fromNext) {
  if (!_player) return false;
  core::PlayerModel& player = *_player;
  core::DataManager* data = core::DataManager::Instance.get();
  const core::LevelModel* current = data != nullptr ? data->CurrentLevel() : nullptr;
  int bonus = 0;
  if (IsMode(player, core::LEVEL_MODE::ACADEMY)) {
    const bool starred = !fromNext || StarredRecords(player, core::LEVEL_MODE::ACADEMY) >= academyStarredToClear;
    if (starred && !player.firstClearAcademy) {
      player.firstClearAcademy = true;
      bonus = academyClearBonus;
      clearText_ = academyCleared;
      clearThumb_ = thumbAcademy;
    }
  } else if (IsMode(player, core::LEVEL_MODE::PLAZA)) {
    if (!player.firstClearPlaza) {
      player.firstClearPlaza = true;
      bonus = fromNext ? plazaClearBonusNext : plazaClearBonusHome;
      clearText_ = plazaCleared;
      clearThumb_ = thumbPlaza;
    }
  } else {
    std::shared_ptr<core::PlayerLevel> record =
        player.GetLevel(player.currentLevel, static_cast<core::LEVEL_MODE>(player.currentMode));
    if (record->firstTime) {
      record->firstTime = false;
      player.SetLevelData(player.currentLevel, record);
      bonus = levelClearBonus;
      // The mode's name follows the sentence in every language offered.
      clearText_ = platform::i18n::Translate(levelCleared) +
                   (current != nullptr ? platform::i18n::Translate(current->levelName) : std::string());
      clearThumb_ = current != nullptr ? current->thumbnail : std::string();
    }
  }
  if (bonus == 0) return false;
  // Paid with its flag in one save: the bonus cannot be lost to a failed garage load.
  core::Coins::Add(player.currentGold, bonus);
  core::Utility::SaveGameData(player);
  clearCoin_ = bonus;
  return true;
}

void UIComplete::OnNext() {
  if (!flow_.Take() || !_player) return;
  SetInteractable(btnNext, false);
  core::PlayerModel& player = *_player;
  int n = 0;
  for (const auto& r : player.levelData) {
    if (!r) continue;
    const bool starredMode = r->Mode == core::LEVEL_MODE::ACADEMY || r->Mode == core::LEVEL_MODE::PLAZA;
    if (starredMode ? r->currentStar >= 1 : r->Mode != core::LEVEL_MODE::OPENWORLD) ++n;
  }
  core::DataManager* data = core::DataManager::Instance.get();
  auto unlocks = [&](core::LEVEL_MODE mode, bool shown) {
    return data != nullptr && !shown && n >= data->GetConditionUnlockMode(mode);
  };
  // A newly opened mode is announced in the garage; while the garage has no screen to announce
  // it with, the trip there would explain nothing, and the next level follows instead.
  const bool tutorialDue = (unlocks(core::LEVEL_MODE::OPENWORLD, player.showedTutorialOpenWorld) ||
                            unlocks(core::LEVEL_MODE::PLAZA, player.showedTutorialPlaza) ||
                            unlocks(core::LEVEL_MODE::EXAM, player.showedTutorialExam)) &&
                           results::GarageShowsModeNotice(player);
  platform::Handle<UIComplete> self(this);
  auto onward = [self, tutorialDue] {
    UIComplete* s = self.get();
    if (s == nullptr) return;
    if (tutorialDue) {
      if (core::GameController* game = Game()) game->BackGarage();
    } else {
      s->NextLevel();
    }
  };
  if (player.completeCount < 5 || player.showRate) {
    onward();
    return;
  }
  Hide(true, [self, onward] {
    UIComplete* s = self.get();
    if (s == nullptr) return;
    // Without a rate prompt to open, the hidden screen would leave the player with nothing.
    if (s->completeShowRateCount > 2 && results::ScreenBuilt(&core::UIManager::Rate)) {
      s->completeShowRateCount = 0;
      if (core::UIManager* manager = core::UIManager::Instance.get()) manager->ShowRate();
    } else {
      onward();  // the prompt is not due: on as without it
    }
  });
}

void UIComplete::NextLevel() {
  if (!_player) return;
  if (core::Durability::IsCurrentCarDamaged(*_player)) {
    SetShown(lowDuraPop, true);
    flow_.Open();  // home and replay stay available
    return;
  }
  SetShown(lowDuraPop, false);
  core::PlayerModel& player = *_player;
  platform::Handle<UIComplete> self(this);
  if (!results::LastLevelOfMode(player)) {
    // The level just won (the profile has moved on); a damaged profile's INT_MIN stays as it is.
    const int won = player.currentLevel > std::numeric_limits<int>::min() ? player.currentLevel - 1 : player.currentLevel;
    services::PulseLogger::ScreenWinNext(player.currentMode, won, player.currentCar);
    core::DataManager* data = core::DataManager::Instance.get();
    screens::ShowInter("Complete_Next", data != nullptr && data->IsShowInterStart(), [self] {
      UIComplete* s = self.get();
      if (s == nullptr) return;
      s->Hide(true, [self] {
        UIComplete* t = self.get();
        if (t == nullptr || !t->_player) return;
        SetInteractable(t->btnNext, true);
        t->_player->currentLevel = core::AddSaturated(t->_player->currentLevel, 1);
        core::Utility::SaveGameData(*t->_player);
        if (core::GameController* game = Game()) game->StartLevel(true);
      });
    });
    services::PulseLogger::EarnVirtualCurrency(static_cast<int>(totalReward), "Ingame");
    return;
  }
  services::PulseLogger::ClickButton("Complete_Next", player.currentLevel);
  Hide(true);
  core::GameController* game = Game();
  if (game == nullptr) return;
  if (PayModeClear(true)) {
    game->BackGarageClearMode(clearText_, clearThumb_, clearCoin_);
  } else {
    game->BackGarage();
  }
}

void UIComplete::OnBack() {
  if (!flow_.Take() || !_player) return;
  services::PulseLogger::ClickButton("Complete_Back", _player->currentLevel);
  results::ClearSpamDisplayed();
  platform::Handle<UIComplete> self(this);
  Hide(true, [self] {
    UIComplete* s = self.get();
    core::GameController* game = Game();
    if (s == nullptr || game == nullptr || !s->_player) return;
    core::PlayerModel& player = *s->_player;
    if (results::LastLevelOfMode(player)) {
      if (s->PayModeClear(false)) {
        game->BackGarageClearMode(s->clearText_, s->clearThumb_, s->clearCoin_);
        return;
      }
      if (IsMode(player, core::LEVEL_MODE::OPENWORLD) && game->taxiChallenge) {
        core::UIManager* manager = core::UIManager::Instance.get();
        if (auto* hud = manager != nullptr ? dynamic_cast<UIIngame*>(manager->Ingame.get()) : nullptr) {
          SetShown(hud->openWorldCounter, false);
          SetShown(hud->taxiCounter, false);
          SetShown(hud->arrow, false);
        }
        game->openWorldChallenge = false;
        game->taxiChallenge = false;
        if (level::LevelController* modes = screens::LevelModes()) modes->ResetVariableTaxiMode();
      }
    }
    game->BackGarage();
  });
}

void UIComplete::OnReplay() {
  if (!flow_.Take() || !_player) return;
  core::DataManager* data = core::DataManager::Instance.get();
  platform::Handle<UIComplete> self(this);
  screens::ShowInter("Win_Replay", data != nullptr && data->IsShowInterStart(), [self] {
    UIComplete* s = self.get();
    if (s == nullptr || !s->_player) return;
    services::PulseLogger::ClickButton("Win_Replay", s->_player->currentLevel);
    if (core::GameController* game = Game()) game->StartLevel(false);
  });
}

void UIComplete::OnContinue() {
  if (!flow_.Take()) return;
  Hide(true, [] {
    core::GameController* game = Game();
    if (game == nullptr) return;
    level::LevelController* modes = screens::LevelModes();
    if (game->taxiChallenge) {
      if (modes != nullptr) modes->TaxiModeBackCity();
    } else if (game->openWorldMisson) {
      // A level mission returns to the city as well.
      if (modes != nullptr) modes->MissonBackCity();
    } else if (game->openWorldChallenge) {
      game->StartOpenWorld();
    }
  });
}

void UIComplete::OnShop() {
  if (core::UIManager* manager = core::UIManager::Instance.get()) manager->ShowShop();
}

}  // namespace screens
