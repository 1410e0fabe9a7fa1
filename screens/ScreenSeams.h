#pragma once
// What the level's screens (HUD, loading cards, win and fail screens, claims) ask of parts of the
// game that are built elsewhere or later: the ad facade's banner and splash side, the analytics
// events of the screens, and the garage's coin display. Each role is registered by the real
// component with flow::Seam<Role>::Register(*this, *this); while none is registered the screens
// skip the call and carry on (a missing ad never stops a screen).
#include <functional>
#include <string>
#include <string_view>

#include "core/data/GameEnums.h"
#include "core/flow/Services.h"

// The ad facade as the screens see it. Placements go by their names ("Mrec_Start_Level").
class ScreenAdsRole {
 public:
  virtual ~ScreenAdsRole() = default;
  virtual void ShowMrec(std::string_view mrec, bool reload) = 0;
  virtual void HideMrec(std::string_view mrec) = 0;
  // Whether the rectangle's view exists (it may still be loading).
  virtual bool CheckMrec(std::string_view mrec) const = 0;
  // Opening ads settled so far (2: both).
  virtual int adCount() const = 0;
  // An app-open ad is awaited behind the loading screen.
  virtual bool loadOpenAd() const = 0;
  virtual void set_loadOpenAd(bool awaited) = 0;
  virtual bool OpenAdsReady() const = 0;
  virtual void ShowPrimoOpenAds() = 0;
  // The opening interstitial; `then` runs when it closes, or at once when none is shown.
  virtual void ShowInterSplash(std::function<void()> then) = 0;
  // The interstitial wait in seconds (the ad waiting screen's countdown).
  virtual float TimeLoadInter() const = 0;
};

// The analytics events the screens send, beside the button event of flow::AnalyticsRole.
class ScreenAnalyticsRole {
 public:
  virtual ~ScreenAnalyticsRole() = default;
  virtual void LevelSuccess(int mode, int level, int car, int stars, int seconds) = 0;
  virtual void ScreenWinShow(int mode, int level, int car) = 0;
  virtual void ScreenWinNext(int mode, int level, int car) = 0;
  virtual void ScreenFail(int mode, int level, int car) = 0;
  virtual void ScreenFailReplay(int mode, int level, int car) = 0;
  virtual void LevelRestart(int mode, int level, int car) = 0;
  virtual void LevelRevive(int mode, int level, int car, std::string_view cause) = 0;
  virtual void EarnVirtualCurrency(int amount, std::string_view name) = 0;
};

// The garage screen's coin display (refreshed after a claim pays).
class GarageCurrencyRole {
 public:
  virtual ~GarageCurrencyRole() = default;
  virtual void UpdateCurrency() = 0;
};

// The taxi and police-chase side of the level controller, built with those modes.
class LevelModesRole {
 public:
  virtual ~LevelModesRole() = default;
  virtual void MissonBackCity() = 0;
  virtual void TaxiModeBackCity() = 0;
  virtual void TaxiModeReplay() = 0;
  virtual void ResetVariableTaxiMode() = 0;
  // The police-chase hint ends (the seat belt was fastened).
  virtual void CanclePoliceTut() = 0;
  // The running taxi job's reward and time limit, and the time it took; false without a job.
  virtual bool TaxiJob(int& baseGold, float& baseTime, float& timeTaxiMode) const = 0;
};

namespace screens {

inline LevelModesRole* LevelModes() { return flow::Seam<LevelModesRole>::Get(); }

inline ScreenAdsRole* Ads() { return flow::Seam<ScreenAdsRole>::Get(); }
inline ScreenAnalyticsRole* Analytics() { return flow::Seam<ScreenAnalyticsRole>::Get(); }
// The button event `name` with the level number, when analytics exist.
void ClickButton(std::string_view name, int level);
// The interstitial `placement` when `allowed` and the waiting screen exists; `then` runs once it
// closes, or at once without one.
void ShowInter(std::string_view placement, bool allowed, std::function<void()> then);

}  // namespace screens

namespace screens {

// The analytics events of purchases and of the home screen's offers.
class ShopAnalyticsRole {
 public:
  virtual ~ShopAnalyticsRole() = default;
  virtual void ScreenHomeClick(std::string_view name) = 0;
  // A car unlocked: `how` is "Coins" or "Ads".
  virtual void BuyCar(int mode, int level, int carId, std::string_view how) = 0;
  virtual void SpendVirtualCurrency(int amount, std::string_view name) = 0;
};

// The notice of a newly unlocked mode (the screen manager's ExamTutorial, not built yet),
// reached through a dynamic_cast on that screen.
class ModeNoticeRole {
 public:
  virtual ~ModeNoticeRole() = default;
  // The mode whose tutorial the notice leads into; `nextLevel`: the win screen's next level
  // follows when the notice closes.
  virtual void SetUpNotice(LEVEL_MODE mode, bool nextLevel) = 0;
};

}  // namespace screens
