#include "screens/results/UIComplete.h"

#include <algorithm>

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

bool IsMode(const PlayerModel& player, LEVEL_MODE mode) { return player.currentMode == static_cast<int>(mode); }

// Every direct child image of the button at `alpha`.
void ChildImagesAlpha(const engine::Handle<engine::ui::Button>& button, float alpha) {
  engine::ui::Button* b = button.get();
  if (b == nullptr) return;
  for (int i = 0; i < b->owner().childCount(); ++i) {
    if (auto* image = b->owner().GetChild(i)->FindComponent<engine::ui::Image>()) image->color.a = alpha;
  }
}

int StarredRecords(const PlayerModel& player, LEVEL_MODE mode) {
  return static_cast<int>(std::count_if(player.levelData.begin(), player.levelData.end(), [mode](const auto& r) {
    return r && r->Mode == mode && r->currentStar >= 1;
  }));
}

}  // namespace

void UIComplete::Describe(engine::content::Fields<UIComplete>& f) {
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
  PopupBase::OnCreate();
  flow::Seam<VT::Parking::ResultScreensLink>::Register(*this, *this);
}

void UIComplete::OnDestroy() { flow::Seam<VT::Parking::ResultScreensLink>::Unregister(*this); }

bool UIComplete::ResultScreenActive() const {
  if (owner().effectiveActive()) return true;
  UIManager* manager = UIManager::Instance.get();
  PopupBase* fail = manager != nullptr ? manager->Fail.get() : nullptr;
  return fail != nullptr && fail->owner().effectiveActive();
}

// ---- reward ----

void UIComplete::ResetData() {
  SetInteractable(btnNext, false);
  SetInteractable(btnGarage, false);
  SetInteractable(btnContinue, false);
  SetText(txtTotal, "+ 0");
  if (engine::SceneObject* stars = Stars.get()) {
    for (int i = 0; i < stars->childCount(); ++i) {
      engine::SceneObject* slot = stars->GetChild(i);
      if (slot->childCount() > 0) slot->GetChild(0)->SetActive(false);
    }
  }
}

void UIComplete::OnEnable() {
  PopupBase::OnEnable();
  paid_ = false;
}

void UIComplete::SetLevelData() {
  if (paid_) return;  // the same win reported twice while its screen shows
  flow_.Open();
  adPaid_ = false;
  totalExp = 0;
  const results::RunIds ids = results::Ids(_player.get());
  if (ScreenAnalyticsRole* analytics = screens::Analytics()) analytics->ScreenWinShow(ids.mode, ids.level, ids.car);
  ResetData();
  if (engine::ParticleSystem* particle = winParticle.get()) particle->owner().SetActive(true);
  LevelController* level = Run();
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
  GameController* game = Game();
  if (level != nullptr && game != nullptr) {
    int baseGold = 0;
    float baseTime = 0, taken = 0;
    LevelModesRole* modes = screens::LevelModes();
    if (game->taxiChallenge) {
      if (modes != nullptr && modes->TaxiJob(baseGold, baseTime, taken)) {
        totalReward = static_cast<float>(baseGold);
      } else if (level->missionLevel != nullptr) {
        totalReward = static_cast<float>(level->missionLevel->baseGold);  // a taxi mission has no job record
      }
    } else if (game->openWorldChallenge) {
      DataManager* data = DataManager::Instance.get();
      if (LevelModel* current = data != nullptr ? data->CurrentLevel() : nullptr) {
        totalReward = static_cast<float>(current->baseGold);
      }
    }
  }
  const std::string multiplied = engine::ToInvariantString(totalReward * static_cast<float>(multiplyAds));
  SetText(txtRewardAds, multiplied);
  SetText(txtRewardAdsOpenWorld, multiplied);
  // Paid once per show, and saved before anything animates.
  if (!_player) return;
  paid_ = true;
  Coins::Add(_player->currentGold, static_cast<int>(totalReward));
  DataManager* data = DataManager::Instance.get();
  if (_player->currentPlayerLevel < LevelPlayerController::kMaxLevel && data != nullptr &&
      data->levelPlayer != nullptr) {
    LevelPlayerController::CalculateLevel(*_player, *data->levelPlayer, totalExp);  // saves, coins included
  } else {
    Utility::SaveGameData(*_player);
  }
  Utility::SetLevelData();
}

bool UIComplete::ChallengeButtons() const {
  const GameController* game = Game();
  return game != nullptr && (game->openWorldChallenge || game->taxiChallenge || game->openWorldMisson);
}

void UIComplete::ChooseResultPanel() {
  LevelController* level = Run();
  if (level == nullptr || !_player) return;
  const bool police = IsMode(*_player, LEVEL_MODE::POLICE_CHASE);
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
  PopupBase::ShowStart();
  LoadCoin();
  ChooseResultPanel();
  SetShown(adsIcon, !adsFree);
  DisableAds();
  SetText(TimeMin, "00");
  SetText(TimeSec, "00");
  SetText(errorCount, "0");
  SetText(Score, "0");
  for (const auto* gold : {&Golds, &GoldsInScore}) {
    if (TotalGold* g = gold->get()) g->set_Value(0);
  }
  SetShown(lowDuraPop, false);
  const bool challenge = ChallengeButtons();
  SetShown(btnNext, !challenge);
  SetShown(btnGarage, !challenge);
  SetShown(adsButton, !challenge);
  SetShown(btnContinue, challenge);
  SetShown(btnAdsOpenWorld, challenge);
  GameController* game = Game();
  if (challenge && game != nullptr && game->taxiChallenge && _player) {
    _player->currentLevelTaxi = AddSaturated(_player->currentLevelTaxi, 1);
    Utility::SaveGameData(*_player);
  }
}

void UIComplete::ShowCompleted() {
  PopupBase::ShowCompleted();
  if (Velto::ScreenAdsRole* ads = screens::Ads()) ads->ShowMrec(kMrecEndLevel, true);
}

void UIComplete::OnDisable() {
  engine::Tweens::CompleteAll();
  if (engine::ParticleSystem* particle = winParticle.get()) particle->owner().SetActive(false);
  if (Velto::ScreenAdsRole* ads = screens::Ads()) ads->HideMrec(kMrecEndLevel);
}

void UIComplete::OnUpdate() { ChooseResultPanel(); }

// ---- animation ----

TotalGold* UIComplete::PanelGold() const {
  if (_player && IsMode(*_player, LEVEL_MODE::POLICE_CHASE)) return goldInPolice.get();
  const LevelController* level = Run();
  return level != nullptr && level->useScore ? GoldsInScore.get() : Golds.get();
}

engine::Routine UIComplete::Count(engine::Handle<engine::ui::Text> label, int to, float seconds, const char* format) {
  const std::string fmt = format;
  auto value = std::make_shared<int>(0);
  engine::Tweens::To<int>([value] { return *value; },
                          [value, label, fmt](int v) {
                            *value = v;
                            if (engine::ui::Text* t = label.get()) t->text = engine::FormatNumber(v, fmt);
                          },
                          to, seconds)
      .SetEase(engine::Ease::Linear);
  co_return;
}

engine::Routine UIComplete::StarAnimation() {
  engine::Handle<UIComplete> self(this);
  completeShowRateCount += 1;
  if (AudioController* audio = AudioController::Instance.get()) audio->Complete();
  co_await engine::WaitGameSeconds(timeWaitStar);
  if (!self) co_return;
  const LevelController* level = Run();
  const bool police = _player && IsMode(*_player, LEVEL_MODE::POLICE_CHASE);
  if (police) {
    co_await engine::WaitGameSeconds(0.5f);
  } else if (level == nullptr || !level->useScore) {
    engine::SceneObject* stars = Stars.get();
    const int slots = stars != nullptr ? stars->childCount() : 0;
    for (int i = 0; i < slots && i < star; ++i) {
      engine::SceneObject* slot = stars->GetChild(i);
      if (slot->childCount() == 0) continue;
      engine::Transform& filled = slot->GetChild(0)->transform();
      filled.owner().SetActive(true);
      filled.set_localScale(engine::Vector3::zero());
      filled.set_localPosition({0, -100, 0});
      engine::Tweens::Scale(filled, 1, timeAnim).SetEase(engine::Ease::OutBack);
      engine::Handle<engine::Transform> held(&filled);
      engine::Handle<engine::ParticleSystem> burst(Blam.get());
      engine::Tweens::LocalMove(filled, engine::Vector3::zero(), timeAnim)
          .SetEase(engine::Ease::OutBack)
          .OnComplete([held, burst] {
            engine::ParticleSystem* b = burst.get();
            if (b != nullptr && held) {
              b->transform().set_position(held->position());
              b->Play();
            }
            if (AudioController* audio = AudioController::Instance.get()) audio->Star();
          });
      co_await engine::WaitGameSeconds(timeAnim);
      if (!self) co_return;
    }
    co_await engine::WaitGameSeconds(0.5f);
  } else {
    co_await engine::WaitGameSeconds(0.5f);
    float left = 0;
    GameController* game = Game();
    LevelModesRole* modes = screens::LevelModes();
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
      DataManager* data = DataManager::Instance.get();
      LevelModel* current = data != nullptr ? data->CurrentLevel() : nullptr;
      left = static_cast<float>(current != nullptr ? current->bestTime : 0) - level->timeCountDown;
    }
    const int seconds = std::max(0, static_cast<int>(left));  // never a negative clock
    StartRoutine(Count(TimeMin, seconds / 60, 1, "00"));
    StartRoutine(Count(TimeSec, seconds % 60, 1, "00"));
    co_await engine::WaitGameSeconds(1.5f);
    if (!self) co_return;
    if (level->errorCount != 0) {
      StartRoutine(Count(errorCount, level->errorCount, 0.2f, "0"));
      co_await engine::WaitGameSeconds(0.5f);
      if (!self) co_return;
    }
    StartRoutine(Count(Score, level->score, 1, "0"));
    co_await engine::WaitGameSeconds(1.5f);
    if (!self) co_return;
  }
  if (TotalGold* gold = PanelGold(); gold != nullptr && gold->owner().effectiveActive()) {
    co_await gold->StartAnim(static_cast<int>(totalReward), true);
    if (!self) co_return;
  }
  UpdateData();
}

void UIComplete::UpdateData() {
  UpdateCoin();
  // The experience is already in the profile: the bar only shows it.
  if (LevelPlayerController* bar = levelPlayerController.get(); bar != nullptr && bar->owner().effectiveActive()) {
    bar->AnimateGain(totalExp);
  }
  engine::Handle<UIComplete> self(this);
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
  ScoreText* gold = playerGold.get();
  if (gold == nullptr || !_player || !gold->owner().effectiveActive()) return;
  gold->StartRoutine(gold->StartAnim(_player->currentGold, true));
}

void UIComplete::LoadCoin() {
  if (ScoreText* gold = playerGold.get(); gold != nullptr && _player) gold->set_Value(_player->currentGold);
}

void UIComplete::CheckDuration() {
  if (_player) SetShown(lowDuraPop, Durability::IsCurrentCarDamaged(*_player));
}

// ---- rewarded multiplier ----

void UIComplete::OnClickAds() {
  if (adPaid_ || !_player) return;  // one pay-out per win screen, whatever reports it
  adPaid_ = true;
  const int extra = static_cast<int>(static_cast<float>(multiplyAds - 1) * totalReward);
  screens::ClickButton("Complete_Ads", _player->currentLevel);
  if (ScreenAnalyticsRole* analytics = screens::Analytics()) analytics->EarnVirtualCurrency(extra, "X3 coins");
  Coins::Add(_player->currentGold, extra);
  Utility::SaveGameData(*_player);
  if (TotalGold* gold = PanelGold(); gold != nullptr && gold->owner().effectiveActive()) {
    gold->StartRoutine(gold->StartAnim(Coins::Added(extra, static_cast<int>(totalReward)), true));
  }
  DisableAds();
  UpdateCoin();
}

// ---- leaving ----

bool UIComplete::PayModeClear(bool fromNext) {
  if (!_player) return false;
  PlayerModel& player = *_player;
  DataManager* data = DataManager::Instance.get();
  const LevelModel* current = data != nullptr ? data->CurrentLevel() : nullptr;
  int bonus = 0;
  if (IsMode(player, LEVEL_MODE::ACADEMY)) {
    const bool starred = !fromNext || StarredRecords(player, LEVEL_MODE::ACADEMY) >= academyStarredToClear;
    if (starred && !player.firstClearAcademy) {
      player.firstClearAcademy = true;
      bonus = academyClearBonus;
      clearText_ = academyCleared;
      clearThumb_ = thumbAcademy;
    }
  } else if (IsMode(player, LEVEL_MODE::PLAZA)) {
    if (!player.firstClearPlaza) {
      player.firstClearPlaza = true;
      bonus = fromNext ? plazaClearBonusNext : plazaClearBonusHome;
      clearText_ = plazaCleared;
      clearThumb_ = thumbPlaza;
    }
  } else {
    std::shared_ptr<PlayerLevel> record =
        player.GetLevel(player.currentLevel, static_cast<LEVEL_MODE>(player.currentMode));
    if (record->firstTime) {
      record->firstTime = false;
      player.SetLevelData(player.currentLevel, record);
      bonus = levelClearBonus;
      // The mode's name follows the sentence in every language offered.
      clearText_ = engine::i18n::Translate(levelCleared) +
                   (current != nullptr ? engine::i18n::Translate(current->levelName) : std::string());
      clearThumb_ = current != nullptr ? current->thumbnail : std::string();
    }
  }
  if (bonus == 0) return false;
  // Paid with its flag in one save: the bonus cannot be lost to a failed garage load.
  Coins::Add(player.currentGold, bonus);
  Utility::SaveGameData(player);
  clearCoin_ = bonus;
  return true;
}

void UIComplete::OnNext() {
  if (!flow_.Take() || !_player) return;
  SetInteractable(btnNext, false);
  PlayerModel& player = *_player;
  int n = 0;
  for (const auto& r : player.levelData) {
    if (!r) continue;
    const bool starredMode = r->Mode == LEVEL_MODE::ACADEMY || r->Mode == LEVEL_MODE::PLAZA;
    if (starredMode ? r->currentStar >= 1 : r->Mode != LEVEL_MODE::OPENWORLD) ++n;
  }
  DataManager* data = DataManager::Instance.get();
  auto unlocks = [&](LEVEL_MODE mode, bool shown) {
    return data != nullptr && !shown && n >= data->GetConditionUnlockMode(mode);
  };
  const bool tutorialDue = unlocks(LEVEL_MODE::OPENWORLD, player.showedTutorialOpenWorld) ||
                           unlocks(LEVEL_MODE::PLAZA, player.showedTutorialPlaza) ||
                           unlocks(LEVEL_MODE::EXAM, player.showedTutorialExam);
  engine::Handle<UIComplete> self(this);
  auto onward = [self, tutorialDue] {
    UIComplete* s = self.get();
    if (s == nullptr) return;
    if (tutorialDue) {
      if (GameController* game = Game()) game->BackGarage();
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
    if (s->completeShowRateCount > 2) {
      s->completeShowRateCount = 0;
      if (UIManager* manager = UIManager::Instance.get()) manager->ShowRate();
    } else {
      onward();  // the prompt is not due: on as without it
    }
  });
}

void UIComplete::NextLevel() {
  if (!_player) return;
  if (Durability::IsCurrentCarDamaged(*_player)) {
    SetShown(lowDuraPop, true);
    flow_.Open();  // home and replay stay available
    return;
  }
  SetShown(lowDuraPop, false);
  PlayerModel& player = *_player;
  engine::Handle<UIComplete> self(this);
  if (!results::LastLevelOfMode(player)) {
    if (ScreenAnalyticsRole* analytics = screens::Analytics()) {
      analytics->ScreenWinNext(player.currentMode, player.currentLevel - 1, player.currentCar);
    }
    DataManager* data = DataManager::Instance.get();
    screens::ShowInter("Complete_Next", data != nullptr && data->IsShowInterStart(), [self] {
      UIComplete* s = self.get();
      if (s == nullptr) return;
      s->Hide(true, [self] {
        UIComplete* t = self.get();
        if (t == nullptr || !t->_player) return;
        SetInteractable(t->btnNext, true);
        t->_player->currentLevel = AddSaturated(t->_player->currentLevel, 1);
        Utility::SaveGameData(*t->_player);
        if (GameController* game = Game()) game->StartLevel(true);
      });
    });
    if (ScreenAnalyticsRole* analytics = screens::Analytics()) {
      analytics->EarnVirtualCurrency(static_cast<int>(totalReward), "Ingame");
    }
    return;
  }
  screens::ClickButton("Complete_Next", player.currentLevel);
  Hide(true);
  GameController* game = Game();
  if (game == nullptr) return;
  if (PayModeClear(true)) {
    game->BackGarageClearMode(clearText_, clearThumb_, clearCoin_);
  } else {
    game->BackGarage();
  }
}

void UIComplete::OnBack() {
  if (!flow_.Take() || !_player) return;
  screens::ClickButton("Complete_Back", _player->currentLevel);
  results::ClearSpamDisplayed();
  engine::Handle<UIComplete> self(this);
  Hide(true, [self] {
    UIComplete* s = self.get();
    GameController* game = Game();
    if (s == nullptr || game == nullptr || !s->_player) return;
    PlayerModel& player = *s->_player;
    if (results::LastLevelOfMode(player)) {
      if (s->PayModeClear(false)) {
        game->BackGarageClearMode(s->clearText_, s->clearThumb_, s->clearCoin_);
        return;
      }
      if (IsMode(player, LEVEL_MODE::OPENWORLD) && game->taxiChallenge) {
        UIManager* manager = UIManager::Instance.get();
        if (auto* hud = manager != nullptr ? dynamic_cast<UIIngame*>(manager->Ingame.get()) : nullptr) {
          SetShown(hud->openWorldCounter, false);
          SetShown(hud->taxiCounter, false);
          SetShown(hud->arrow, false);
        }
        game->openWorldChallenge = false;
        game->taxiChallenge = false;
        if (LevelModesRole* modes = screens::LevelModes()) modes->ResetVariableTaxiMode();
      }
    }
    game->BackGarage();
  });
}

void UIComplete::OnReplay() {
  if (!flow_.Take() || !_player) return;
  DataManager* data = DataManager::Instance.get();
  engine::Handle<UIComplete> self(this);
  screens::ShowInter("Win_Replay", data != nullptr && data->IsShowInterStart(), [self] {
    UIComplete* s = self.get();
    if (s == nullptr || !s->_player) return;
    screens::ClickButton("Win_Replay", s->_player->currentLevel);
    if (GameController* game = Game()) game->StartLevel(false);
  });
}

void UIComplete::OnContinue() {
  if (!flow_.Take()) return;
  Hide(true, [] {
    GameController* game = Game();
    if (game == nullptr) return;
    LevelModesRole* modes = screens::LevelModes();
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
  if (UIManager* manager = UIManager::Instance.get()) manager->ShowShop();
}
