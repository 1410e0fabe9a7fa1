#pragma once
// The garage screen, the home screen of the game: browsing the catalogue's cars over the
// showroom, buying a car with coins or by watching ads, the car's durability with its repair and
// the gate that keeps a worn car out of the levels, the paint, rim and tyre tabs, free coins, the
// play button to the level menu and the doors to the other home popups.
#include <functional>
#include <string>

#include "core/ui/PopupBase.h"
#include "core/ui/ScoreText.h"
#include "core/ui/ScreenRoles.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Selectables.h"
#include "screens/ScreenSeams.h"
#include "screens/garage/GaragePanels.h"
#include "screens/garage/UIListView.h"
#include "vehicle/garage/GarageController.h"

namespace screens {

class UIGarage : public core::PopupBase,
                 public core::GarageScreenRole,
                 public vehicle::GarageScreenLink {
 public:
  ENGINE_TYPE(UIGarage)
  using Callback = std::function<void()>;
  static constexpr int kTrialDays = 3;

  platform::Handle<platform::RectTransform> topUI, bottomUI, rightUI;
  platform::Handle<platform::ui::Button> btnPlay;
  platform::Handle<platform::ui::Button> btnLock;
  platform::Handle<platform::ui::Button> btnFreeCoin;
  platform::Handle<core::ScoreText> playerGold;
  platform::Handle<platform::Transform> hidePos, showPos;
  platform::Handle<CarInfo> carInfo;
  platform::Handle<BuyCar> buyCar;
  platform::Handle<platform::ui::Button> buyCarAds;
  platform::Handle<platform::SceneObject> icLock;
  platform::Handle<platform::ui::Text> txtCarDuration;
  platform::Handle<platform::ui::Button> btnBuyItem;
  platform::Handle<platform::ui::Button> watchAdsItem;
  platform::Handle<platform::ui::Text> itemPrice;
  platform::Handle<platform::Transform> lstUpgrade;
  platform::Handle<platform::ui::Animator> animFreeCoin;
  int currentCar = 0;
  bool firstOpen = true;
  bool freeCoinRewarded = false;
  bool spamDisplayed = false;
  bool animate = false;
  platform::Handle<platform::SceneObject> coinNofi;
  platform::Handle<platform::SceneObject> lowDurationPopup;
  platform::Handle<platform::SceneObject> btnRepair;
  platform::Handle<platform::ui::Image> carDurationIcon;
  std::string sprite20, sprite40, sprite60, sprite100;
  platform::Handle<platform::ui::Text> txtRepairCoin;
  int repairCoin = 0;
  platform::Handle<platform::ui::Text> txtRepairAds;
  platform::Handle<platform::SceneObject> cantRepairCar;
  platform::Handle<platform::SceneObject> leftAnim;
  platform::Handle<platform::RectTransform> listCustoms;
  core::GarageState currentState = core::GarageState::Main;
  platform::Handle<platform::SceneObject> MidUI, BotUI;
  platform::Handle<UIListColor> uiListColor;
  platform::Handle<UIListWheel> uiListWheel;
  platform::Handle<UIListTire> uiListTire;
  platform::Handle<platform::SceneObject> uiListRepair;
  platform::Handle<platform::SceneObject> btnRepairAds;
  platform::Handle<platform::SceneObject> repairTuts;

  static void Describe(platform::content::Fields<UIGarage>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void ShowStart() override;
  void ShowCompleted() override;
  void HideStart() override;

  // Scene buttons.
  void OnPlay();
  void OnNextCar();
  void OnPreCar();
  void OnBuyCarGold();
  void OnRepair();
  void OnRepairCarGold();
  void OnBack();
  void OnBuyItem();
  void OnShop();
  void OnSpin();
  void OnDaily();
  void OnSettingAnimate();
  void OnRate();
  void OnGoDrivingTestTut();
  // The payouts of rewarded ads.
  void OnFreeCoin();
  void OnBuyCarAds();
  void OnRepairCarAds();
  void OnWatchAdsItem();

  // Called by the showroom, the lists and the other home popups.
  void ShowCarInfo(int carId) override;
  void SetActiveButton(int carId) override;
  bool GarageScreenActive() const override { return isActiveAndEnabled(); }
  void OnChangeState(core::GarageState newState);
  void UpdateBuyItemButton(bool unLock, int price, bool isAdsItem);
  void FocusFreeCoin();
  void UpdateCurrency();
  void UpdateCoin(int coin);
  void LoadCurrency();
  void LoadCar();
  void ShowUnlockModeTut();
  void ShowRepairTut();
  void ShowDaily();
  void AnimUI(core::Animate show, float time, Callback onCompleted = {});
  void OnBuyCarGoldDiscount(int carId, int discount);
  void ShowAcademyClear(const std::string& des, const std::string& thumbSprite, int coin) override;
  void set_spamDisplayed(bool displayed) override { spamDisplayed = displayed; }

  // The car trial of the shop screen: every car counts as owned for three days.
  bool TrialOpen() const;
  bool Usable(int carId) const;

 private:
  void ShowPopup();
  void UpdateHomeButton();
  // The open tab's item: bought with coins, or unlocked after a paid-out ad.
  void ItemAction(bool afterAd);
  // The durability of the profile's current car; shows the repair button, never hides it.
  void ShowDurability();
  void BuyCarSuccess();
  void RepairCar();
  void Save();
  // Slides the bars out, then runs `then`.
  void LeaveFor(Callback then);
};

}  // namespace screens
