#pragma once
// The home offer: once per garage visit it draws one offer at random (the lucky wheel, a coin
// discount on a car, a tyre for a rewarded ad or free coins for a rewarded ad, with fallbacks)
// and shows it with its rectangle ad.
#include <functional>

#include "core/ui/PopupBase.h"
#include "platform/ui/Graphics.h"
#include "screens/PopupHelpers.h"

namespace screens {

class UIGarage;

class UIHomeSpam : public core::PopupBase {
 public:
  ENGINE_TYPE(UIHomeSpam)
  static constexpr const char* kMrec = "Mrec_Daily";

  platform::Handle<platform::SceneObject> spin, freeCoin, carDiscount, customizeItemAds;
  platform::Handle<platform::ui::Image> tireImg;
  int _tireID = 0;
  bool isSpinShow = false;
  // The offer's cars: owning both ends the discount; the discount is on `discountCarId`.
  int carA = 5, discountCarId = 7, discount = 30000, freeCoins = 5000;
  // Uniform draws over [0, 1]; tests script them.
  std::function<float()> draw;

  static void Describe(platform::content::Fields<UIHomeSpam>& f);
  int tireID() const { return _tireID; }

  void OnEnable() override;
  void OnDisable() override;
  void ShowCompleted() override;
  void HideStart() override;

  void OnClose();
  void OnGoSpin();
  void OnBuyCar(int carId);
  void OnFreeCoin();
  void WatchAdsItem();

 private:
  UIGarage* garage() const;
  void StartCycle();
  void DisableAll();
  // The first ADS tyre the current car lacks, or 0.
  int MissingAdsTire() const;
  void SetupTire(int tireId);
  void UnlockTire(int tireId);
  void OnRewardAds(bool isDone, core::ADTYPE kind);
  void OnChangePanel(platform::SceneObject* newPanel);
  // Ends the offer without its animation (the wheel branch, a silent close, a payout).
  void CloseAtOnce();
  void ShowWheel();
  float Draw() const;
  bool closedInEnable_ = false;
  popups::Latch close_;
};

}  // namespace screens
