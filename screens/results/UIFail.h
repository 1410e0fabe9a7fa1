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

class UIFail : public PopupBase, public FailScreenRole {
 public:
  ENGINE_TYPE(UIFail)
  using Group = engine::Handle<engine::SceneObject>;
  using Label = engine::Handle<engine::ui::Text>;
  using ButtonRef = engine::Handle<engine::ui::Button>;

  float levelReward = 0, timeReward = 0, totalReward = 0;
  Label txtLevel, txtTime, txtTotal;
  Group TimeUpButton, CrashButton;
  ButtonRef btnGarege, btnReplay, btnSkip, btnContinue, btnBackToCity;
  engine::Handle<ScoreText> gold;
  Group lowDuraPop;
  Group StarPanel, ScorePanel, policeChasePanel;
  Label txtError;

  static void Describe(engine::content::Fields<UIFail>& f);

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
  engine::Routine Opening();
  void ResultPanels();

  results::OncePerShow flow_;
  bool skipped_ = false;
};
