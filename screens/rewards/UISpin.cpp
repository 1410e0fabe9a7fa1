/*
 * Runs the prize wheel. InitItemSpin settles what each sector holds, StartSpin draws the winning
 * sector first and derives the final angle from it, and OnUpdate merely turns the circle towards
 * that angle. On arrival GiveReward pays and saves the prize and shows the panel; OnClaim closes
 * the panel, animates the coin counter and settles the sectors anew for the next spin. _isStarted
 * and the visible prize panel block another spin, and a turning wheel also blocks closing and
 * settings.
 */
#include "screens/rewards/UISpin.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/Coins.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Random.h"
#include "screens/garage/UIGarage.h"

namespace screens {

ENGINE_REGISTER(SpinItem)
ENGINE_REGISTER(SpinRewardPanel)
ENGINE_REGISTER(UISpin)
ENGINE_METHOD(UISpin, StartSpin)
ENGINE_METHOD(UISpin, OnClaim)
ENGINE_METHOD(UISpin, OnClose)
ENGINE_METHOD(UISpin, OnSettingWithoutHide)

namespace {

// Gives the sectors the current player, or null while there is no GameController.
core::PlayerModel* Player() {
  core::GameController* game = core::GameController::Instance.get();
  return game != nullptr ? game->_player.get() : nullptr;
}

// Also activates the image's object, so a picture hidden earlier appears together with its new
// sprite.
void SetImage(const platform::Handle<platform::ui::Image>& image, const std::string& sprite) {
  if (platform::ui::Image* i = image.get()) {
    i->sprite = sprite;
    i->owner().SetActive(true);
  }
}

}  // namespace

// ---- sectors ----

void SpinItem::Describe(platform::content::Fields<SpinItem>& f) {
  f.Add("coin", &SpinItem::coin)
      .Add("coinText", &SpinItem::coinText)
      .Add("coinAmount", &SpinItem::coinAmount)
      .Add("item", &SpinItem::item)
      .Add("carImg", &SpinItem::carImg)
      .Add("itemImg", &SpinItem::itemImg)
      .Add("type", &SpinItem::type)
      .Add("jackpotCarId", &SpinItem::jackpotCarId);
}

// Coin sectors fill themselves here, since InitItemSpin passes over them. The other types wait for
// InitItemSpin.
void SpinItem::OnEnable() {
  if (type == SPINTYPE::COIN) SetCoinData();
}

void SpinItem::SetCoinData() {
  popups::SetActive(coin, true);
  popups::SetActive(itemImg, false);
  popups::SetActive(carImg, false);
  if (platform::ui::Text* t = coinText.get()) t->text = popups::CoinText(coinAmount);
}

// Settles on the first ADS item that some car lacks, going car by car and then in catalogue order.
// If car 1 has all such tyres and car 2 lacks one, the sector offers that tyre for car 2. Car ids
// are taken to run from 1 to the number of cars.
void SpinItem::SetItemData() {
  popups::SetActive(coin, false);
  core::DataManager* data = core::DataManager::Instance.get();
  core::PlayerModel* player = Player();
  const core::CustomData* list = nullptr;
  if (data != nullptr) list = type == SPINTYPE::TIRE ? data->tires : type == SPINTYPE::RIM ? data->wheels : data->colors;
  const int cars = data != nullptr && data->cars != nullptr ? static_cast<int>(data->cars->listCars.size()) : 0;
  if (list != nullptr && player != nullptr) {
    for (int carId = 1; carId <= cars; ++carId) {
      for (const auto& entry : list->listItems) {
        if (entry.UnlockType != core::PRICE_TYPE::ADS) continue;
        const bool has = type == SPINTYPE::TIRE  ? player->HasTire(carId, entry.ID)
                         : type == SPINTYPE::RIM ? player->HasWheel(carId, entry.ID)
                                                 : player->HasColor(carId, entry.ID);
        if (has) continue;
        SetImage(itemImg, entry.Thumb);
        popups::SetActive(carImg, false);
        // Points into the catalogue's own list, so that list must stay in place until the prize
        // has been given.
        _itemData = &entry;
        itemCarId = carId;
        return;
      }
    }
  }
  // Nothing left to win turns the sector into 2000 coins. The change of type lasts: InitItemSpin
  // skips COIN sectors from then on, so the search is not repeated.
  _itemData = nullptr;
  type = SPINTYPE::COIN;
  coinAmount = 2000;
  SetCoinData();
}

void SpinItem::SetCarData() {
  popups::SetActive(coin, false);
  core::DataManager* data = core::DataManager::Instance.get();
  core::PlayerModel* player = Player();
  const core::CarModel* car = data != nullptr ? data->GetCar(jackpotCarId) : nullptr;
  // An owned or unknown jackpot car becomes 50000 coins, again by changing the sector's type for
  // good.
  if (car == nullptr || player == nullptr || player->HasCar(jackpotCarId)) {
    _carData = nullptr;
    type = SPINTYPE::COIN;
    coinAmount = 50000;
    SetCoinData();
    return;
  }
  SetImage(carImg, car->carThumb);
  popups::SetActive(itemImg, false);
  _carData = car;
}

// ---- reward panel ----

void SpinRewardPanel::Describe(platform::content::Fields<SpinRewardPanel>& f) {
  f.Add("gold", &SpinRewardPanel::gold)
      .Add("des", &SpinRewardPanel::des)
      .Add("Color", &SpinRewardPanel::Color)
      .Add("Tire", &SpinRewardPanel::Tire)
      .Add("Rim", &SpinRewardPanel::Rim)
      .Add("Car", &SpinRewardPanel::Car)
      .Add("Coin", &SpinRewardPanel::Coin);
}

// Sets all five pictures on every call, so nothing from the previous prize stays visible. Pictures
// are matched by the address of the member handle, so callers must pass this panel's own members
// and not copies.
void SpinRewardPanel::ShowOnly(std::initializer_list<const platform::Handle<platform::ui::Image>*> shown, bool coin) {
  for (const auto* image : {&Color, &Tire, &Rim, &Car, &Coin}) {
    bool on = false;
    for (const auto* s : shown) on = on || s == image;
    popups::SetActive(*image, on);
  }
  popups::SetActive(gold, coin);
}

void SpinRewardPanel::SetCoin() { ShowOnly({&Coin}, true); }
void SpinRewardPanel::SetColor() { ShowOnly({&Color, &Car}, false); }
void SpinRewardPanel::SetRim() { ShowOnly({&Rim, &Car}, false); }
void SpinRewardPanel::SetTire() { ShowOnly({&Tire, &Car}, false); }
void SpinRewardPanel::SetCar() { ShowOnly({&Car}, false); }

// ---- the wheel ----

void UISpin::Describe(platform::content::Fields<UISpin>& f) {
  DescribePopup(f);
  f.Add("angleOffset", &UISpin::angleOffset)
      .Add("maxLerpRotationTime", &UISpin::maxLerpRotationTime)
      .Add("randomReward", &UISpin::randomReward)
      .Add("cheatAward", &UISpin::cheatAward)
      .Add("fullCircles", &UISpin::fullCircles)
      .Add("tolerance", &UISpin::tolerance)
      .Add("Circle", &UISpin::Circle)
      .Add("ItemSlot", &UISpin::ItemSlot)
      .Add("gold", &UISpin::gold)
      .Add("panel", &UISpin::panel)
      .Add("btnSpin", &UISpin::btnSpin)
      .Add("uiTop", &UISpin::uiTop)
      .Add("contents", &UISpin::contents);
}

void UISpin::OnCreate() {
  core::PopupBase::OnCreate();
  gachaItem.clear();
  if (platform::SceneObject* slot = ItemSlot.get()) {
    // Child order matters: an item's index here is the sector number that GetRandom returns and
    // _sectorsAngles uses. A child without a SpinItem is skipped, which moves the later ones down
    // an index.
    for (int i = 0; i < slot->childCount(); ++i) {
      if (auto* item = slot->GetChild(i)->FindComponent<SpinItem>()) gachaItem.emplace_back(item);
    }
  }
}

void UISpin::OnDisable() { popups::HideMrec(kMrec); }

// The limits are cumulative over 0 to 100 and must stay in rising order. Sector 0 has 30 percent,
// 2 has 25, 4 has 20, 6 has 16, sectors 5 and 7 have 3 each, 3 has just under 3, and 1 has 0.001.
// A draw of 40 passes 25 but not 45 and gives sector 4.
int UISpin::GetRandom() {
  const float r = drawFloat ? drawFloat(0, 100) : platform::Random::Range(0.0f, 100.0f);
  if (r <= 0.001f) return 1;
  if (r <= 3) return 3;
  if (r <= 6) return 5;
  if (r <= 9) return 7;
  if (r <= 25) return 6;
  if (r <= 45) return 4;
  if (r <= 70) return 2;
  return 0;
}

void UISpin::InitItemSpin() {
  _sectorsAngles.clear();
  // Eight sectors of 45 degrees each: sector 0 at 0, sector 3 at 135, sector 7 at 315.
  for (int i = 0; i < 8; ++i) _sectorsAngles.push_back(static_cast<float>(i) * 360 * 0.125f);
  for (const auto& handle : gachaItem) {
    SpinItem* item = handle.get();
    if (item == nullptr) continue;
    switch (item->type) {
      case SPINTYPE::TIRE:
      case SPINTYPE::RIM:
      case SPINTYPE::COLOR: item->SetItemData(); break;
      case SPINTYPE::CAR: item->SetCarData(); break;
      case SPINTYPE::COIN: break;
    }
  }
}

// The polynomial 6p^5 - 15p^4 + 10p^3, which has zero slope at both ends, so the wheel starts and
// stops gently. p = 0.25 gives about 0.10 and p = 0.5 gives 0.5. The result is clamped to 0 to 1.
float UISpin::Smootherstep(float p) {
  const float s = p * p * p * (p * (6 * p - 15) + 10);
  return s < 0 ? 0 : s > 1 ? 1 : s;
}

// An open prize panel blocks the wheel too, because OnClaim still needs SpinAward to tell which
// prize is being collected.
bool UISpin::CanSpin() const {
  const SpinRewardPanel* prize = panel.get();
  return !_isStarted && (prize == nullptr || !prize->owner().effectiveActive());
}

void UISpin::StartSpin() {
  if (!CanSpin()) return;
  // Covers a spin requested before ShowStart has filled the angles, which are indexed below.
  if (_sectorsAngles.size() < 8) InitItemSpin();
  currentSector = 0;
  _currentLerpRotationTime = 0;
  const int s = randomReward ? GetRandom() : cheatAward;
  // An award outside 0 to 7, possible through cheatAward, falls back to sector 0.
  SpinAward = s < 0 || s > 7 ? 0 : s;
  // The offset varies where in the sector the wheel rests. At most 20 degrees is less than half a
  // sector, 22.5, so the result stays nearest to the drawn sector.
  const int j = drawInt ? drawInt(-20, 20) : platform::Random::Range(-20, 20);
  // With angleOffset 0, sector 2, five full circles and an offset of -7 this gives 90 + 1800 - 7 =
  // 1883.
  _finalAngle = angleOffset + (_sectorsAngles[SpinAward] + static_cast<float>(fullCircles) * 360) + static_cast<float>(j);
  _isStarted = true;
  StartRoutine(TurnWheel());
}

platform::Routine UISpin::TurnWheel() {
  co_await platform::WaitGameSeconds(0.25f);
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->Spin();
}

// Runs every frame: first it keeps the spin button in step with CanSpin, then it moves the wheel
// if one is turning.
void UISpin::OnUpdate() {
  if (platform::SceneObject* button = btnSpin.get()) {
    if (auto* b = button->FindComponent<platform::ui::Button>()) b->interactable = CanSpin();
  }
  if (!_isStarted) return;
  _currentLerpRotationTime += platform::Time::deltaTime();
  platform::SceneObject* circle = Circle.get();
  bool stop = _currentLerpRotationTime > maxLerpRotationTime;
  if (!stop && circle != nullptr) {
    const float z = circle->transform().localAngles().z;
    stop = std::fabs(z - _finalAngle) < tolerance;
  }
  if (stop) {
    _currentLerpRotationTime = maxLerpRotationTime;
    _isStarted = false;
    // The next spin starts from where the wheel rests, reduced to one turn: 1883 becomes 83. fmod
    // keeps the sign, so -7 is lifted to 353.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    if (_startAngle < 0) _startAngle += 360;
  }
  const float p = _currentLerpRotationTime / maxLerpRotationTime;
  // The last step uses the final angle itself, so the wheel rests exactly there however the frame
  // times fell.
  const float angle = stop ? _finalAngle : _startAngle + (_finalAngle - _startAngle) * Smootherstep(p);
  if (circle != nullptr) circle->transform().set_localAngles({0, 0, angle});
  // Comes last, after _isStarted has been cleared and the wheel placed; from here the active prize
  // panel takes over blocking the next spin.
  if (stop) GiveReward();
}

// Pays the prize of sector SpinAward. The panel is optional: without it the prize is still granted
// and saved. Without an item or a player nothing is granted.
void UISpin::GiveReward() {
  SpinRewardPanel* prize = panel.get();
  if (prize != nullptr) {
    prize->owner().SetActive(true);
    if (prize->owner().childCount() > 0) OnChangePanel(prize->owner().GetChild(0)->transform());
  }
  SpinItem* item = SpinAward < static_cast<int>(gachaItem.size()) ? gachaItem[SpinAward].get() : nullptr;
  core::PlayerModel* player = _player.get();
  core::DataManager* data = core::DataManager::Instance.get();
  auto setDes = [prize](const char* text) {
    if (prize != nullptr && prize->des) prize->des->text = text;
  };
  auto carPicture = [prize, data](int carId) {
    const core::CarModel* car = data != nullptr ? data->GetCar(carId) : nullptr;
    if (prize != nullptr && car != nullptr) SetImage(prize->Car, car->carThumb);
  };
  if (item != nullptr && player != nullptr) {
    // Every prize reaches the file the moment it is decided: a kill now loses nothing.
    if (item->type == SPINTYPE::COIN) {
      core::Coins::Add(player->currentGold, item->coinAmount);
      if (prize != nullptr) {
        prize->SetCoin();
        if (core::TotalGold* g = prize->gold.get()) g->set_Value(item->coinAmount);
      }
      setDes(platform::i18n::Shown("You've received coin"));
    } else if (item->type == SPINTYPE::CAR && item->_carData != nullptr) {
      player->UnlockCar(item->jackpotCarId);
      if (prize != nullptr) prize->SetCar();
      carPicture(item->jackpotCarId);
      setDes(platform::i18n::Shown("You've received car"));
    } else if (item->_itemData != nullptr) {
      const int id = item->_itemData->ID;
      if (item->type == SPINTYPE::TIRE) {
        player->UnlockTire(item->itemCarId, id);
        if (prize != nullptr) {
          // SetTire chooses which pictures show, then SetImage and carPicture give them their
          // sprites; the rim and colour branches follow the same order.
          prize->SetTire();
          SetImage(prize->Tire, item->_itemData->Thumb);
        }
        setDes(platform::i18n::Shown("You've received car tire"));
      } else if (item->type == SPINTYPE::RIM) {
        player->UnlockWheel(item->itemCarId, id);
        if (prize != nullptr) {
          prize->SetRim();
          SetImage(prize->Rim, item->_itemData->Thumb);
        }
        setDes(platform::i18n::Shown("You've received car rim"));
      } else {
        player->UnlockColor(item->itemCarId, id);
        if (prize != nullptr) {
          prize->SetColor();
          SetImage(prize->Color, item->_itemData->Thumb);
        }
        setDes(platform::i18n::Shown("You've received car color"));
      }
      carPicture(item->itemCarId);
    }
    popups::Save(player);
  }
  // The sound comes a quarter of a second later, when the screen may be gone, so the callback
  // checks a handle.
  platform::Handle<UISpin> self(this);
  CallLater("SpinSuccess", 0.25f, [self] {
    if (self && core::AudioController::Instance.get() != nullptr) core::AudioController::Instance->Success();
  });
}

// Collects nothing new, as GiveReward has already paid; it closes the panel and refreshes the
// display.
void UISpin::OnClaim() {
  SpinRewardPanel* prize = panel.get();
  if (prize == nullptr || !prize->owner().effectiveActive()) return;
  if (prize->owner().childCount() > 0) OnClosePanel(prize->owner().GetChild(0));
  SpinItem* item = SpinAward < static_cast<int>(gachaItem.size()) ? gachaItem[SpinAward].get() : nullptr;
  // The type must be read before InitItemSpin. A car just won now counts as owned, so that call
  // turns its sector into COIN, and a later check would take the car for a coin prize.
  if (item != nullptr && item->type == SPINTYPE::COIN) StartRoutine(AddCoin());
  InitItemSpin();
}

// Slides the panel's content down to -1500 and only then deactivates the whole panel, so CanSpin
// stays false until the slide is over. Content without a rect closes at once.
void UISpin::OnClosePanel(platform::SceneObject* closePanel) {
  closePanel->SetActive(true);
  platform::RectTransform* rect = closePanel->rectTransform();
  platform::Handle<SpinRewardPanel> prize = panel;
  if (rect == nullptr) {
    popups::SetActive(prize, false);
    return;
  }
  platform::Handle<platform::RectTransform> held(rect);
  platform::Tweens::AnchorPosY(*rect, -1500, 0.3f).OnComplete([held, prize] {
    if (held) held->set_anchoredPosition({held->anchoredPosition().x, -1500});
    popups::SetActive(prize, false);
  });
}

// Only the counter moves here. It still shows the balance from before the win and is run up to
// currentGold, in a routine started on the counter itself.
platform::Routine UISpin::AddCoin() {
  co_await platform::NextFrame();
  core::ScoreText* counter = gold.get();
  if (counter != nullptr && _player != nullptr) counter->StartRoutine(counter->AddCurrency(_player->currentGold));
}

void UISpin::OnClose() {
  // _isStarted is tested first, so a press while the wheel turns doesn't use up the latch and
  // closing works afterwards.
  if (_isStarted || !close_.Take()) return;
  Hide(true, [] {
    core::UIManager* manager = core::UIManager::Instance.get();
    auto* g = manager != nullptr ? dynamic_cast<UIGarage*>(manager->Garage.get()) : nullptr;
    if (g == nullptr) return;
    g->LoadCar();
    g->UpdateCurrency();  // the coins won: the garage's counter has not seen them
    g->ShowDaily();
  });
}

void UISpin::OnSettingWithoutHide() {
  if (_isStarted) return;
  core::PopupBase::OnSettingWithoutHide();
}

// Prepares each showing: the latch opens, the sectors are checked against what the player owns by
// now, and the counter is set to the current balance.
void UISpin::ShowStart() {
  close_.Open();
  InitItemSpin();
  if (core::ScoreText* counter = gold.get(); counter != nullptr && _player != nullptr)
    counter->set_Value(_player->currentGold);
}

void UISpin::ShowCompleted() {
  // If the object was deactivated while it was still opening, no ad or animation is started.
  if (!owner().effectiveActive()) return;
  popups::ShowMrec(kMrec);
  popups::NativeBannerRule(false);
  AnimUI(core::Animate::ShowIn);
}

void UISpin::HideStart() {
  popups::NativeBannerRule(true);
  AnimUI(core::Animate::ShowOut);
}

// Slides the parts between two fixed places, starting from wherever they are: the top bar between
// 64 and -64, the contents between -480 and 480, the spin button between -474 and 474. Each part
// is optional.
void UISpin::AnimUI(core::Animate show) {
  const bool in = show == core::Animate::ShowIn;
  if (platform::RectTransform* top = uiTop.get()) {
    platform::Tweens::AnchorPosY(*top, in ? -64 : 64, 0.25f).SetEase(platform::Ease::Linear);
  }
  if (platform::RectTransform* area = contents.get()) {
    platform::Tweens::AnchorPosX(*area, in ? 480 : -480, 0.25f).SetEase(platform::Ease::Linear);
  }
  if (platform::RectTransform* button = btnSpin ? btnSpin->rectTransform() : nullptr) {
    platform::Tweens::AnchorPosX(*button, in ? 474 : -474, 0.25f).SetEase(platform::Ease::Linear);
  }
}

}  // namespace screens
