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

class UIGarage : public PopupBase,
                 public GarageScreenRole,
                 public VT::Parking::GarageScreenLink {
 public:
  ENGINE_TYPE(UIGarage)
  using Callback = std::function<void()>;
  static constexpr int kTrialDays = 3;

  engine::Handle<engine::RectTransform> topUI, bottomUI, rightUI;
  engine::Handle<engine::ui::Button> btnPlay;
  engine::Handle<engine::ui::Button> btnLock;
  engine::Handle<engine::ui::Button> btnFreeCoin;
  engine::Handle<ScoreText> playerGold;
  engine::Handle<engine::Transform> hidePos, showPos;
  engine::Handle<CarInfo> carInfo;
  engine::Handle<BuyCar> buyCar;
  engine::Handle<engine::ui::Button> buyCarAds;
  engine::Handle<engine::SceneObject> icLock;
  engine::Handle<engine::ui::Text> txtCarDuration;
  engine::Handle<engine::ui::Button> btnBuyItem;
  engine::Handle<engine::ui::Button> watchAdsItem;
  engine::Handle<engine::ui::Text> itemPrice;
  engine::Handle<engine::Transform> lstUpgrade;
  engine::Handle<engine::ui::Animator> animFreeCoin;
  int currentCar = 0;
  bool firstOpen = true;
  bool freeCoinRewarded = false;
  bool spamDisplayed = false;
  bool animate = false;
  engine::Handle<engine::SceneObject> coinNofi;
  engine::Handle<engine::SceneObject> lowDurationPopup;
  engine::Handle<engine::SceneObject> btnRepair;
  engine::Handle<engine::ui::Image> carDurationIcon;
  std::string sprite20, sprite40, sprite60, sprite100;
  engine::Handle<engine::ui::Text> txtRepairCoin;
  int repairCoin = 0;
  engine::Handle<engine::ui::Text> txtRepairAds;
  engine::Handle<engine::SceneObject> cantRepairCar;
  engine::Handle<engine::SceneObject> leftAnim;
  engine::Handle<engine::RectTransform> listCustoms;
  GarageState currentState = GarageState::Main;
  engine::Handle<engine::SceneObject> MidUI, BotUI;
  engine::Handle<UIListColor> uiListColor;
  engine::Handle<UIListWheel> uiListWheel;
  engine::Handle<UIListTire> uiListTire;
  engine::Handle<engine::SceneObject> uiListRepair;
  engine::Handle<engine::SceneObject> btnRepairAds;
  engine::Handle<engine::SceneObject> repairTuts;

  static void Describe(engine::content::Fields<UIGarage>& f);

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
  void OnChangeState(GarageState newState);
  void UpdateBuyItemButton(bool unLock, int price, bool isAdsItem);
  void FocusFreeCoin();
  void UpdateCurrency();
  void UpdateCoin(int coin);
  void LoadCurrency();
  void LoadCar();
  void ShowUnlockModeTut();
  void ShowRepairTut();
  void ShowDaily();
  void AnimUI(Animate show, float time, Callback onCompleted = {});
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
