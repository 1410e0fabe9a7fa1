/*
 * Runs the small popups: the challenge and taxi offers, the mode notice, the rating prompt, the
 * quit confirmation and the shop. An offer is filled through SetData and gets its start action
 * through AcceptChallenge; closing it restores the time scale and turns the engine on. Except in
 * the quit confirmation, the buttons that end a popup must first take a gate that OnEnable opens,
 * and return at once if they can't. Work that belongs to the next screen is passed to Hide or Show
 * as a callback. The shop listens for ad rewards only while it is enabled.
 */
#include "screens/popups/SmallPopups.h"

#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/flow/Roles.h"
#include "core/flow/TimeScale.h"
#include "core/profile/Coins.h"
#include "level/controller/LevelController.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/i18n/Localization.h"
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

namespace screens {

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

// The cast yields null when there is no manager, when Ingame is empty, or when it holds another
// type, so callers need just one null test. Garage below works the same way.
UIIngame* Hud() {
  core::UIManager* manager = core::UIManager::Instance.get();
  return manager != nullptr ? dynamic_cast<UIIngame*>(manager->Ingame.get()) : nullptr;
}

UIGarage* Garage() {
  core::UIManager* manager = core::UIManager::Instance.get();
  return manager != nullptr ? dynamic_cast<UIGarage*>(manager->Garage.get()) : nullptr;
}

void EngineOn() {
  level::LevelController* level = level::LevelController::Instance.get();
  if (auto* car = level != nullptr ? level->carController.get() : nullptr) car->ChangeEngine(true);
}

void HudVisible() {
  if (UIIngame* hud = Hud(); hud != nullptr && hud->ingameCanvasGroup) hud->ingameCanvasGroup->alpha = 1;
}

// The start button runs only the offer's own action.
void ReplaceStart(platform::ui::Button* start, std::function<void()> startLevel) {
  // The old listeners go first because the same button serves one offer after another; otherwise a
  // tap would also start the levels of earlier offers.
  if (start == nullptr) return;
  start->onClick.RemoveAllListeners();
  start->onClick.AddListener(std::move(startLevel));
}

}  // namespace

// ---- challenge offer ----

void UIAcceptChallenge::Describe(platform::content::Fields<UIAcceptChallenge>& f) {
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

void UIAcceptChallenge::OnCreate() {
  PopupBase::OnCreate();
  // Puts the popup under its role for code that asks for the role rather than this class.
  // OnDestroy must undo this, or the role would still refer to a destroyed popup.
  core::flow::Register<level::LevelOfferRole>(*this, *this);
}

void UIAcceptChallenge::OnDestroy() { core::flow::Unregister<level::LevelOfferRole>(*this); }

void UIAcceptChallenge::OnEnable() {
  core::PopupBase::OnEnable();
  // Reopens the gate for each showing. GetFreeCoin and OnClose both take from close_, so they
  // compete for one gate and an offer isn't both paid and closed by separate taps.
  close_.Open();
}

// Serves two kinds of offer. NONE together with a null level means free coins: the reward is
// LocalConfig::freeCoin and btnFreeCoin replaces btnStart. Anything else is a level offer, which
// swaps the buttons back and leaves the texts and picture to SetUpUI.
void UIAcceptChallenge::SetData(core::LEVEL_MODE mode, const core::LevelModel* levelModel) {
  if (mode == core::LEVEL_MODE::NONE && levelModel == nullptr) {
    if (txtRewardValue) txtRewardValue->text = "+" + std::to_string(core::LocalConfig::freeCoin);
    if (txtTitle) txtTitle->text = platform::i18n::Shown("Get Free Coins");
    if (txtDetail) txtDetail->text = platform::i18n::Shown("Watch the Ads to Get Free Coins");
    popups::SetActive(btnFreeCoin, true);
    popups::SetActive(btnStart, false);
    if (icon) icon->sprite = coinSpr;
    return;
  }
  // A mode without a level has no reward to look up: the reward stays as it was.
  core::DataManager* data = core::DataManager::Instance.get();
  if (data != nullptr && levelModel != nullptr) {
    // The reward comes from the data manager's entry with the same levelId, not from the model
    // passed in. An entry with baseGold 300 shows "+300"; if no entry matches, the old text
    // remains.
    for (const core::LevelModel* level : data->GetLevelByMode(mode)) {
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

void UIAcceptChallenge::SetUpUI(core::LEVEL_MODE mode) {
  const char* title = nullptr;
  const char* detail = nullptr;
  const std::string* picture = nullptr;
  switch (mode) {
    case core::LEVEL_MODE::EXAMINATION_US:
    case core::LEVEL_MODE::EXAMINATION_BZ:
    case core::LEVEL_MODE::EXAMINATION_ID:
    case core::LEVEL_MODE::EXAMINATION_IN:
      title = platform::i18n::Shown("License Test");
      detail = platform::i18n::Shown("Complete The Tasks To Get The License");
      picture = &licenseSpr;
      break;
    case core::LEVEL_MODE::ACADEMY:
      title = platform::i18n::Shown("Parking Academy");
      detail = platform::i18n::Shown("Complete Parking Mission");
      picture = &academySpr;
      break;
    case core::LEVEL_MODE::PLAZA:
      title = platform::i18n::Shown("Parking Plaza");
      detail = platform::i18n::Shown("Be Careful not to hit other cars");
      picture = &plazaSpr;
      break;
    default: return;  // another mode keeps the previous offer's look
  }
  // All three pointers are set here, since the default case has already returned. A new case must
  // set title, detail and picture together, because picture is dereferenced without a test.
  if (txtTitle) txtTitle->text = title;
  if (txtDetail) txtDetail->text = detail;
  if (icon) icon->sprite = *picture;
}

void UIAcceptChallenge::AcceptChallenge(std::function<void()> startLevel) { ReplaceStart(btnStart.get(), std::move(startLevel)); }

// Coins are added before the save and before the HUD is updated, so both see the new total.
// Without a player nothing is paid or saved, yet the HUD still gets SetUpFreeCoinReward and the
// popup still closes.
void UIAcceptChallenge::GetFreeCoin() {
  if (!close_.Take()) return;
  core::flow::RestoreTimeScale();
  EngineOn();
  if (_player != nullptr) {
    services::PulseLogger::ClickButton("OpenWorld_Free_Coin", _player->currentLevel);
    core::Coins::Add(_player->currentGold, core::LocalConfig::freeCoin);
    popups::Save(_player.get());
  }
  if (UIIngame* hud = Hud()) {
    if (_player != nullptr) hud->UpdateCoin(_player->currentGold);
    HudVisible();
    hud->SetUpFreeCoinReward(core::LocalConfig::freeCoin);
  }
  Hide(true);
}

void UIAcceptChallenge::OnClose() {
  if (!close_.Take()) return;
  core::flow::RestoreTimeScale();
  HudVisible();
  EngineOn();
  Hide(true);
}

// ---- taxi offer ----

void UITaxiChallenge::OnCreate() {
  PopupBase::OnCreate();
  core::flow::Register<level::TaxiOfferRole>(*this, *this);
}

void UITaxiChallenge::OnDestroy() { core::flow::Unregister<level::TaxiOfferRole>(*this); }

void UITaxiChallenge::OnEnable() {
  core::PopupBase::OnEnable();
  close_.Open();
}

void UITaxiChallenge::SetData(const level::LevelTaxi& job) {
  if (txtReward) txtReward->text = "+" + std::to_string(job.BaseGold);
}

void UITaxiChallenge::AcceptChallenge(std::function<void()> startLevel) { ReplaceStart(btnStart.get(), std::move(startLevel)); }

void UITaxiChallenge::OnClose() {
  if (!close_.Take()) return;
  core::flow::RestoreTimeScale();
  EngineOn();
  Hide(true);
}

// ---- mode notice ----

void UIExamTutorial::OnEnable() {
  core::PopupBase::OnEnable();
  close_.Open();
}

void UIExamTutorial::ShowCompleted() {
  // Tests the active state when the show completes, so a popup that is inactive by then doesn't
  // bring up the ad. HideStart is the counterpart that takes it away.
  if (owner().effectiveActive()) popups::ShowMrec(kMrec);
}

void UIExamTutorial::HideStart() { popups::HideMrec(kMrec); }

void UIExamTutorial::OnGoDrivingTestTut() {
  if (!close_.Take()) return;
  popups::ClickSound();
  if (core::PopupBase* menu = popups::ManagerScreen(&core::UIManager::SelectLevel)) {
    // The callback holds a handle to the menu and a copy of the mode, not this popup, which starts
    // hiding right after Show is called. If the menu is gone when the callback runs, the cast
    // gives null and nothing happens.
    platform::Handle<core::PopupBase> held(menu);
    const core::LEVEL_MODE mode = levelMode;
    menu->Show(true, [held, mode] {
      if (auto* level = dynamic_cast<UILevel*>(held.get())) level->SettingTut(mode);
    });
  }
  Hide(true);
}

void UIExamTutorial::OnClose() {
  if (!close_.Take()) return;
  // Copied before hiding so that the callback doesn't read this popup's field later. Only when
  // nextLevel was set does the callback look up the results screen and move on.
  const bool next = nextLevel;
  Hide(true, [next] {
    if (!next) return;
    core::UIManager* manager = core::UIManager::Instance.get();
    if (auto* win = manager != nullptr ? dynamic_cast<UIComplete*>(manager->Complete.get()) : nullptr) win->NextLevel();
  });
}

// ---- rating prompt ----

void UIRate::OnEnable() {
  core::PopupBase::OnEnable();
  close_.Open();
}

// Works in two steps: request the review flow, then launch it. A failure in either one opens the
// app's store page instead. The callbacks carry copies of the page name, so they don't depend on
// the popup, which OnClickRate hides straight after this call.
void UIRate::StartReview() {
  const std::string page = bundle_android;
  auto result = [page](bool success) {
    if (!success) platform::StoreSdk::OpenAppPage(page);
  };
  platform::StoreSdk::RequestReviewFlow([result](bool ok, const std::string& error) {
    if (!ok) {
      platform::Log::Error("Handle error when loading review prompt");
      result(false);
      return;
    }
    platform::StoreSdk::LaunchReviewFlow([result, error](bool success) {
      platform::Log::Info(std::string("StartReviewFlow: ") + (success ? "True" : "False") +
                          ", done: True, error: " + error);
      result(success);
    });
  });
}

// The shared exit of all three buttons. BackGarage waits in the hide callback and is skipped if
// the game controller no longer exists by then.
void UIRate::Leave() {
  Hide(true, [] {
    if (core::GameController* game = core::GameController::Instance.get()) game->BackGarage();
  });
}

void UIRate::OnClickRate() {
  if (!close_.Take()) return;
  StartReview();
  if (services::AdsController* ads = screens::Ads()) ads->set_hideApp(true);
  if (core::GameController::Instance.get() != nullptr && _player != nullptr) {
    popups::CarUnlockSound();
    // The thanks is paid once: a prompt that has been answered pays nothing more.
    if (!_player->showRate) core::Coins::Add(_player->currentGold, core::LocalConfig::bonusRate);
    // Must follow the bonus test above: set any earlier, the flag would block the first payment
    // too. It is saved together with the coins.
    _player->showRate = true;
    popups::Save(_player.get());
  }
  Leave();
}

void UIRate::OnClickIgnore() {
  if (!close_.Take()) return;
  popups::ClickSound();
  if (_player != nullptr) {
    // Ignoring also counts as an answer, so a later tap on rate pays no bonus. OnClose leaves the
    // flag alone and so keeps the bonus available.
    _player->showRate = true;
    popups::Save(_player.get());
  }
  Leave();
}

void UIRate::OnClose() {
  if (close_.Take()) Leave();
}

// ---- quit confirmation ----

void UIExit::OnOke() { platform::Application::Quit(); }

void UIExit::OnCancel() {
  popups::ClickSound();
  Hide(true);
}

// ---- shop ----

void UIShop::OnEnable() {
  core::PopupBase::OnEnable();
  back_.Open();
  // The subscribed_ flag keeps a repeated enable from adding a second listener, which would count
  // one video twice. The listener holds a handle, so it does nothing once the shop is gone.
  if (services::AdsController* ads = services::AdsController::Instance.get(); ads != nullptr && !subscribed_) {
    platform::Handle<UIShop> self(this);
    rewardToken_ = ads->OnRewardComplete.Add([self](core::ADTYPE kind) {
      if (UIShop* shop = self.get()) shop->OnRewardAds(kind);
    });
    subscribed_ = true;
  }
  LoadCurrency();
  SetCurrentData();
  if (platform::ui::Button* button = btnSubDay.get(); button != nullptr && button->owner().parent() != nullptr) {
    // This holder is the object whose animator SetCurrentData has just started or stopped.
    // Resetting rotation and scale keeps a stopped card from staying in a half-played pose.
    platform::Transform& holder = button->owner().parent()->transform();
    holder.set_localRotation(platform::Quaternion::identity());
    holder.set_localScale({1, 1, 1});
  }
}

void UIShop::OnDisable() {
  if (subscribed_) {
    if (services::AdsController* ads = services::AdsController::Instance.get())
      ads->OnRewardComplete.Remove(rewardToken_);
    // Cleared even when the ads controller is gone, so the next OnEnable can subscribe again.
    subscribed_ = false;
  }
}

void UIShop::SetCurrentData() {
  if (_player == nullptr) return;
  UIGarage* garage = Garage();
  const bool window = garage != nullptr && garage->TrialOpen();
  if (subsdayText) subsdayText->text = platform::i18n::Format("{0}/{1} VIDEOS", {_player->currentSubdayAds, kTrialVideos});
  core::DataManager* data = core::DataManager::Instance.get();
  const size_t cars = data != nullptr && data->cars != nullptr ? data->cars->listCars.size() : 0;
  // The offer is open only while the player owns fewer cars than the catalogue lists and no trial
  // is running. With 12 of 12 cars it is closed, and so it is when the catalogue is missing, since
  // cars is then 0.
  const bool open = _player->listCar.size() < cars && !window;
  if (platform::ui::Button* button = btnSubDay.get()) {
    button->interactable = open;
    platform::SceneObject& face = button->owner();
    if (face.parent() != nullptr) {
      if (auto* animator = face.parent()->FindComponent<platform::ui::Animator>()) {
        animator->Play("ShopItem", 0, 0);
        animator->set_enabled(open);
      }
    }
    if (face.childCount() > 0) face.GetChild(face.childCount() - 1)->SetActive(open);
  }
}

// Only marks what the coming ad is for. The video is counted in OnRewardAds, once the reward event
// arrives with TRIAL_CAR.
void UIShop::OnSubsdayClick() {
  if (core::GameController* game = core::GameController::Instance.get()) game->adType = core::ADTYPE::TRIAL_CAR;
}

void UIShop::OnRewardAds(core::ADTYPE kind) {
  if (kind != core::ADTYPE::TRIAL_CAR || _player == nullptr) return;
  if (btnSubDay) btnSubDay->interactable = true;
  services::PulseLogger::DayRetention(3, _player->currentLevel);
  if (core::GameController* game = core::GameController::Instance.get()) game->adType = core::ADTYPE::NONE;
  _player->currentSubdayAds += 1;
  // Reaching kTrialVideos stamps the current UTC time and restarts the count. If kTrialVideos were
  // 3, the first two videos would give 1 and 2, and the third would make 3 > 2 and return the
  // count to 0.
  if (_player->currentSubdayAds > kTrialVideos - 1) {
    if (btnSubDay) btnSubDay->interactable = false;
    _player->subdayDate = platform::Clock::UtcNow();
    _player->currentSubdayAds = 0;
  }
  // Comes after the possible reset so that the text shows the final count. It also sets the
  // button's interactable state anew from the car count and the trial, overriding the values
  // assigned above.
  SetCurrentData();
  popups::Save(_player.get());
}

void UIShop::UpdateCurrency() {
  if (core::ScoreText* gold = playerGold.get(); gold != nullptr && _player != nullptr) {
    // Hands the new total to a routine on the label, whereas LoadCurrency sets the value directly,
    // as OnEnable does on opening.
    gold->StartRoutine(gold->AddCurrency(_player->currentGold));
  }
}

void UIShop::LoadCurrency() {
  if (core::ScoreText* gold = playerGold.get(); gold != nullptr && _player != nullptr)
    gold->set_Value(_player->currentGold);
}

void UIShop::OnBack() {
  if (!back_.Take()) return;
  // A live garage controller selects the menu route: whichever of the level menu and garage is
  // active gets refreshed before the shop hides. Otherwise the shop was opened elsewhere, and only
  // an active results screen has its coins updated.
  if (vehicle::GarageController::Instance.get() != nullptr) {
    core::UIManager* manager = core::UIManager::Instance.get();
    if (auto* menu = manager != nullptr ? dynamic_cast<UILevel*>(manager->SelectLevel.get()) : nullptr) {
      if (menu->isActiveAndEnabled()) menu->LoadData();
    }
    UIGarage* garage = Garage();
    if (garage != nullptr && garage->isActiveAndEnabled()) {
      garage->LoadCar();
      garage->SetActiveButton(garage->currentCar);
      popups::SetActive(garage->btnRepairAds, true);
      // The free coins come back only while this run's have not been taken.
      if (!garage->freeCoinRewarded) popups::SetActive(garage->btnFreeCoin, true);
      garage->ShowUnlockModeTut();
    }
    // The garage may be null here; the handle is then empty and the callback does nothing. Its
    // entry animation waits for the shop's hide callback.
    platform::Handle<UIGarage> held(garage);
    Hide(true, [held] {
      if (UIGarage* g = held.get()) g->AnimUI(core::Animate::ShowIn, g->timeAnimationIn);
    });
    return;
  }
  core::UIManager* manager = core::UIManager::Instance.get();
  if (manager != nullptr && _player != nullptr) {
    if (auto* win = dynamic_cast<UIComplete*>(manager->Complete.get()); win != nullptr && win->isActiveAndEnabled()) {
      win->UpdateCoin();
    }
  }
  Hide(true);
}

}  // namespace screens
