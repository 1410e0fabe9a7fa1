#pragma once
// The lucky wheel: eight sectors of 45 degrees, each a prize (coins, a tyre, a rim, a paint or a
// car). A spin, paid by a rewarded ad, picks a sector by fixed weights and turns the wheel ten
// full turns plus the sector's angle with a small jitter over six seconds on a smooth curve; the
// prize is paid and saved the moment the wheel stops and shows on the reward panel.
#include <functional>
#include <vector>

#include "core/data/CatalogueRecords.h"
#include "core/ui/PopupBase.h"
#include "core/ui/ScoreText.h"
#include "core/ui/TotalGold.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "screens/PopupHelpers.h"

namespace screens {

enum class SPINTYPE { COIN = 1, TIRE = 2, RIM = 3, COLOR = 4, CAR = 5 };

class SpinItem : public platform::Component {
 public:
  ENGINE_TYPE(SpinItem)
  platform::Handle<platform::SceneObject> coin;
  platform::Handle<platform::ui::Text> coinText;
  int coinAmount = 0;
  platform::Handle<platform::SceneObject> item;
  platform::Handle<platform::ui::Image> carImg, itemImg;
  SPINTYPE type = SPINTYPE::COIN;
  const core::CustomModel* _itemData = nullptr;
  const core::CarModel* _carData = nullptr;
  int itemCarId = 0;

  static void Describe(platform::content::Fields<SpinItem>& f);
  void OnEnable() override;
  void SetCoinData();
  // The first ADS item of the sector's kind that some car lacks, else a 2000-coin sector.
  void SetItemData();
  // The jackpot car, else a 50000-coin sector when the player owns it.
  void SetCarData();
  int jackpotCarId = 8;
};

class SpinRewardPanel : public platform::Component {
 public:
  ENGINE_TYPE(SpinRewardPanel)
  platform::Handle<core::TotalGold> gold;
  platform::Handle<platform::ui::Text> des;
  platform::Handle<platform::ui::Image> Color, Tire, Rim, Car, Coin;

  static void Describe(platform::content::Fields<SpinRewardPanel>& f);
  void SetCoin();
  void SetColor();
  void SetRim();
  void SetTire();
  void SetCar();

 private:
  void ShowOnly(std::initializer_list<const platform::Handle<platform::ui::Image>*> shown, bool coin);
};

class UISpin : public core::PopupBase {
 public:
  ENGINE_TYPE(UISpin)
  static constexpr const char* kMrec = "Mrec_Daily";

  bool _isStarted = false;
  float _currentLerpRotationTime = 0;
  float angleOffset = 0;
  float maxLerpRotationTime = 6;
  std::vector<float> _sectorsAngles;
  std::vector<platform::Handle<SpinItem>> gachaItem;
  float _finalAngle = 0;
  float _startAngle = 0;
  bool randomReward = true;
  int cheatAward = 0;
  int SpinAward = 0;
  int fullCircles = 10;
  float tolerance = 0.01f;
  platform::Handle<platform::SceneObject> Circle, ItemSlot;
  float currentSector = 0;
  platform::Handle<core::ScoreText> gold;
  platform::Handle<SpinRewardPanel> panel;
  platform::Handle<platform::SceneObject> btnSpin;
  platform::Handle<platform::RectTransform> uiTop, contents;
  // Uniform draws: a float over [min, max] and an integer over [min, max); tests script them.
  std::function<float(float, float)> drawFloat;
  std::function<int(int, int)> drawInt;

  static void Describe(platform::content::Fields<UISpin>& f);

  void OnCreate() override;
  void OnDisable() override;
  void OnUpdate() override;
  void ShowStart() override;
  void ShowCompleted() override;
  void HideStart() override;

  void StartSpin();
  void OnClaim();
  void OnClose();
  void OnSettingWithoutHide();

  int GetRandom();
  void InitItemSpin();
  // The smootherstep curve clamped to [0, 1].
  static float Smootherstep(float p);
  // A spin may start: the wheel stands and no prize waits on the panel.
  bool CanSpin() const;

 private:
  platform::Routine TurnWheel();
  void GiveReward();
  platform::Routine AddCoin();
  void OnClosePanel(platform::SceneObject* closePanel);
  void AnimUI(core::Animate show);
  popups::Latch close_;
};

}  // namespace screens
