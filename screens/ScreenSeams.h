#pragma once
// What the level's screens (HUD, loading cards, win and fail screens, claims) ask of parts of the
// game that are built elsewhere or later: the analytics events of the screens, the garage's coin
// display and the taxi and police side of the level. The ad facade is reached through its own
// role (services::ScreenAdsRole). Each role is registered by the real
// component with flow::Register<Role>(*this, *this); while none is registered the screens
// skip the call and carry on (a missing ad never stops a screen).
#include <functional>
#include <string>
#include <string_view>

#include "core/data/GameEnums.h"
#include "core/flow/Services.h"
#include "platform/render/Camera.h"
#include "services/ads/AdSeams.h"

// The taxi and police-chase side of the level controller, built with those modes.
namespace screens {

class LevelModesRole {
 public:
  virtual ~LevelModesRole() = default;
  virtual void MissonBackCity() = 0;
  virtual void TaxiModeBackCity() = 0;
  virtual void TaxiModeReplay() = 0;
  virtual void ResetVariableTaxiMode() = 0;
  // Sets the running open-world mission up again for its replay (the loading card then loads it).
  virtual void LoadOpenWorldMission() {}
  // The police-chase hint ends (the seat belt was fastened).
  virtual void CanclePoliceTut() = 0;
  // The running taxi job's reward and time limit, and the time it took; false without a job.
  virtual bool TaxiJob(int& baseGold, float& baseTime, float& timeTaxiMode) const = 0;
};

inline LevelModesRole* LevelModes() { return core::flow::Find<LevelModesRole>(); }

inline services::ScreenAdsRole* Ads() { return core::flow::Find<services::ScreenAdsRole>(); }
// The interstitial wait in seconds: the ad waiting screen's countdown.
float TimeLoadInter();
// The interstitial `placement` when `allowed` and the waiting screen exists; `then` runs once it
// closes, or at once without one.
void ShowInter(std::string_view placement, bool allowed, std::function<void()> then);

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
