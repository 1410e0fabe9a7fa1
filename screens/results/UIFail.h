#pragma once
// The fail screen: the cause of the failure, the error count and the coin balance, with replay,
// skipping the level by a rewarded ad (which also pays), the garage, and continuing in the open
// world during a challenge. It pays nothing of its own.
#include "core/ui/PopupBase.h"
#include "core/ui/ScoreText.h"
#include "core/ui/ScreenRoles.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "screens/results/ResultCommon.h"

namespace screens {

class UIFail : public core::PopupBase, public core::FailScreenRole {
 public:
  ENGINE_TYPE(UIFail)
  using Group = platform::Handle<platform::SceneObject>;
  using Label = platform::Handle<platform::ui::Text>;
  using ButtonRef = platform::Handle<platform::ui::Button>;

  float levelReward = 0, timeReward = 0, totalReward = 0;
  Label txtLevel, txtTime, txtTotal;
  Group TimeUpButton, CrashButton;
  ButtonRef btnGarege, btnReplay, btnSkip, btnContinue, btnBackToCity;
  platform::Handle<core::ScoreText> gold;
  Group lowDuraPop;
  Group StarPanel, ScorePanel, policeChasePanel;
  Label txtError;

  static void Describe(platform::content::Fields<UIFail>& f);

  void SetLevelData() override;
  void OnReplay();
  void OnSkipLevel();
  void OnHome();
  void OnContinue();
  void OnShop();

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void ShowCompleted() override;

 private:
  platform::Routine Opening();
  void ResultPanels();

  results::OncePerShow flow_;
  bool skipped_ = false;
};

}  // namespace screens
