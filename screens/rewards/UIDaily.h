#pragma once
// The daily login reward: a programme of seven days. Opening it on a day whose reward is not
// claimed yet pays that day's reward at once (coins, a paint, a rim, a tyre or a car), saved
// together with the claim instant before anything animates, ticks the day and shows the reward's
// panel; its close hands the player back to the garage on the tab the reward belongs to.
#include "core/ui/PopupBase.h"
#include "platform/ui/Graphics.h"
#include "screens/PopupHelpers.h"

class UIGarage;

class UIDaily : public PopupBase {
 public:
  ENGINE_TYPE(UIDaily)
  static constexpr int kDays = 7;

  bool receiveCoin = false, receiveColor = false, receiveRim = false, receiveTire = false, receiveCar = false;
  int coinAmount = 0;
  engine::Handle<engine::Transform> ItemList;
  engine::Handle<engine::SceneObject> GoldPopup, GoldPopup2, ItemPopup, CarPopup;
  engine::Handle<engine::ui::Image> itemThumb;
  engine::Handle<engine::ui::Text> txtGold, txtGold2, txtGold2Des, txtItem;
  engine::Handle<engine::RectTransform> Content, title;
  // The catalogue items of the table's item days and the car day.
  int paintId = 9, rimId = 6, tireId = 8, itemCarId = 1, carId = 2;
  int ownedItemCoins = 2000, ownedCarCoins = 10000;

  static void Describe(engine::content::Fields<UIDaily>& f);

  void OnEnable() override;
  void ShowCompleted() override;
  void HideStart() override;
  void OnClose();
  void AnimCoin(int amount);
  void AnimUI(Animate show);

 private:
  UIGarage* garage() const;
  void ClaimDaily();
  void ClaimCoin(int amount);
  // A paint, rim or tyre of car `itemCarId`; coins when the car has it already.
  void ClaimItem(GarageState kind, int id);
  void ClaimCar(int id);
  void Tick(int day, bool animated);
  engine::Routine AddTick(int day);
  engine::Routine OpenPanel(engine::Handle<engine::SceneObject> panel);
  void Back(GarageState tab);
  popups::Latch close_;
};
