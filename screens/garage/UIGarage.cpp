#include "screens/garage/UIGarage.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/flow/Services.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"
#include "core/ui/UIManager.h"
#include "platform/app/Clock.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Format.h"
#include "screens/ScreenSeams.h"
#include "core/profile/Coins.h"
#include "core/profile/Durability.h"
#include "screens/menu/ModeUnlock.h"
#include "screens/menu/UILevel.h"
#include "screens/popups/SmallPopups.h"
#include "screens/results/UIClaim.h"
#include "services/analytics/PulseLogger.h"
#include "platform/i18n/Localization.h"

namespace screens {

ENGINE_REGISTER(UIGarage)
ENGINE_METHOD(UIGarage, OnPlay)
ENGINE_METHOD(UIGarage, OnNextCar)
ENGINE_METHOD(UIGarage, OnPreCar)
ENGINE_METHOD(UIGarage, OnBuyCarGold)
ENGINE_METHOD(UIGarage, OnRepair)
ENGINE_METHOD(UIGarage, OnRepairCarGold)
ENGINE_METHOD(UIGarage, OnBack)
ENGINE_METHOD(UIGarage, OnBuyItem)
ENGINE_METHOD(UIGarage, OnShop)
ENGINE_METHOD(UIGarage, OnSpin)
ENGINE_METHOD(UIGarage, OnDaily)
ENGINE_METHOD(UIGarage, OnSettingAnimate)
ENGINE_METHOD(UIGarage, OnRate)
ENGINE_METHOD(UIGarage, OnGoDrivingTestTut)
ENGINE_METHOD(UIGarage, OnFreeCoin)
ENGINE_METHOD(UIGarage, OnBuyCarAds)
ENGINE_METHOD(UIGarage, OnRepairCarAds)
ENGINE_METHOD(UIGarage, OnWatchAdsItem)
ENGINE_METHOD(UIGarage, LoadCar)

using vehicle::GarageController;

namespace {

void CarUnlockSound() {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CarUnlock();
}

void SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
  if (platform::SceneObject* o = object.get()) o->SetActive(active);
}

template <typename T>
void SetActive(const platform::Handle<T>& component, bool active) {
  if (T* c = component.get()) c->owner().SetActive(active);
}

core::PopupBase* ManagerScreen(platform::Handle<core::PopupBase> core::UIManager::*field) {
  core::UIManager* manager = core::UIManager::Instance.get();
  return manager != nullptr ? (manager->*field).get() : nullptr;
}

void ShowScreen(platform::Handle<core::PopupBase> core::UIManager::*field) {
  if (core::PopupBase* screen = ManagerScreen(field)) screen->Show(true);
}

std::string CoinText(int value) { return platform::FormatNumber(value, "N0", platform::Culture::German); }

platform::RectTransform* RectOf(const platform::Component* c) {
  return c != nullptr ? c->owner().rectTransform() : nullptr;
}

}  // namespace

void UIGarage::Describe(platform::content::Fields<UIGarage>& f) {
  DescribePopup(f);
  f.Add("topUI", &UIGarage::topUI)
      .Add("bottomUI", &UIGarage::bottomUI)
      .Add("rightUI", &UIGarage::rightUI)
      .Add("btnPlay", &UIGarage::btnPlay)
      .Add("btnLock", &UIGarage::btnLock)
      .Add("btnFreeCoin", &UIGarage::btnFreeCoin)
      .Add("playerGold", &UIGarage::playerGold)
      .Add("hidePos", &UIGarage::hidePos)
      .Add("showPos", &UIGarage::showPos)
      .Add("carInfo", &UIGarage::carInfo)
      .Add("buyCar", &UIGarage::buyCar)
      .Add("buyCarAds", &UIGarage::buyCarAds)
      .Add("icLock", &UIGarage::icLock)
      .Add("txtCarDuration", &UIGarage::txtCarDuration)
      .Add("btnBuyItem", &UIGarage::btnBuyItem)
      .Add("watchAdsItem", &UIGarage::watchAdsItem)
      .Add("itemPrice", &UIGarage::itemPrice)
      .Add("lstUpgrade", &UIGarage::lstUpgrade)
      .Add("animFreeCoin", &UIGarage::animFreeCoin)
      .Add("coinNofi", &UIGarage::coinNofi)
      .Add("lowDurationPopup", &UIGarage::lowDurationPopup)
      .Add("btnRepair", &UIGarage::btnRepair)
      .Add("carDurationIcon", &UIGarage::carDurationIcon)
      .Add("sprite20", &UIGarage::sprite20)
      .Add("sprite40", &UIGarage::sprite40)
      .Add("sprite60", &UIGarage::sprite60)
      .Add("sprite100", &UIGarage::sprite100)
      .Add("txtRepairCoin", &UIGarage::txtRepairCoin)
      .Add("txtRepairAds", &UIGarage::txtRepairAds)
      .Add("cantRepairCar", &UIGarage::cantRepairCar)
      .Add("leftAnim", &UIGarage::leftAnim)
      .Add("listCustoms", &UIGarage::listCustoms)
      .Add("MidUI", &UIGarage::MidUI)
      .Add("BotUI", &UIGarage::BotUI)
      .Add("uiListColor", &UIGarage::uiListColor)
      .Add("uiListWheel", &UIGarage::uiListWheel)
      .Add("uiListTire", &UIGarage::uiListTire)
      .Add("uiListRepair", &UIGarage::uiListRepair)
      .Add("btnRepairAds", &UIGarage::btnRepairAds)
      .Add("repairTuts", &UIGarage::repairTuts);
}

// ---- life cycle ----

void UIGarage::OnCreate() {
  core::PopupBase::OnCreate();
  core::flow::Register<core::GarageScreenRole>(*this, *this);
  core::flow::Register<vehicle::GarageScreenLink>(*this, *this);
}

void UIGarage::OnDestroy() {
  core::flow::Unregister<core::GarageScreenRole>(*this);
  core::flow::Unregister<vehicle::GarageScreenLink>(*this);
}

void UIGarage::OnEnable() {
  core::PopupBase::OnEnable();
  if (core::GameController* game = core::GameController::Instance.get()) {
    game->openWorldChallenge = false;
    game->taxiChallenge = false;
    game->timeCounter = 0;
    game->meterCounter = 0;
  }
}

void UIGarage::OnDisable() {
  StopAllRoutines();
  CancelCall("ShowPopup");
}

void UIGarage::Save() {
  if (_player != nullptr) core::Utility::SaveGameData(*_player);
}

void UIGarage::ShowStart() {
  if (platform::ui::Animator* anim = animFreeCoin.get()) anim->set_enabled(false);
  if (_player == nullptr) return;
  // (The durability and ad-counter lists of the profile always exist.)
  currentCar = _player->currentCar;
  if (core::DataManager::Instance.get() != nullptr && currentCar > 0) LoadCar();
  if (platform::ui::Button* coin = btnFreeCoin.get()) {
    coin->interactable = true;
    if (firstOpen) {
      coin->owner().SetActive(true);
      firstOpen = false;
    }
  }
  if (!_player->firstStart && !spamDisplayed) {
    if (services::AdsController* ads = screens::Ads()) ads->HideMrec();
  }
}

void UIGarage::ShowCompleted() {
  if (core::GameController::Instance.get() != nullptr && _player != nullptr) {
    currentCar = _player->currentCar;
    if (CarInfo* info = carInfo.get()) info->SetCarInfo(currentCar);
    LoadCurrency();
  }
  AnimUI(core::Animate::ShowIn, timeAnimationIn);
  platform::Handle<UIGarage> self(this);
  CallLater("ShowPopup", 0.5f, [self] {
    // A garage left within the wait (a level started) shows nothing over what came next.
    if (UIGarage* garage = self.get(); garage != nullptr && garage->isActiveAndEnabled()) garage->ShowPopup();
  });
}

void UIGarage::HideStart() { AnimUI(core::Animate::ShowOut, timeAnimationOut); }

void UIGarage::ShowPopup() {
  if (_player == nullptr) return;
  if (_player->firstStart) {
    ShowScreen(&core::UIManager::SettingsInstructor);
    return;
  }
  ShowUnlockModeTut();
  ShowRepairTut();
  if (!spamDisplayed) {
    ShowScreen(&core::UIManager::Spam);
    spamDisplayed = true;
  }
}

// ---- cars ----

bool UIGarage::TrialOpen() const {
  if (_player == nullptr) return false;
  const int64_t since = platform::Clock::UtcNow().ticks - _player->subdayDate.ticks;
  constexpr int64_t kDay = 24LL * 3600 * platform::serial::DateTime::kTicksPerSecond;
  return since > 0 && since < kTrialDays * kDay;
}

bool UIGarage::Usable(int carId) const { return _player != nullptr && (_player->HasCar(carId) || TrialOpen()); }

void UIGarage::LoadCar() {
  OnChangeState(core::GarageState::Main);
  SetActive(btnRepair, false);
  if (_player != nullptr && Usable(currentCar)) {
    // The browsed car becomes the player's car, saved like every other choice.
    if (_player->currentCar != currentCar) {
      _player->currentCar = currentCar;
      Save();
    }
    ShowDurability();
  }
  if (currentCar <= 0) return;
  if (GarageController* showroom = GarageController::Instance.get()) {
    showroom->LoadCar(currentCar);  // calls back ShowCarInfo and SetActiveButton
  } else {
    // Without the 3D car the screen still shows the car's stats and buttons.
    ShowCarInfo(currentCar);
    SetActiveButton(currentCar);
  }
}

void UIGarage::ShowDurability() {
  if (_player == nullptr) return;
  const auto record = _player->GetCarDurabilty(_player->currentCar);
  if (record == nullptr) {
    if (txtCarDuration) txtCarDuration->text = "100%";
    if (carDurationIcon) carDurationIcon->sprite = sprite100;
    return;
  }
  const float d = record->carDuration;
  if (d < 100) SetActive(btnRepair, true);
  if (txtCarDuration) txtCarDuration->text = std::to_string(static_cast<int>(d)) + "%";
  if (carDurationIcon) {
    carDurationIcon->sprite = d <= 20 ? sprite20 : d <= 40 ? sprite40 : d <= 60 ? sprite60 : sprite100;
  }
}

void UIGarage::SetActiveButton(int carId) {
  if (carId <= 0) return;
  const bool unLock = Usable(carId);
  if (platform::Transform* upgrades = lstUpgrade.get()) upgrades->owner().SetActive(unLock);
  SetActive(buyCar, !unLock);
  SetActive(icLock, !unLock);
  UpdateBuyItemButton(unLock, 0, false);
  if (!unLock) {
    if (BuyCar* panel = buyCar.get()) panel->SetBuyCar(carId, 0);
  }
}

void UIGarage::ShowCarInfo(int carId) {
  if (_player == nullptr) return;
  if (CarInfo* info = carInfo.get()) {
    info->owner().SetActive(_player->HasCar(carId));
    info->SetCarInfo(carId);
  }
  ShowDurability();
}

void UIGarage::UpdateBuyItemButton(bool unLock, int price, bool isAdsItem) {
  const bool tab = currentState != core::GarageState::Main;
  // PLAY belongs to the main bar: in a tab it would stand behind the item list.
  SetActive(btnPlay, unLock && !tab);
  SetActive(btnBuyItem, tab && !unLock && !isAdsItem);
  SetActive(watchAdsItem, tab && !unLock && isAdsItem);
  if (!unLock && itemPrice) itemPrice->text = CoinText(price);
}

void UIGarage::OnNextCar() {
  const core::DataManager* data = core::DataManager::Instance.get();
  const int n = data != nullptr && data->cars != nullptr ? static_cast<int>(data->cars->listCars.size()) : 0;
  if (n == 0) return;
  currentCar = currentCar >= n ? 1 : currentCar + 1;
  LoadCar();
}

void UIGarage::OnPreCar() {
  const core::DataManager* data = core::DataManager::Instance.get();
  const int n = data != nullptr && data->cars != nullptr ? static_cast<int>(data->cars->listCars.size()) : 0;
  if (n == 0) return;
  currentCar = currentCar <= 1 ? n : currentCar - 1;
  LoadCar();
}

// ---- buying cars ----

void UIGarage::OnBuyCarGold() {
  if (_player == nullptr || hiding()) return;
  services::PulseLogger::ClickButton("Garage_Buy_Car", _player->currentLevel);
  const core::DataManager* data = core::DataManager::Instance.get();
  const core::CarModel* car = data != nullptr ? data->GetCar(currentCar) : nullptr;
  if (car != nullptr && _player->HasCar(currentCar)) return;  // owned: nothing to sell
  if (car != nullptr && car->unlockType == core::PRICE_TYPE::GOLD &&
      core::Coins::Spend(_player->currentGold, car->price)) {
    CarUnlockSound();
    services::PulseLogger::BuyCar(_player->currentMode, _player->currentLevel, currentCar, "Coins");
    services::PulseLogger::SpendVirtualCurrency(car->price, "Unlock Car Gold");
    UpdateCurrency();
    BuyCarSuccess();
    return;
  }
  FocusFreeCoin();
  SetActive(coinNofi, true);
}

void UIGarage::BuyCarSuccess() {
  _player->UnlockCar(currentCar);
  _player->currentCar = currentCar;
  if (GarageController* showroom = GarageController::Instance.get()) {
    if (platform::ParticleSystem* particle = showroom->unlockParticle.get()) particle->Play();
  }
  CarUnlockSound();
  SetActiveButton(currentCar);
  ShowCarInfo(currentCar);
  Save();
}

void UIGarage::OnBuyCarAds() {
  if (_player == nullptr) return;
  const core::DataManager* data = core::DataManager::Instance.get();
  const core::CarModel* car = data != nullptr ? data->GetCar(currentCar) : nullptr;
  services::PulseLogger::BuyCar(_player->currentMode, _player->currentLevel, currentCar, "Ads");
  services::PulseLogger::ClickButton("Buy_Car_Ads", _player->currentLevel);
  if (platform::ui::Button* button = buyCarAds.get()) button->interactable = true;
  // A view for a car already owned, one the catalogue does not know, or one that no number of
  // videos unlocks counts for nothing.
  if (car == nullptr || car->numberAds <= 0 || _player->HasCar(currentCar)) return;
  std::shared_ptr<core::CarAdsCount> counter = _player->GetCarAds(currentCar);
  if (counter == nullptr) {
    counter = std::make_shared<core::CarAdsCount>();
    counter->carId = currentCar;
    _player->listAdsCount.push_back(counter);
  }
  ++counter->currentAds;
  if (counter->currentAds < car->numberAds) {
    if (BuyCar* panel = buyCar.get()) panel->SetBuyCar(currentCar, counter->currentAds);
  } else {
    CarUnlockSound();
    services::PulseLogger::BuyCar(_player->currentMode, _player->currentLevel, currentCar, "Ads");
    services::PulseLogger::SpendVirtualCurrency(car->numberAds, "Unlock Car Ads");
    BuyCarSuccess();
  }
  Save();
}

void UIGarage::OnBuyCarGoldDiscount(int carId, int discount) {
  if (_player == nullptr) return;
  core::ui_sounds::Click();
  services::PulseLogger::ClickButton("Garage_Buy_Car_Discount", carId);
  services::PulseLogger::ScreenHomeClick("Car" + std::to_string(carId));
  const core::DataManager* data = core::DataManager::Instance.get();
  const core::CarModel* car = data != nullptr ? data->GetCar(carId) : nullptr;
  // A discount larger than the price makes the car free, never a gain.
  const int charge = car != nullptr ? std::max(0, car->price - std::max(0, discount)) : 0;
  if (car == nullptr || car->unlockType != core::PRICE_TYPE::GOLD || car->price < 0 || _player->HasCar(carId) ||
      !core::Coins::Spend(_player->currentGold, charge)) {
    core::UIManager* manager = core::UIManager::Instance.get();
    if (core::UIToast* toast = manager != nullptr ? manager->Toast.get() : nullptr) {
      toast->Toast(platform::i18n::Shown("You don't have enough coins to buy!"), 3);
    }
    return;
  }
  CarUnlockSound();
  services::PulseLogger::BuyCar(_player->currentMode, _player->currentLevel, carId, "Coins");
  services::PulseLogger::SpendVirtualCurrency(charge, "Unlock Car Gold");
  UpdateCurrency();
  _player->UnlockCar(carId);
  _player->currentCar = currentCar = carId;
  Save();
  if (GarageController* showroom = GarageController::Instance.get()) {
    if (platform::ParticleSystem* particle = showroom->unlockParticle.get()) particle->Play();
  }
  CarUnlockSound();
  SetActiveButton(carId);
  ShowCarInfo(carId);
  LoadCar();
  if (core::PopupBase* offer = ManagerScreen(&core::UIManager::Spam)) offer->Hide(true);
}

// ---- coins ----

void UIGarage::OnFreeCoin() {
  if (_player == nullptr) return;
  services::PulseLogger::ClickButton("Garage_Free_Coin", _player->currentLevel);
  core::Coins::Add(_player->currentGold, core::LocalConfig::freeCoin);
  Save();
  if (core::ScoreText* gold = playerGold.get()) gold->StartRoutine(gold->AddCurrency(core::LocalConfig::freeCoin));
  if (platform::ui::Button* coin = btnFreeCoin.get()) {
    coin->interactable = true;
    coin->owner().SetActive(false);
  }
  freeCoinRewarded = true;
}

void UIGarage::FocusFreeCoin() {
  if (platform::ui::Animator* anim = animFreeCoin.get()) {
    anim->set_enabled(true);
    anim->Play("Layer0.ads_button", 0, 0);
  }
}

void UIGarage::UpdateCurrency() {
  core::ScoreText* gold = playerGold.get();
  if (gold == nullptr || _player == nullptr) return;
  // A claim paid in a level refreshes the hidden garage too: its counter just takes the amount.
  if (!gold->owner().effectiveActive()) {
    gold->set_Value(_player->currentGold);
    return;
  }
  gold->StartRoutine(gold->StartAnim(_player->currentGold, true));
}

void UIGarage::UpdateCoin(int coin) {
  if (core::ScoreText* gold = playerGold.get()) gold->StartRoutine(gold->AddCurrency(coin));
}

void UIGarage::LoadCurrency() {
  if (core::ScoreText* gold = playerGold.get(); gold != nullptr && _player != nullptr)
    gold->set_Value(_player->currentGold);
}

// ---- repair and play ----

void UIGarage::OnRepair() {
  core::ui_sounds::Click();
  if (_player == nullptr) return;
  const auto record = _player->GetCarDurabilty(_player->currentCar);
  if (record == nullptr || record->carDuration >= 100) return;
  if (txtRepairAds && txtRepairAds->owner().parent() != nullptr) {
    if (auto* button = txtRepairAds->owner().parent()->FindComponent<platform::ui::Button>())
      button->interactable = true;
  }
  if (currentState == core::GarageState::Repair) return;
  repairCoin = static_cast<int>(std::ceil(100 - record->carDuration)) * 100;
  if (txtRepairCoin) txtRepairCoin->text = platform::i18n::Format("Repair {0}", {repairCoin});
  SetActive(lowDurationPopup, false);
  OnChangeState(core::GarageState::Repair);
}

void UIGarage::OnRepairCarGold() {
  if (_player == nullptr || hiding()) return;
  services::PulseLogger::ClickButton("Repair_Car_Gold", _player->currentLevel);
  const auto record = _player->GetCarDurabilty(_player->currentCar);
  if (record == nullptr || record->carDuration >= 100) return;  // nothing left to repair
  // The price of the wear the car has now, not of the wear when the tab opened.
  repairCoin = static_cast<int>(std::ceil(100 - record->carDuration)) * 100;
  if (!core::Coins::Spend(_player->currentGold, repairCoin)) {
    SetActive(cantRepairCar, true);
    return;
  }
  UpdateCurrency();
  RepairCar();
}

void UIGarage::OnRepairCarAds() {
  if (_player == nullptr) return;
  services::PulseLogger::ClickButton("Repair_Car_Ads", _player->currentLevel);
  RepairCar();
}

void UIGarage::RepairCar() {
  const int car = _player->currentCar;
  std::erase_if(_player->listDuration, [car](const auto& d) { return d != nullptr && d->ID == car; });
  if (GarageController* showroom = GarageController::Instance.get()) {
    if (platform::ParticleSystem* particle = showroom->repairParticle.get()) particle->Play();
  }
  LoadCar();
  SetActive(cantRepairCar, false);
  OnChangeState(core::GarageState::Main);
  Save();
}

void UIGarage::OnPlay() {
  if (_player == nullptr || hiding()) return;
  const auto record = _player->GetCarDurabilty(_player->currentCar);
  if (record != nullptr && core::Durability::IsDamaged(record->carDuration)) {
    SetActive(lowDurationPopup, true);
    return;
  }
  if (core::UIManager::Instance.get() != nullptr) {
    Hide(true, [] {
      if (core::UIManager* manager = core::UIManager::Instance.get())
        manager->HandlePopup(core::popup::SelectLevel, false, true, true);
    });
  }
  OnChangeState(core::GarageState::Main);
}

// ---- tabs ----

void UIGarage::OnChangeState(core::GarageState newState) {
  currentState = newState;
  if (UIListColor* list = uiListColor.get()) list->OnChangeGarageState(newState);
  if (UIListWheel* list = uiListWheel.get()) list->OnChangeGarageState(newState);
  if (UIListTire* list = uiListTire.get()) list->OnChangeGarageState(newState);
  if (uiListRepair) {
    SetActive(btnPlay, false);
    uiListRepair->SetActive(newState == core::GarageState::Repair);
  }
  UpdateHomeButton();
}

void UIGarage::UpdateHomeButton() {
  platform::RectTransform* left = leftAnim ? leftAnim->rectTransform() : nullptr;
  platform::RectTransform* customs = listCustoms.get();
  platform::RectTransform* upgrades = lstUpgrade ? lstUpgrade->owner().rectTransform() : nullptr;
  platform::Handle<platform::RectTransform> heldCustoms(customs), heldUpgrades(upgrades);
  if (currentState == core::GarageState::Main) {
    if (upgrades != nullptr && _player != nullptr && _player->HasCar(currentCar)) upgrades->owner().SetActive(true);
    if (left != nullptr) platform::Tweens::AnchorPosX(*left, -224, 0.25f);
    if (customs != nullptr) {
      platform::Tweens::AnchorPosY(*customs, -323, 0.3f).SetEase(platform::Ease::Linear).OnComplete([heldUpgrades] {
        if (platform::RectTransform* u = heldUpgrades.get())
          platform::Tweens::AnchorPosY(*u, 142, 0.25f).SetEase(platform::Ease::Linear);
      });
    }
    SetActiveButton(currentCar);
    return;
  }
  if (platform::RectTransform* bottom = bottomUI.get()) platform::Tweens::Complete(*bottom);
  if (left != nullptr) platform::Tweens::AnchorPosX(*left, 0, 0.25f);
  if (upgrades != nullptr) {
    platform::Tweens::AnchorPosY(*upgrades, -201, 0.25f).SetEase(platform::Ease::Linear).OnComplete([heldCustoms] {
      if (platform::RectTransform* c = heldCustoms.get())
        platform::Tweens::AnchorPosY(*c, 200, 0.25f).SetEase(platform::Ease::Linear);
    });
  }
}

void UIGarage::OnBack() {
  core::ui_sounds::Click();
  if (_player != nullptr) {
    switch (currentState) {
      case core::GarageState::Color:
        GarageController::OnColorSelect.Invoke(_player->currentColor);
        break;
      case core::GarageState::Wheel:
        GarageController::OnWheelSelect.Invoke(_player->currentWheel);
        break;
      case core::GarageState::Tire:
        GarageController::OnTireSelect.Invoke(_player->currentTire);
        break;
      default:
        break;
    }
  }
  OnChangeState(core::GarageState::Main);
}

void UIGarage::OnBuyItem() {
  if (hiding()) return;
  ItemAction(false);
}

void UIGarage::OnWatchAdsItem() { ItemAction(true); }

void UIGarage::ItemAction(bool afterAd) {
  if (_player == nullptr) return;
  UIListView* list = nullptr;
  const char* item = nullptr;
  switch (currentState) {
    case core::GarageState::Tire:
      list = uiListTire.get();
      item = "Rim";  // the tyre events carry the rim name
      break;
    case core::GarageState::Wheel:
      list = uiListWheel.get();
      item = "Wheel";
      break;
    case core::GarageState::Color:
      list = uiListColor.get();
      item = "Color";
      break;
    default:
      return;
  }
  services::PulseLogger::ClickButton(std::string(afterAd ? "Garage_Ads_" : "Garage_Buy_") + item,
                                     _player->currentLevel);
  services::PulseLogger::ScreenHomeClick("Car" + std::to_string(currentCar));
  if (list == nullptr) return;
  if (afterAd) {
    list->UnlockSelected();
  } else {
    list->BuySelected();
  }
}

// ---- bars and doors ----

void UIGarage::AnimUI(core::Animate show, float time, Callback onCompleted) {
  if (animate) return;
  animate = true;
  platform::Handle<UIGarage> self(this);
  auto done = [self, onCompleted] {
    if (UIGarage* garage = self.get()) garage->animate = false;
    if (onCompleted) onCompleted();
  };
  auto slide = [time](platform::RectTransform* rect, int axis, float to) -> platform::Tween* {
    if (rect == nullptr) return nullptr;
    auto& tween =
        axis == 0 ? platform::Tweens::AnchorPosX(*rect, to, time) : platform::Tweens::AnchorPosY(*rect, to, time);
    tween.SetEase(platform::Ease::Linear);
    return &tween;
  };
  auto place = [](platform::RectTransform* rect, int axis, float to) {
    if (rect == nullptr) return;
    platform::Vector2 p = rect->anchoredPosition();
    (axis == 0 ? p.x : p.y) = to;
    rect->set_anchoredPosition(p);
  };
  platform::Tween* last = nullptr;
  if (show == core::Animate::ShowOut) {
    slide(rightUI.get(), 0, 313);
    slide(topUI.get(), 1, 64);
    SetActive(MidUI, false);
    slide(bottomUI.get(), 1, -201);
    last = slide(RectOf(carInfo.get()), 0, -488);
  } else {
    place(rightUI.get(), 0, 313);
    place(topUI.get(), 1, 64);
    place(bottomUI.get(), 1, -201);
    slide(rightUI.get(), 0, -187);
    slide(topUI.get(), 1, -64);
    SetActive(MidUI, true);
    slide(RectOf(carInfo.get()), 0, 0);
    last = slide(bottomUI.get(), 1, 309);
  }
  if (last == nullptr) return done();  // nothing to wait for
  last->OnComplete(done);
}

void UIGarage::LeaveFor(Callback then) { AnimUI(core::Animate::ShowOut, timeAnimationOut, std::move(then)); }

void UIGarage::OnDaily() {
  LeaveFor([] {
    ShowScreen(&core::UIManager::Daily);
    if (core::PopupBase* offer = ManagerScreen(&core::UIManager::Spam)) offer->owner().SetActive(false);
  });
}

void UIGarage::ShowDaily() {
  if (_player != nullptr && (_player->dailyReward || _player->dayLogin > 7)) {
    AnimUI(core::Animate::ShowIn, timeAnimationIn);
    return;
  }
  OnDaily();
}

void UIGarage::OnSpin() {
  LeaveFor([] { ShowScreen(&core::UIManager::Spin); });
}

void UIGarage::OnSettingAnimate() {
  core::ui_sounds::Click();
  if (core::UIManager::Instance.get() == nullptr) return;
  LeaveFor([] { ShowScreen(&core::UIManager::Settings); });
}

void UIGarage::OnShop() {
  platform::Handle<UIGarage> self(this);
  LeaveFor([self] {
    if (UIGarage* garage = self.get()) {
      SetActive(garage->buyCar, false);
      SetActive(garage->btnFreeCoin, false);
      SetActive(garage->btnRepairAds, false);
    }
    if (core::UIManager* manager = core::UIManager::Instance.get()) manager->ShowShop();
  });
}

void UIGarage::OnRate() { ShowScreen(&core::UIManager::Rate); }

void UIGarage::OnGoDrivingTestTut() {
  core::ui_sounds::Click();
  core::PopupBase* menu = ManagerScreen(&core::UIManager::SelectLevel);
  if (menu == nullptr) return;
  platform::Handle<core::PopupBase> held(menu);
  menu->Show(true, [held] {
    if (auto* level = dynamic_cast<UILevel*>(held.get())) level->ShowTutorialDrivingTest();
  });
}

// ---- arrival notices ----

void UIGarage::ShowUnlockModeTut() {
  if (_player == nullptr) return;
  const core::DataManager* data = core::DataManager::Instance.get();
  const int played = mode_unlock::LevelsPlayed(*_player);
  core::LEVEL_MODE tutorial;
  if (mode_unlock::IsOpen(data, core::LEVEL_MODE::OPENWORLD, played) && !_player->showedTutorialOpenWorld) {
    _player->showedTutorialOpenWorld = true;
    tutorial = core::LEVEL_MODE::OPENWORLD;
  } else if (mode_unlock::IsOpen(data, core::LEVEL_MODE::PLAZA, played) && !_player->showedTutorialPlaza) {
    _player->showedTutorialPlaza = true;
    tutorial = core::LEVEL_MODE::PLAZA;
  } else if (mode_unlock::IsOpen(data, core::LEVEL_MODE::EXAM, played) && !_player->showedTutorialExam) {
    _player->showedTutorialExam = true;
    tutorial = core::LEVEL_MODE::NONE;  // the driving test
  } else {
    return;
  }
  Save();
  spamDisplayed = true;
  core::PopupBase* notice = ManagerScreen(&core::UIManager::ExamTutorial);
  if (auto* modeNotice = dynamic_cast<UIExamTutorial*>(notice)) modeNotice->SetUpNotice(tutorial, false);
  if (notice != nullptr) notice->Show(true);
}

void UIGarage::ShowRepairTut() {
  if (_player == nullptr || _player->firstRepairTut) return;
  const auto record = _player->GetCarDurabilty(_player->currentCar);
  if (record == nullptr) return;
  if (core::Durability::IsDamaged(record->carDuration)) SetActive(repairTuts, true);
  _player->firstRepairTut = true;  // reaches the file with the next save
}

void UIGarage::ShowAcademyClear(const std::string& des, const std::string& thumbSprite, int coin) {
  core::PopupBase* popup = ManagerScreen(&core::UIManager::ModeClear);
  if (popup == nullptr) return;
  popup->Show(true);
  if (auto* clear = dynamic_cast<UIClear*>(popup)) clear->SetUpData(des, thumbSprite, coin);
}

}  // namespace screens
