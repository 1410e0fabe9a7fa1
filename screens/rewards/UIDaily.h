#pragma once
// The daily login reward: a programme of seven days. Opening it on a day whose reward is not
// claimed yet pays that day's reward at once (coins, a paint, a rim, a tyre or a car), saved
// together with the claim instant before anything animates, ticks the day and shows the reward's
// panel; its close hands the player back to the garage on the tab the reward belongs to.
#include "core/ui/PopupBase.h"
#include "platform/ui/Graphics.h"
#include "screens/PopupHelpers.h"

namespace screens {

class UIGarage;

class UIDaily : public core::PopupBase {
 public:
  ENGINE_TYPE(UIDaily)
  static constexpr int kDays = 7;

  bool receiveCoin = false, receiveColor = false, receiveRim = false, receiveTire = false, receiveCar = false;
  int coinAmount = 0;
  platform::Handle<platform::Transform> ItemList;
  platform::Handle<platform::SceneObject> GoldPopup, GoldPopup2, ItemPopup, CarPopup;
  platform::Handle<platform::ui::Image> itemThumb;
  platform::Handle<platform::ui::Text> txtGold, txtGold2, txtGold2Des, txtItem;
  platform::Handle<platform::RectTransform> Content, title;
  // The catalogue items of the table's item days and the car day.
  int paintId = 9, rimId = 6, tireId = 8, itemCarId = 1, carId = 2;
  int ownedItemCoins = 2000, ownedCarCoins = 10000;

  static void Describe(platform::content::Fields<UIDaily>& f);

  void OnEnable() override;
  void ShowCompleted() override;
  void HideStart() override;
  void OnClose();
  void AnimCoin(int amount);
  void AnimUI(core::Animate show);

 private:
  UIGarage* garage() const;
  void ClaimDaily();
  void ClaimCoin(int amount);
  // A paint, rim or tyre of car `itemCarId`; coins when the car has it already.
  void ClaimItem(core::GarageState kind, int id);
  void ClaimCar(int id);
  void Tick(int day, bool animated);
  platform::Routine AddTick(int day);
  platform::Routine OpenPanel(platform::Handle<platform::SceneObject> panel);
  void Back(core::GarageState tab);
  popups::Latch close_;
};

}  // namespace screens
