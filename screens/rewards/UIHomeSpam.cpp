/*
 * Opens on one drawn offer or gives way to the wheel. OnEnable hides the panels and lets
 * StartCycle draw; the chosen panel's button then leads to OnBuyCar, OnFreeCoin or WatchAdsItem,
 * while OnClose and OnGoSpin compete for one latch. When StartCycle ends the popup itself,
 * closedInEnable_ tells ShowCompleted to bring up no ad. Payouts change the player, save, refresh
 * the garage and close without animation.
 */
#include "screens/rewards/UIHomeSpam.h"

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/Coins.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Random.h"
#include "screens/ScreenSeams.h"
#include "screens/garage/UIGarage.h"
#include "services/analytics/PulseLogger.h"
#include "vehicle/garage/GarageController.h"

namespace screens {

ENGINE_REGISTER(UIHomeSpam)
ENGINE_METHOD(UIHomeSpam, OnClose)
ENGINE_METHOD(UIHomeSpam, OnGoSpin)
ENGINE_METHOD(UIHomeSpam, OnBuyCar)
ENGINE_METHOD(UIHomeSpam, OnFreeCoin)
ENGINE_METHOD(UIHomeSpam, WatchAdsItem)

void UIHomeSpam::Describe(platform::content::Fields<UIHomeSpam>& f) {
  DescribePopup(f);
  f.Add("spin", &UIHomeSpam::spin)
      .Add("freeCoin", &UIHomeSpam::freeCoin)
      .Add("carDiscount", &UIHomeSpam::carDiscount)
      .Add("customizeItemAds", &UIHomeSpam::customizeItemAds)
      .Add("tireImg", &UIHomeSpam::tireImg)
      .Add("carA", &UIHomeSpam::carA)
      .Add("discountCarId", &UIHomeSpam::discountCarId)
      .Add("discount", &UIHomeSpam::discount)
      .Add("freeCoins", &UIHomeSpam::freeCoins);
}

UIGarage* UIHomeSpam::garage() const {
  core::UIManager* manager = core::UIManager::Instance.get();
  return manager != nullptr ? dynamic_cast<UIGarage*>(manager->Garage.get()) : nullptr;
}

float UIHomeSpam::Draw() const { return draw ? draw() : platform::Random::Range(0.0f, 1.0f); }

void UIHomeSpam::OnEnable() {
  core::PopupBase::OnEnable();
  close_.Open();
  // Must be cleared before StartCycle, which may set it again during this same call.
  closedInEnable_ = false;
  if (core::UIManager::Instance.get() == nullptr) return;
  DisableAll();
  StartCycle();
}

void UIHomeSpam::OnDisable() { popups::HideMrec(kMrec); }

void UIHomeSpam::DisableAll() {
  for (auto* panel : {&freeCoin, &carDiscount, &customizeItemAds, &spin}) popups::SetActive(*panel, false);
}

// Walks the catalogue in its own order and checks against the current car only. 0 stands for
// nothing to offer, which works as long as tyre ids are positive; UnlockTire rejects 0 as well.
int UIHomeSpam::MissingAdsTire() const {
  core::DataManager* data = core::DataManager::Instance.get();
  if (data == nullptr || data->tires == nullptr || _player == nullptr) return 0;
  for (const auto& tire : data->tires->listItems) {
    if (tire.UnlockType == core::PRICE_TYPE::ADS && !_player->HasTire(_player->currentCar, tire.ID)) return tire.ID;
  }
  return 0;
}

void UIHomeSpam::StartCycle() {
  isSpinShow = false;
  if (_player == nullptr) return;
  // With uniform draws about six openings in ten end here.
  if (Draw() <= 0.6f) {
    // The wheel instead: the offer never finishes showing, so its rectangle ad never comes.
    closedInEnable_ = true;
    CloseAtOnce();
    ShowWheel();
    return;
  }
  // While every offer is available, this splits the remaining 40 percent: below 0.2 the discount
  // (about 8 percent of all openings), from 0.2 to 0.6 free coins (16), from 0.6 the tyre (16).
  const float r2 = Draw();
  const bool both = _player->HasCar(carA) && _player->HasCar(discountCarId);
  auto showDiscount = [this] {
    popups::SetActive(carDiscount, true);
    platform::SceneObject* panel = carDiscount && carDiscount->childCount() > 0 ? carDiscount->GetChild(0) : nullptr;
    if (panel != nullptr) {
      if (_player->HasCar(discountCarId)) {
        panel->SetActive(false);
      } else {
        OnChangePanel(panel);
      }
    }
  };
  if (r2 < 0.2f && !both) return showDiscount();
  // Owning both cars rules out the discount, so its share moves to the tyre: r2 = 0.1 becomes b =
  // 0.6, which just passes the test for a tyre below.
  const float b = r2 < 0.2f ? 0.6f : r2;
  auto tireOffer = [this] {
    // Returns false without touching a panel when the car lacks no such tyre, so the caller can go
    // on to the next fallback.
    const int id = MissingAdsTire();
    if (id == 0) return false;
    SetupTire(id);
    OnChangePanel(customizeItemAds.get());
    return true;
  };
  if (b >= 0.6f && tireOffer()) return;
  UIGarage* g = garage();
  // Free coins are both the middle range's own offer and the fallback for a tyre draw that found
  // nothing. A missing garage counts as not rewarded yet.
  if (g == nullptr || !g->freeCoinRewarded) {
    OnChangePanel(freeCoin.get());
    return;
  }
  // Reached once the free coins have been taken. With both cars owned, a tyre is tried and failing
  // that the popup closes; otherwise the discount is shown, even for a draw such as 0.3.
  if (both) {
    if (!tireOffer()) {
      closedInEnable_ = true;
      CloseAtOnce();
    }
    return;
  }
  showDiscount();
}

void UIHomeSpam::SetupTire(int tireId) {
  // Kept for WatchAdsItem, which unlocks this id later, and set even if the catalogue has no
  // picture for it.
  _tireID = tireId;
  core::DataManager* data = core::DataManager::Instance.get();
  const core::CustomModel* tire = data != nullptr ? data->GetTire(tireId) : nullptr;
  if (platform::ui::Image* image = tireImg.get(); image != nullptr && tire != nullptr) image->sprite = tire->Thumb;
}

void UIHomeSpam::OnChangePanel(platform::SceneObject* newPanel) {
  if (newPanel == nullptr) return;
  platform::RectTransform* rect = newPanel->rectTransform();
  newPanel->SetActive(true);
  if (rect == nullptr) return;
  // Each panel enters from x = -2000, keeping its own y, and is pinned to exactly 543 at the end.
  // The handle covers a panel destroyed during the slide.
  rect->set_anchoredPosition({-2000, rect->anchoredPosition().y});
  platform::Handle<platform::RectTransform> held(rect);
  platform::Tweens::AnchorPosX(*rect, 543, 0.3f).SetEase(platform::Ease::Linear).OnComplete([held] {
    if (held) held->set_anchoredPosition({543, held->anchoredPosition().y});
  });
}

void UIHomeSpam::ShowWheel() {
  // The garage's bars make way for the wheel as they do for its own wheel button.
  if (UIGarage* g = garage()) {
    g->AnimUI(core::Animate::ShowOut, g->timeAnimationOut, [] { popups::ShowScreen(&core::UIManager::Spin); });
  } else {
    popups::ShowScreen(&core::UIManager::Spin);
  }
}

void UIHomeSpam::CloseAtOnce() { owner().SetActive(false); }

void UIHomeSpam::ShowCompleted() {
  // A popup that closed itself while opening leaves no ad behind.
  if (closedInEnable_ || !owner().effectiveActive()) return;
  popups::ShowMrec(kMrec);
  popups::NativeBannerRule(false);
}

void UIHomeSpam::HideStart() { popups::NativeBannerRule(true); }

void UIHomeSpam::OnClose() {
  // Shared with OnGoSpin, so whichever button comes first decides and the other does nothing.
  if (!close_.Take()) return;
  if (UIGarage* g = garage()) g->ShowDaily();
  Hide(true);
}

void UIHomeSpam::OnGoSpin() {
  if (!close_.Take()) return;
  Hide(true);
  ShowWheel();
}

void UIHomeSpam::OnBuyCar(int carId) {
  if (UIGarage* g = garage()) g->OnBuyCarGoldDiscount(carId, discount);
}

void UIHomeSpam::OnFreeCoin() {
  if (_player == nullptr) return;
  services::PulseLogger::ClickButton("Spam_Free_Coin", _player->currentLevel);
  services::PulseLogger::ScreenHomeClick(std::to_string(freeCoins) + "Coins");
  // Has to be set before the call below, since OnRewardAds pays only while adType is
  // FREE_COIN_SPAM.
  if (core::GameController* game = core::GameController::Instance.get()) game->adType = core::ADTYPE::FREE_COIN_SPAM;
  OnRewardAds(true, core::ADTYPE::FREE_COIN_SPAM);
}

void UIHomeSpam::OnRewardAds(bool isDone, core::ADTYPE) {
  core::GameController* game = core::GameController::Instance.get();
  if (!isDone || game == nullptr || game->adType != core::ADTYPE::FREE_COIN_SPAM || _player == nullptr) return;
  // Cleared before paying, so a second call finds NONE and adds nothing.
  game->adType = core::ADTYPE::NONE;
  core::Coins::Add(_player->currentGold, freeCoins);
  popups::Save(_player.get());
  UIGarage* g = garage();
  if (g != nullptr) {
    popups::SetActive(g->btnFreeCoin, false);
    // StartCycle reads this flag and stops offering free coins on later openings.
    g->freeCoinRewarded = true;
    g->UpdateCurrency();
  }
  CloseAtOnce();
  if (g != nullptr) g->AnimUI(core::Animate::ShowIn, g->timeAnimationIn);
}

void UIHomeSpam::WatchAdsItem() { UnlockTire(_tireID); }

void UIHomeSpam::UnlockTire(int tireId) {
  if (_player == nullptr || tireId <= 0) return;
  popups::CarUnlockSound();
  _player->UnlockTire(_player->currentCar, tireId);
  _player->SetTire(tireId);
  _player->currentTire = tireId;
  // The tyre is unlocked, fitted and saved before the particles and the showroom, so the file
  // doesn't depend on the visuals.
  popups::Save(_player.get());
  popups::PlayUnlockParticle();
  if (auto* showroom = vehicle::GarageController::Instance.get()) showroom->ChangeTire(_player->currentTire);
  if (UIGarage* g = garage()) g->UpdateCurrency();
  CloseAtOnce();
}

}  // namespace screens
