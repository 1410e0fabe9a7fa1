#pragma once
// The level-up popup (a claim of the LEVEL_UP kind) with its banner animation, and the
// mode-cleared popup. Both only show coins already paid; their rewarded ad pays the amount once
// more, once per show.
#include <string>

#include "core/ui/LevelPlayerController.h"
#include "core/ui/PopupBase.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "platform/i18n/Localization.h"

namespace screens {

class LevelUpPanel : public platform::Component {
 public:
  ENGINE_TYPE(LevelUpPanel)
  platform::Handle<platform::SceneObject> panel, levelLineAbove, levelLineBelow, buttons, gold, money;

  static void Describe(platform::content::Fields<LevelUpPanel>& f) {
    f.Add("panel", &LevelUpPanel::panel)
        .Add("levelLineAbove", &LevelUpPanel::levelLineAbove)
        .Add("levelLineBelow", &LevelUpPanel::levelLineBelow)
        .Add("buttons", &LevelUpPanel::buttons)
        .Add("gold", &LevelUpPanel::gold)
        .Add("money", &LevelUpPanel::money);
  }
  void StartAnim();

 private:
  platform::Routine Animate();
};

class UIClaim : public core::PopupBase, public core::LevelUpClaimRole {
 public:
  ENGINE_TYPE(UIClaim)
  platform::Handle<platform::ui::Text> title;
  platform::Handle<platform::SceneObject> _goldObj;
  platform::Handle<platform::ui::Text> txtGold;
  platform::Handle<platform::ui::Image> thumb;
  platform::Handle<platform::ui::Text> description;
  std::string thumbDefault;
  platform::Handle<LevelUpPanel> levelupPanel;
  std::string titleLevelUp = platform::i18n::Shown("Congratulations");

  static void Describe(platform::content::Fields<UIClaim>& f);

  int Value() const { return _value; }
  // Shows "+" and the amount ("+12.500").
  void set_Value(int value);
  void SetData(core::CLAIM_TYPE type, const std::string& icon, int gold);
  void SetData(core::CLAIM_TYPE type, int gold) override { SetData(type, std::string(), gold); }
  void OnClaim();
  void OnClose();
  void OnClickAds();
  void OnCreate() override;
  void OnDestroy() override;

 private:
  int _value = 0;
  bool adPaid_ = false;
  platform::TweenHandle count_;
};

class UIClear : public core::PopupBase {
 public:
  ENGINE_TYPE(UIClear)
  platform::Handle<platform::ui::Text> txtDes;
  platform::Handle<platform::ui::Image> thumb;
  platform::Handle<platform::ui::Text> txtCoin;

  static void Describe(platform::content::Fields<UIClear>& f) {
    DescribePopup(f);
    f.Add("txtDes", &UIClear::txtDes).Add("thumb", &UIClear::thumb).Add("txtCoin", &UIClear::txtCoin);
  }
  // Shows the bonus the win screen paid with the mode's flag.
  void SetUpData(const std::string& des, const std::string& thumbSprite, int coin);
  void OnClaim();
  void OnClaimAds();
  int coin() const { return _coin; }

  void ShowCompleted() override;
  void HideStart() override;

 private:
  int _coin = 0;
  bool adPaid_ = false;
};

// Refreshes the coin displays of the win screen and the garage after a claim pays.
void RefreshCoinDisplays();

}  // namespace screens
