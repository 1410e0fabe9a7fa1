#pragma once
// The small popups: the open-world challenge offer and the taxi offer, the notice of a newly
// unlocked mode, the rating prompt, the quit confirmation and the shop with its car trial.
#include <functional>
#include <string>

#include "core/data/CatalogueRecords.h"
#include "core/ui/PopupBase.h"
#include "core/ui/ScoreText.h"
#include "level/controller/LevelSeams.h"
#include "level/missions/LevelTaxi.h"
#include "platform/core/Event.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "screens/PopupHelpers.h"
#include "screens/ScreenSeams.h"

namespace screens {

class UIAcceptChallenge : public core::PopupBase, public level::LevelOfferRole {
 public:
  ENGINE_TYPE(UIAcceptChallenge)
  platform::Handle<platform::ui::Text> txtRewardValue, txtTitle, txtDetail;
  platform::Handle<platform::ui::Button> btnStart, btnFreeCoin;
  platform::Handle<platform::ui::Image> icon;
  std::string coinSpr, plazaSpr, academySpr, licenseSpr;

  static void Describe(platform::content::Fields<UIAcceptChallenge>& f);
  void OnEnable() override;
  // The city's markers reach the offer through its role.
  void OnCreate() override;
  void OnDestroy() override;
  // A challenge level of `mode` (its reward and look), or with NONE and no level the free coins.
  void SetData(core::LEVEL_MODE mode, const core::LevelModel* levelModel) override;
  void AcceptChallenge(std::function<void()> startLevel) override;
  void GetFreeCoin();
  void OnGetFreeCoin() {}
  void OnClose();

 private:
  void SetUpUI(core::LEVEL_MODE mode);
  popups::Latch close_;
};

class UITaxiChallenge : public core::PopupBase, public level::TaxiOfferRole {
 public:
  ENGINE_TYPE(UITaxiChallenge)
  platform::Handle<platform::ui::Text> txtReward;
  platform::Handle<platform::ui::Button> btnStart;

  static void Describe(platform::content::Fields<UITaxiChallenge>& f) {
    DescribePopup(f);
    f.Add("txtReward", &UITaxiChallenge::txtReward).Add("btnStart", &UITaxiChallenge::btnStart);
  }
  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  // The taxi job's reward.
  void SetData(const level::LevelTaxi& job) override;
  void AcceptChallenge(std::function<void()> startLevel) override;
  void OnClose();

 private:
  popups::Latch close_;
};

class UIExamTutorial : public core::PopupBase {
 public:
  ENGINE_TYPE(UIExamTutorial)
  static constexpr const char* kMrec = "Mrec_Daily";
  core::LEVEL_MODE levelMode = core::LEVEL_MODE::NONE;  // the mode whose tutorial to open
  bool nextLevel = false;

  static void Describe(platform::content::Fields<UIExamTutorial>& f) { DescribePopup(f); }
  // The mode whose tutorial the notice leads into; `next`: the win screen's next level follows
  // when the notice closes.
  void SetUpNotice(core::LEVEL_MODE mode, bool next) {
    levelMode = mode;
    nextLevel = next;
  }
  void OnEnable() override;
  void ShowCompleted() override;
  void HideStart() override;
  void OnGoDrivingTestTut();
  void OnClose();

 private:
  popups::Latch close_;
};

class UIRate : public core::PopupBase {
 public:
  ENGINE_TYPE(UIRate)
  std::string appID_ios;
  std::string bundle_android;

  static void Describe(platform::content::Fields<UIRate>& f) {
    DescribePopup(f);
    f.Add("appID_ios", &UIRate::appID_ios).Add("bundle_android", &UIRate::bundle_android);
  }
  void OnEnable() override;
  void OnClickRate();
  void OnClickIgnore();
  void OnClose();

 private:
  void StartReview();
  void Leave();
  popups::Latch close_;
};

class UIExit : public core::PopupBase {
 public:
  ENGINE_TYPE(UIExit)
  static void Describe(platform::content::Fields<UIExit>& f) { DescribePopup(f); }
  void OnOke();
  void OnCancel();
};

class UIShop : public core::PopupBase {
 public:
  ENGINE_TYPE(UIShop)
  static constexpr int kTrialVideos = 5;
  platform::Handle<core::ScoreText> playerGold;
  platform::Handle<platform::ui::Button> btnSubDay;
  platform::Handle<platform::ui::Text> subsdayText;

  static void Describe(platform::content::Fields<UIShop>& f) {
    DescribePopup(f);
    f.Add("playerGold", &UIShop::playerGold).Add("btnSubDay", &UIShop::btnSubDay).Add("subsdayText", &UIShop::subsdayText);
  }
  void OnEnable() override;
  void OnDisable() override;
  void SetCurrentData();
  void OnSubsdayClick();
  // A rewarded ad paid while the shop is open; only the trial's own videos count.
  void OnRewardAds(core::ADTYPE kind);
  void OnBack();
  void UpdateCurrency();
  void LoadCurrency();

 private:
  platform::Event<core::ADTYPE>::Token rewardToken_ = 0;
  bool subscribed_ = false;
  popups::Latch back_;
};

}  // namespace screens
