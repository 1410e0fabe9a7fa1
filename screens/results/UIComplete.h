#pragma once
// The win screen: pays the level's coins and experience and records the win (all saved before
// anything animates), shows stars or time, errors and score, counts the reward and the balance,
// offers the rewarded multiplier, and leads on to the next level, a replay, the garage or back
// into the open world; at a mode's last level it pays the one-time mode-clear bonus.
#include <string>

#include "core/ui/LevelPlayerController.h"
#include "core/ui/PopupBase.h"
#include "core/ui/ScoreText.h"
#include "core/ui/ScreenRoles.h"
#include "core/ui/TotalGold.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "screens/results/ResultCommon.h"
#include "vehicle/controls/LevelLink.h"
#include "platform/i18n/Localization.h"

namespace screens {

class UIComplete : public core::PopupBase, public core::WinScreenRole, public vehicle::ResultScreensLink {
 public:
  ENGINE_TYPE(UIComplete)
  using Group = platform::Handle<platform::SceneObject>;
  using Label = platform::Handle<platform::ui::Text>;
  using ButtonRef = platform::Handle<platform::ui::Button>;

  platform::Handle<core::ScoreText> playerGold;
  platform::Handle<core::LevelPlayerController> levelPlayerController;
  float levelReward = 400;
  float timeReward = 150;
  int expReward = 10;
  int multiplyAds = 3;
  int star = 0;
  float totalReward = 0;
  int totalExp = 0;
  Label txtTotal, txtRewardAds, txtRewardTitle;
  Group Stars;
  platform::Handle<core::TotalGold> Golds, GoldsInScore, goldInPolice;
  ButtonRef btnNext, btnGarage, btnContinue, btnAdsOpenWorld;
  Label txtRewardAdsOpenWorld, txtRewardTitleOpenWorld;
  platform::Handle<platform::ParticleSystem> winParticle;
  Group lineGreen, lowDuraPop, adsIcon;
  bool adsFree = false;
  int completeShowRateCount = 3;
  float timeWaitStar = 0.5f;
  float timeAnim = 0.4f;
  platform::Handle<platform::ParticleSystem> Blam;
  Label TimeMin, TimeSec, errorCount, Score;
  ButtonRef adsButton;
  Group StarPanel, ScorePanel, policeChasePanel;
  std::string thumbPlaza, thumbAcademy;
  // The mode-clear texts and bonuses.
  std::string academyCleared = platform::i18n::Shown("You have completed academy mode");
  std::string plazaCleared = platform::i18n::Shown("You have completed plaza mode");
  std::string levelCleared = platform::i18n::Shown("You have completed ");
  int academyClearBonus = 10000;
  int academyStarredToClear = 40;  // starred academy levels Next asks for
  int plazaClearBonusNext = 1000;
  int plazaClearBonusHome = 10000;
  int levelClearBonus = 5000;

  static void Describe(platform::content::Fields<UIComplete>& f);

  void SetLevelData() override;
  platform::Routine StarAnimation() override;
  void NextLevel();
  void UpdateCoin();
  void ChooseResultPanel();
  void OnNext();
  void OnReplay();
  void OnBack();
  void OnContinue();
  void OnShop();
  void OnClickAds();
  void CheckDuration();
  void LoadCoin();

  bool ResultScreenActive() const override;

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void ShowStart() override;
  void ShowCompleted() override;
  void HideStart() override {}

  // Whether this show has paid its win (a second report of the same win pays nothing).
  bool paid() const { return paid_; }

 private:
  void ResetData();
  void DisableAds();
  void EnableAds();
  void UpdateData();
  bool ChallengeButtons() const;
  core::TotalGold* PanelGold() const;
  // The mode-clear bonus of the last level, paid and saved with its flag; false when none is due.
  bool PayModeClear(bool fromNext);
  platform::Routine Count(platform::Handle<platform::ui::Text> label, int to, float seconds, const char* format);

  results::OncePerShow flow_;
  bool paid_ = false;
  bool adPaid_ = false;
  std::string clearText_, clearThumb_;
  int clearCoin_ = 0;
};

}  // namespace screens
