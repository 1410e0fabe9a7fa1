#pragma once
// What the level's screens (HUD, loading cards, win and fail screens, claims) ask of parts of the
// game that are built elsewhere or later: the analytics events of the screens and the garage's coin
// display. The ad facade is reached through its own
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

namespace level {
class LevelController;
}

namespace screens {

// The running level controller (the taxi jobs', missions' and police chase's side), or none.
level::LevelController* LevelModes();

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
