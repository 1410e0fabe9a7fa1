#include "screens/popups/SmallPopups.h"

#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/flow/TimeScale.h"
#include "core/profile/Coins.h"
#include "level/controller/LevelController.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/log/Log.h"
#include "platform/services/StoreSdk.h"
#include "screens/garage/UIGarage.h"
#include "screens/hud/UIIngame.h"
#include "screens/menu/UILevel.h"
#include "screens/results/UIComplete.h"
#include "services/ads/AdsController.h"
#include "services/analytics/PulseLogger.h"
#include "vehicle/garage/GarageController.h"
#include "vehicle/sim/VT_CarController.h"

ENGINE_REGISTER(UIAcceptChallenge)
ENGINE_REGISTER(UITaxiChallenge)
ENGINE_REGISTER(UIExamTutorial)
ENGINE_REGISTER(UIRate)
ENGINE_REGISTER(UIExit)
ENGINE_REGISTER(UIShop)
ENGINE_METHOD(UIAcceptChallenge, GetFreeCoin)
ENGINE_METHOD(UIAcceptChallenge, OnGetFreeCoin)
ENGINE_METHOD(UIAcceptChallenge, OnClose)
ENGINE_METHOD(UITaxiChallenge, OnClose)
ENGINE_METHOD(UIExamTutorial, OnGoDrivingTestTut)
ENGINE_METHOD(UIExamTutorial, OnClose)
ENGINE_METHOD(UIRate, OnClickRate)
ENGINE_METHOD(UIRate, OnClickIgnore)
ENGINE_METHOD(UIRate, OnClose)
ENGINE_METHOD(UIExit, OnOke)
ENGINE_METHOD(UIExit, OnCancel)
ENGINE_METHOD(UIShop, OnSubsdayClick)
ENGINE_METHOD(UIShop, OnBack)

namespace {

UIIngame* Hud() {
  UIManager* manager = UIManager::Instance.get();
  return manager != nullptr ? dynamic_cast<UIIngame*>(manager->Ingame.get()) : nullptr;
}

UIGarage* Garage() {
  UIManager* manager = UIManager::Instance.get();
  return manager != nullptr ? dynamic_cast<UIGarage*>(manager->Garage.get()) : nullptr;
}

void EngineOn() {
  LevelController* level = LevelController::Instance.get();
  if (auto* car = level != nullptr ? level->carController.get() : nullptr) car->ChangeEngine(true);
}

void HudVisible() {
  if (UIIngame* hud = Hud(); hud != nullptr && hud->ingameCanvasGroup) hud->ingameCanvasGroup->alpha = 1;
}

// The start button runs only the offer's own action.
void ReplaceStart(engine::ui::Button* start, std::function<void()> startLevel) {
  if (start == nullptr) return;
  start->onClick.RemoveAllListeners();
  start->onClick.AddListener(std::move(startLevel));
}

}  // namespace

// ---- challenge offer ----

void UIAcceptChallenge::Describe(engine::content::Fields<UIAcceptChallenge>& f) {
  DescribePopup(f);
  f.Add("txtRewardValue", &UIAcceptChallenge::txtRewardValue)
      .Add("txtTitle", &UIAcceptChallenge::txtTitle)
      .Add("txtDetail", &UIAcceptChallenge::txtDetail)
      .Add("btnStart", &UIAcceptChallenge::btnStart)
      .Add("btnFreeCoin", &UIAcceptChallenge::btnFreeCoin)
      .Add("icon", &UIAcceptChallenge::icon)
      .Add("coinSpr", &UIAcceptChallenge::coinSpr)
      .Add("plazaSpr", &UIAcceptChallenge::plazaSpr)
      .Add("academySpr", &UIAcceptChallenge::academySpr)
      .Add("licenseSpr", &UIAcceptChallenge::licenseSpr);
}

void UIAcceptChallenge::OnEnable() {
  PopupBase::OnEnable();
  close_.Open();
}

void UIAcceptChallenge::SetData(LEVEL_MODE mode, const LevelModel* levelModel) {
  if (mode == LEVEL_MODE::NONE && levelModel == nullptr) {
    if (txtRewardValue) txtRewardValue->text = "+" + std::to_string(LocalConfig::freeCoin);
    if (txtTitle) txtTitle->text = "Get Free Coins";
    if (txtDetail) txtDetail->text = "Watch the Ads to Get Free Coins";
    popups::SetActive(btnFreeCoin, true);
    popups::SetActive(btnStart, false);
    if (icon) icon->sprite = coinSpr;
    return;
  }
  // A mode without a level has no reward to look up: the reward stays as it was.
  DataManager* data = DataManager::Instance.get();
  if (data != nullptr && levelModel != nullptr) {
    for (const LevelModel* level : data->GetLevelByMode(mode)) {
      if (level != nullptr && level->levelId == levelModel->levelId) {
        if (txtRewardValue) txtRewardValue->text = "+" + std::to_string(level->baseGold);
        break;
      }
    }
  }
  popups::SetActive(btnFreeCoin, false);
  popups::SetActive(btnStart, true);
  SetUpUI(mode);
}

void UIAcceptChallenge::SetUpUI(LEVEL_MODE mode) {
  const char* title = nullptr;
  const char* detail = nullptr;
  const std::string* picture = nullptr;
  switch (mode) {
    case LEVEL_MODE::EXAMINATION_US:
    case LEVEL_MODE::EXAMINATION_BZ:
    case LEVEL_MODE::EXAMINATION_ID:
    case LEVEL_MODE::EXAMINATION_IN:
      title = "License Test";
      detail = "Complete The Tasks To Get The License";
      picture = &licenseSpr;
      break;
    case LEVEL_MODE::ACADEMY:
      title = "Parking Academy";
      detail = "Complete Parking Mission";
      picture = &academySpr;
      break;
    case LEVEL_MODE::PLAZA:
      title = "Parking Plaza";
      detail = "Be Careful not to hit other cars";
      picture = &plazaSpr;
      break;
    default: return;  // another mode keeps the previous offer's look
  }
  if (txtTitle) txtTitle->text = title;
  if (txtDetail) txtDetail->text = detail;
  if (icon) icon->sprite = *picture;
}

void UIAcceptChallenge::AcceptChallenge(std::function<void()> startLevel) { ReplaceStart(btnStart.get(), std::move(startLevel)); }

void UIAcceptChallenge::GetFreeCoin() {
  if (!close_.Take()) return;
  flow::RestoreTimeScale();
  EngineOn();
  if (_player != nullptr) {
    screens::ClickButton("OpenWorld_Free_Coin", _player->currentLevel);
    Coins::Add(_player->currentGold, LocalConfig::freeCoin);
    popups::Save(_player.get());
  }
  if (UIIngame* hud = Hud()) {
    if (_player != nullptr) hud->UpdateCoin(_player->currentGold);
    HudVisible();
    hud->SetUpFreeCoinReward(LocalConfig::freeCoin);
  }
  Hide(true);
}

void UIAcceptChallenge::OnClose() {
  if (!close_.Take()) return;
  flow::RestoreTimeScale();
  HudVisible();
  EngineOn();
  Hide(true);
}

// ---- taxi offer ----

void UITaxiChallenge::OnEnable() {
  PopupBase::OnEnable();
  close_.Open();
}

void UITaxiChallenge::SetData(int baseGold) {
  if (txtReward) txtReward->text = "+" + std::to_string(baseGold);
}

void UITaxiChallenge::AcceptChallenge(std::function<void()> startLevel) { ReplaceStart(btnStart.get(), std::move(startLevel)); }

void UITaxiChallenge::OnClose() {
  if (!close_.Take()) return;
  flow::RestoreTimeScale();
  EngineOn();
  Hide(true);
}

// ---- mode notice ----

void UIExamTutorial::OnEnable() {
  PopupBase::OnEnable();
  close_.Open();
}

void UIExamTutorial::ShowCompleted() {
  if (owner().effectiveActive()) popups::ShowMrec(kMrec);
}

void UIExamTutorial::HideStart() { popups::HideMrec(kMrec); }

void UIExamTutorial::OnGoDrivingTestTut() {
  if (!close_.Take()) return;
  popups::ClickSound();
  if (PopupBase* menu = popups::ManagerScreen(&UIManager::SelectLevel)) {
    engine::Handle<PopupBase> held(menu);
    const LEVEL_MODE mode = levelMode;
    menu->Show(true, [held, mode] {
      if (auto* level = dynamic_cast<UILevel*>(held.get())) level->SettingTut(mode);
    });
  }
  Hide(true);
}

void UIExamTutorial::OnClose() {
  if (!close_.Take()) return;
  const bool next = nextLevel;
  Hide(true, [next] {
    if (!next) return;
    UIManager* manager = UIManager::Instance.get();
    if (auto* win = manager != nullptr ? dynamic_cast<UIComplete*>(manager->Complete.get()) : nullptr) win->NextLevel();
  });
}

// ---- rating prompt ----

void UIRate::OnEnable() {
  PopupBase::OnEnable();
  close_.Open();
}

void UIRate::StartReview() {
  const std::string page = bundle_android;
  auto result = [page](bool success) {
    if (!success) engine::StoreSdk::OpenAppPage(page);
  };
  engine::StoreSdk::RequestReviewFlow([result](bool ok, const std::string& error) {
    if (!ok) {
      engine::Log::Error("Handle error when loading review prompt");
      result(false);
      return;
    }
    engine::StoreSdk::LaunchReviewFlow([result, error](bool success) {
      engine::Log::Info(std::string("StartReviewFlow: ") + (success ? "True" : "False") + ", done: True, error: " + error);
      result(success);
    });
  });
}

void UIRate::Leave() {
  Hide(true, [] {
    if (GameController* game = GameController::Instance.get()) game->BackGarage();
  });
}

void UIRate::OnClickRate() {
  if (!close_.Take()) return;
  StartReview();
  if (Velto::ScreenAdsRole* ads = screens::Ads()) ads->set_hideApp(true);
  if (GameController::Instance.get() != nullptr && _player != nullptr) {
    popups::CarUnlockSound();
    // The thanks is paid once: a prompt that has been answered pays nothing more.
    if (!_player->showRate) Coins::Add(_player->currentGold, LocalConfig::bonusRate);
    _player->showRate = true;
    popups::Save(_player.get());
  }
  Leave();
}

void UIRate::OnClickIgnore() {
  if (!close_.Take()) return;
  popups::ClickSound();
  if (_player != nullptr) {
    _player->showRate = true;
    popups::Save(_player.get());
  }
  Leave();
}

void UIRate::OnClose() {
  if (close_.Take()) Leave();
}

// ---- quit confirmation ----

void UIExit::OnOke() { engine::Application::Quit(); }

void UIExit::OnCancel() {
  popups::ClickSound();
  Hide(true);
}

// ---- shop ----

void UIShop::OnEnable() {
  PopupBase::OnEnable();
  back_.Open();
  if (Velto::AdsController* ads = Velto::AdsController::Instance.get(); ads != nullptr && !subscribed_) {
    engine::Handle<UIShop> self(this);
    rewardToken_ = ads->OnRewardComplete.Add([self](ADTYPE kind) {
      if (UIShop* shop = self.get()) shop->OnRewardAds(kind);
    });
    subscribed_ = true;
  }
  LoadCurrency();
  SetCurrentData();
  if (engine::ui::Button* button = btnSubDay.get(); button != nullptr && button->owner().parent() != nullptr) {
    engine::Transform& holder = button->owner().parent()->transform();
    holder.set_localRotation(engine::Quaternion::identity());
    holder.set_localScale({1, 1, 1});
  }
}

void UIShop::OnDisable() {
  if (subscribed_) {
    if (Velto::AdsController* ads = Velto::AdsController::Instance.get()) ads->OnRewardComplete.Remove(rewardToken_);
    subscribed_ = false;
  }
}

void UIShop::SetCurrentData() {
  if (_player == nullptr) return;
  UIGarage* garage = Garage();
  const bool window = garage != nullptr && garage->TrialOpen();
  if (subsdayText) subsdayText->text = std::to_string(_player->currentSubdayAds) + "/" + std::to_string(kTrialVideos) + " VIDEOS";
  DataManager* data = DataManager::Instance.get();
  const size_t cars = data != nullptr && data->cars != nullptr ? data->cars->listCars.size() : 0;
  const bool open = _player->listCar.size() < cars && !window;
  if (engine::ui::Button* button = btnSubDay.get()) {
    button->interactable = open;
    engine::SceneObject& face = button->owner();
    if (face.parent() != nullptr) {
      if (auto* animator = face.parent()->FindComponent<engine::ui::Animator>()) {
        animator->Play("ShopItem", 0, 0);
        animator->set_enabled(open);
      }
    }
    if (face.childCount() > 0) face.GetChild(face.childCount() - 1)->SetActive(open);
  }
}

void UIShop::OnSubsdayClick() {
  if (GameController* game = GameController::Instance.get()) game->adType = ADTYPE::TRIAL_CAR;
}

void UIShop::OnRewardAds(ADTYPE kind) {
  if (kind != ADTYPE::TRIAL_CAR || _player == nullptr) return;
  if (btnSubDay) btnSubDay->interactable = true;
  Velto::PulseLogger::DayRetention(3, _player->currentLevel);
  if (GameController* game = GameController::Instance.get()) game->adType = ADTYPE::NONE;
  _player->currentSubdayAds += 1;
  if (_player->currentSubdayAds > kTrialVideos - 1) {
    if (btnSubDay) btnSubDay->interactable = false;
    _player->subdayDate = engine::Clock::UtcNow();
    _player->currentSubdayAds = 0;
  }
  SetCurrentData();
  popups::Save(_player.get());
}

void UIShop::UpdateCurrency() {
  if (ScoreText* gold = playerGold.get(); gold != nullptr && _player != nullptr) {
    gold->StartRoutine(gold->AddCurrency(_player->currentGold));
  }
}

void UIShop::LoadCurrency() {
  if (ScoreText* gold = playerGold.get(); gold != nullptr && _player != nullptr) gold->set_Value(_player->currentGold);
}

void UIShop::OnBack() {
  if (!back_.Take()) return;
  if (VT::Parking::GarageController::Instance.get() != nullptr) {
    UIManager* manager = UIManager::Instance.get();
    if (auto* menu = manager != nullptr ? dynamic_cast<UILevel*>(manager->SelectLevel.get()) : nullptr) {
      if (menu->isActiveAndEnabled()) menu->LoadData();
    }
    UIGarage* garage = Garage();
    if (garage != nullptr && garage->isActiveAndEnabled()) {
      garage->LoadCar();
      garage->SetActiveButton(garage->currentCar);
      garage->ShowUnlockModeTut();
    }
    engine::Handle<UIGarage> held(garage);
    Hide(true, [held] {
      if (UIGarage* g = held.get()) g->AnimUI(Animate::ShowIn, g->timeAnimationIn);
    });
    return;
  }
  UIManager* manager = UIManager::Instance.get();
  if (manager != nullptr && _player != nullptr) {
    if (auto* win = dynamic_cast<UIComplete*>(manager->Complete.get()); win != nullptr && win->isActiveAndEnabled()) {
      win->UpdateCoin();
    }
  }
  Hide(true);
}
