/*
 * Pays and presents one day of the login programme. OnEnable decides whether today's reward is
 * due; ClaimDaily then picks ClaimCoin, ClaimItem or ClaimCar by dayLogin, each of which changes
 * the player in memory and sets one receive flag, and saves once at the end. Ticks and panels run
 * as delayed routines and have no part in the payout. OnClose reads the flags to choose the garage
 * refresh and the tab, and Back hands over to the garage once the popup has hidden.
 */
#include "screens/rewards/UIDaily.h"

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/Coins.h"
#include "platform/app/Clock.h"
#include "platform/i18n/Localization.h"
#include "platform/tween/Tweens.h"
#include "screens/garage/UIGarage.h"

namespace screens {

ENGINE_REGISTER(UIDaily)
ENGINE_METHOD(UIDaily, OnClose)
ENGINE_METHOD(UIDaily, AnimCoin)

namespace {

// Indexed directly by day number, so slot 0 only pads the table. ClaimDaily reads slots 1 to 6;
// the car day has no text of its own here.
const char* const kDayTexts[] = {"",
                                 platform::i18n::Shown("Day 1 reward received"),
                                 platform::i18n::Shown("Day 2 reward received"),
                                 platform::i18n::Shown("Day 3 reward received"),
                                 platform::i18n::Shown("Day 4 reward received"),
                                 platform::i18n::Shown("Day 5 reward received"),
                                 platform::i18n::Shown("Day 6 reward received"),
                                 ""};

}  // namespace

void UIDaily::Describe(platform::content::Fields<UIDaily>& f) {
  DescribePopup(f);
  f.Add("ItemList", &UIDaily::ItemList)
      .Add("GoldPopup", &UIDaily::GoldPopup)
      .Add("GoldPopup2", &UIDaily::GoldPopup2)
      .Add("ItemPopup", &UIDaily::ItemPopup)
      .Add("CarPopup", &UIDaily::CarPopup)
      .Add("itemThumb", &UIDaily::itemThumb)
      .Add("txtGold", &UIDaily::txtGold)
      .Add("txtGold2", &UIDaily::txtGold2)
      .Add("txtGold2Des", &UIDaily::txtGold2Des)
      .Add("txtItem", &UIDaily::txtItem)
      .Add("Content", &UIDaily::Content)
      .Add("title", &UIDaily::title)
      .Add("paintId", &UIDaily::paintId)
      .Add("rimId", &UIDaily::rimId)
      .Add("tireId", &UIDaily::tireId)
      .Add("itemCarId", &UIDaily::itemCarId)
      .Add("carId", &UIDaily::carId)
      .Add("ownedItemCoins", &UIDaily::ownedItemCoins)
      .Add("ownedCarCoins", &UIDaily::ownedCarCoins);
}

// Null when there is no manager or its Garage is not a UIGarage, so callers check the result
// before use.
UIGarage* UIDaily::garage() const {
  core::UIManager* manager = core::UIManager::Instance.get();
  return manager != nullptr ? dynamic_cast<UIGarage*>(manager->Garage.get()) : nullptr;
}

void UIDaily::OnEnable() {
  core::PopupBase::OnEnable();
  close_.Open();
  // The flags describe this opening alone. One left over from an earlier claim would make OnClose
  // replay that reward's effects.
  receiveCoin = receiveColor = receiveRim = receiveTire = receiveCar = false;
  coinAmount = 0;
  for (auto* panel : {&GoldPopup, &GoldPopup2, &ItemPopup, &CarPopup}) popups::SetActive(*panel, false);
  if (core::UIManager::Instance.get() == nullptr || _player == nullptr) return;
  core::PlayerModel& player = *_player;
  const bool running = player.dayLogin >= 1 && player.dayLogin <= kDays;
  const platform::serial::DateTime now = platform::Clock::UtcNow();
  // A clock set back to (or before) the day of the last claim pays nothing again.
  const bool claimedToday = player.lastDailyClaim.ticks != 0 &&
                            platform::Clock::UtcDay(now) <= platform::Clock::UtcDay(player.lastDailyClaim);
  // Three conditions must hold together: the flag is still clear, dayLogin lies in 1 to 7, and the
  // clock is past the last claim's day.
  if (!player.dailyReward && running && !claimedToday) {
    // The claim instant goes into the same save as the reward: a kill now never pays twice.
    player.lastDailyClaim = now;
    ClaimDaily();
    return;
  }
  if (running || player.dayLogin > kDays + 1) {
    // Inside the programme the cards up to the current day are ticked, so dayLogin 3 ticks 1, 2
    // and 3. Past it the count stops at kDays, so dayLogin 12 ticks seven cards.
    const int upTo = running ? player.dayLogin : kDays;
    for (int day = 1; day <= upTo; ++day) Tick(day, false);
  }
}

// Expects _player to be set, which OnEnable has checked. dailyReward is raised before paying, so
// it goes into the same save as the reward.
void UIDaily::ClaimDaily() {
  core::PlayerModel& player = *_player;
  player.dailyReward = true;
  const int day = player.dayLogin;
  if (day >= 1 && day <= kDays) {
    // Earlier days appear ticked at once; only today's tick is animated. On day 4, cards 1 to 3
    // are filled and card 4 goes to AddTick.
    for (int earlier = 1; earlier < day; ++earlier) Tick(earlier, false);
    StartRoutine(AddTick(day));
  }
  switch (day) {
    case 1: ClaimCoin(500); break;
    case 2: ClaimItem(core::GarageState::Color, paintId); break;
    case 3: ClaimCoin(1000); break;
    case 4: ClaimItem(core::GarageState::Wheel, rimId); break;
    case 5: ClaimCoin(2000); break;
    case 6: ClaimItem(core::GarageState::Tire, tireId); break;
    case 7: ClaimCar(carId); break;
    default: break;
  }
  // The one save of the claim: the Claim methods only change the model, so it has to come after
  // the switch.
  popups::Save(_player.get());
  // Coin days open GoldPopup2 here. Item days have their panel opened inside ClaimItem, and their
  // text is set only if the item was really given and not replaced by coins.
  if (day == 1 || day == 3 || day == 5) {
    if (platform::ui::Text* des = txtGold2Des.get()) des->text = kDayTexts[day];
    StartRoutine(OpenPanel(GoldPopup2));
  } else if (day >= 2 && day <= 6 && !receiveCoin) {
    if (platform::ui::Text* item = txtItem.get()) item->text = kDayTexts[day];
  }
}

// Adds the coins without saving and fills both gold labels, since either gold panel may be the one
// that opens. coinAmount is kept for the garage counter in OnClose.
void UIDaily::ClaimCoin(int amount) {
  core::Coins::Add(_player->currentGold, amount);
  const std::string plus = "+" + popups::CoinText(amount);
  if (platform::ui::Text* t = txtGold.get()) t->text = plus;
  if (platform::ui::Text* t = txtGold2.get()) t->text = plus;
  receiveCoin = true;
  coinAmount = amount;
}

void UIDaily::ClaimItem(core::GarageState kind, int id) {
  core::PlayerModel& player = *_player;
  core::DataManager* data = core::DataManager::Instance.get();
  const core::CustomModel* item = nullptr;
  bool owned = false;
  if (kind == core::GarageState::Color) {
    item = data != nullptr ? data->GetColor(id) : nullptr;
    owned = player.HasColor(itemCarId, id);
  } else if (kind == core::GarageState::Wheel) {
    item = data != nullptr ? data->GetWheel(id) : nullptr;
    owned = player.HasWheel(itemCarId, id);
  } else {
    item = data != nullptr ? data->GetTire(id) : nullptr;
    owned = player.HasTire(itemCarId, id);
  }
  // An item already owned, or one the catalogue lacks, turns into ownedItemCoins. Only receiveCoin
  // gets set then, so OnClose treats the day as a coin day.
  if (owned || item == nullptr) {
    ClaimCoin(ownedItemCoins);
    StartRoutine(OpenPanel(GoldPopup));
    return;
  }
  if (platform::ui::Image* thumb = itemThumb.get()) thumb->sprite = item->Thumb;
  StartRoutine(OpenPanel(ItemPopup));
  // The car is switched before the item is fitted, because SetColor, SetWheel and SetTire are
  // passed an id but no car.
  player.currentCar = itemCarId;
  if (kind == core::GarageState::Color) {
    player.UnlockColor(itemCarId, id);
    player.SetColor(id);
    player.currentColor = id;
    receiveColor = true;
  } else if (kind == core::GarageState::Wheel) {
    player.UnlockWheel(itemCarId, id);
    player.SetWheel(id);
    player.currentWheel = id;
    receiveRim = true;
  } else {
    player.UnlockTire(itemCarId, id);
    player.SetTire(id);
    player.currentTire = id;
    receiveTire = true;
  }
}

void UIDaily::ClaimCar(int id) {
  core::PlayerModel& player = *_player;
  // A car the player already has is paid out as ownedCarCoins, and currentCar stays as it was.
  if (player.HasCar(id)) {
    ClaimCoin(ownedCarCoins);
    StartRoutine(OpenPanel(GoldPopup));
    return;
  }
  StartRoutine(OpenPanel(CarPopup));
  player.UnlockCar(id);
  player.currentCar = id;
  receiveCar = true;
}

// Days count from 1 and children from 0, so day 1 is child 0. A day beyond the list is ignored.
// When animated, the tick starts with fill 0 and AddTick has to fill it; otherwise it is complete
// at once.
void UIDaily::Tick(int day, bool animated) {
  platform::Transform* list = ItemList.get();
  if (list == nullptr || day < 1 || day > list->childCount()) return;
  platform::SceneObject& card = list->GetChild(day - 1)->owner();
  if (auto* button = card.FindComponent<platform::ui::Button>()) button->interactable = true;
  platform::SceneObject* tick = card.FindChild("Tick");
  if (tick == nullptr) return;
  tick->SetActive(true);
  if (auto* image = tick->FindComponent<platform::ui::Image>()) image->set_fillAmount(animated ? 0 : 1);
}

platform::Routine UIDaily::AddTick(int day) {
  Tick(day, true);
  co_await platform::WaitGameSeconds(0.5f);
  // Everything is looked up again, since the list or its cards may have gone during the half
  // second.
  platform::Transform* list = ItemList.get();
  if (list == nullptr || day > list->childCount()) co_return;
  platform::SceneObject* tick = list->GetChild(day - 1)->owner().FindChild("Tick");
  auto* image = tick != nullptr ? tick->FindComponent<platform::ui::Image>() : nullptr;
  if (image == nullptr) co_return;
  platform::Handle<platform::ui::Image> held(image);
  // The getter reports 1, the target value, once the image is gone, and the setter then does
  // nothing.
  platform::Tweens::To<float>([held] { return held ? held->fillAmount() : 1.0f; },
                            [held](float v) {
                              if (held) held->set_fillAmount(v);
                            },
                            1.0f, 0.5f, image);
}

// Waits one second of game time, then shows the panel and passes its first child to OnChangePanel.
// The handle lets the routine end quietly if the panel has gone by then.
platform::Routine UIDaily::OpenPanel(platform::Handle<platform::SceneObject> panel) {
  co_await platform::WaitGameSeconds(1);
  platform::SceneObject* p = panel.get();
  if (p == nullptr) co_return;
  p->SetActive(true);
  if (p->childCount() > 0) OnChangePanel(p->GetChild(0)->transform());
}

void UIDaily::AnimCoin(int amount) {
  if (UIGarage* g = garage()) g->UpdateCoin(amount);
}

void UIDaily::OnClose() {
  if (!close_.Take()) return;
  popups::ClickSound();
  UIGarage* g = garage();
  core::GarageState tab = core::GarageState::Main;
  // Coins and items can't both be set in one opening, because the coin fallbacks return before an
  // item flag is raised.
  if (receiveCoin) {
    if (g != nullptr) g->UpdateCoin(coinAmount);
  } else if (receiveColor || receiveRim || receiveTire || receiveCar) {
    popups::CarUnlockSound();
    popups::PlayUnlockParticle();
    if (g != nullptr) {
      // ClaimCar made the new car current, so the garage takes it over before LoadCar runs.
      if (receiveCar && _player != nullptr) g->currentCar = _player->currentCar;
      g->LoadCar();
    }
    // Coins, a car or no claim at all lead to the Main tab; a paint, rim or tyre leads to its own.
    tab = receiveColor  ? core::GarageState::Color
          : receiveRim  ? core::GarageState::Wheel
          : receiveTire ? core::GarageState::Tire
                        : core::GarageState::Main;
  }
  if (receiveCoin || receiveColor || receiveRim || receiveTire || receiveCar) popups::Save(_player.get());
  Back(tab);
}

void UIDaily::Back(core::GarageState tab) {
  // The lambda takes tab by value and doesn't use this popup. The garage is looked up after hiding
  // and held by handle until its bars are in, and only then is the tab changed.
  Hide(true, [tab] {
    core::UIManager* manager = core::UIManager::Instance.get();
    auto* g = manager != nullptr ? dynamic_cast<UIGarage*>(manager->Garage.get()) : nullptr;
    if (g == nullptr) return;
    platform::Handle<UIGarage> held(g);
    g->AnimUI(core::Animate::ShowIn, g->timeAnimationIn, [held, tab] {
      if (UIGarage* garage = held.get()) garage->OnChangeState(tab);
    });
  });
}

void UIDaily::ShowCompleted() {
  popups::NativeBannerRule(false);
  AnimUI(core::Animate::ShowIn);
}

void UIDaily::HideStart() {
  popups::NativeBannerRule(true);
  AnimUI(core::Animate::ShowOut);
}

void UIDaily::AnimUI(core::Animate show) {
  platform::RectTransform* content = Content.get();
  platform::RectTransform* top = title.get();
  if (show == core::Animate::ShowIn) {
    if (content != nullptr) {
      // The start is relative but the target is fixed, so repeated openings don't drift: after a
      // close at -1030 the content starts at -2030 and still ends at -30.
      content->set_anchoredPosition({content->anchoredPosition().x, content->anchoredPosition().y - 1000});
      platform::Tweens::AnchorPosY(*content, -30, 0.25f).SetEase(platform::Ease::Linear);
    }
    if (top != nullptr) {
      // The title takes the content's x so that both rise in one column; without content it keeps
      // its own.
      const float x = content != nullptr ? content->anchoredPosition().x : top->anchoredPosition().x;
      top->set_anchoredPosition({x, top->anchoredPosition().y - 1000});
      platform::Tweens::AnchorPosY(*top, -133, 0.25f).SetEase(platform::Ease::Linear);
    }
  } else {
    // The closing targets lie 1000 below the resting places: -30 becomes -1030 and -133 becomes
    // -1133.
    if (content != nullptr) platform::Tweens::AnchorPosY(*content, -1030, 0.25f).SetEase(platform::Ease::Linear);
    if (top != nullptr) platform::Tweens::AnchorPosY(*top, -1133, 0.25f).SetEase(platform::Ease::Linear);
  }
}

}  // namespace screens
