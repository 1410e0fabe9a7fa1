#pragma once
// What the level's screens (HUD, loading cards, win and fail screens, claims) ask of parts of the
// game that are built elsewhere or later: the analytics events of the screens, the garage's coin
// display and the taxi and police side of the level. The ad facade is reached through its own
// role (services::ScreenAdsRole). Each role is registered by the real
// component with flow::Seam<Role>::Register(*this, *this); while none is registered the screens
// skip the call and carry on (a missing ad never stops a screen).
#include <functional>
#include <string>
#include <string_view>

#include "core/data/GameEnums.h"
#include "core/flow/Services.h"
#include "platform/render/Camera.h"
#include "services/ads/AdSeams.h"

// The analytics events the screens send, beside the button event of flow::AnalyticsRole.
namespace screens {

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

// The on-screen arrow towards a taxi job's target (the taxi missions' marker component).
class ArrowMarkerRole {
 public:
  virtual ~ArrowMarkerRole() = default;
  virtual void SetUp(platform::Transform* current, platform::Transform* target, platform::Camera* cam) = 0;
};

inline LevelModesRole* LevelModes() { return core::flow::Seam<LevelModesRole>::Get(); }

inline services::ScreenAdsRole* Ads() { return core::flow::Seam<services::ScreenAdsRole>::Get(); }
// The analytics role registered (a test's recorder), else the game's analytics sender.
ScreenAnalyticsRole* Analytics();
// The interstitial wait in seconds: the ad waiting screen's countdown.
float TimeLoadInter();
// The button event `name` with the level number, when analytics exist.
void ClickButton(std::string_view name, int level);
// The interstitial `placement` when `allowed` and the waiting screen exists; `then` runs once it
// closes, or at once without one.
void ShowInter(std::string_view placement, bool allowed, std::function<void()> then);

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
  virtual void SetUpNotice(core::LEVEL_MODE mode, bool nextLevel) = 0;
};

}  // namespace screens
