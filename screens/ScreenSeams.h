#pragma once
// What the screens reach outside themselves: the running level controller, the ad facade and the
// interstitial waiting screen. Each reads as none while its component is not there (a scene
// without the services, a menu without a level); the screens then skip the call and carry on
// (a missing ad never stops a screen).
#include <functional>
#include <string>
#include <string_view>

#include "core/data/GameEnums.h"
#include "core/flow/Services.h"
#include "platform/render/Camera.h"
#include "services/ads/AdsController.h"

namespace level {
class LevelController;
}

namespace screens {

// The running level controller (the taxi jobs', missions' and police chase's side), or none.
level::LevelController* LevelModes();

// The ad facade, or none.
inline services::AdsController* Ads() { return services::AdsController::Instance.get(); }
// The interstitial wait in seconds: the ad waiting screen's countdown.
float TimeLoadInter();
// The interstitial `placement` when `allowed` and the waiting screen exists; `then` runs once it
// closes, or at once without one.
void ShowInter(std::string_view placement, bool allowed, std::function<void()> then);

}  // namespace screens
