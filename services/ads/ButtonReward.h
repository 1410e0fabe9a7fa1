#pragma once
// A scene button that shows a rewarded ad of one reward kind and raises the button's reward
// action when that ad pays out. The payout reaches only the button whose press started the view,
// once per completed view; a view closed early, failed or refused pays nothing and gives the
// button back its normal face with the waiting screen gone.
#include <functional>

#include "core/data/GameEnums.h"
#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/ui/SceneEvent.h"
#include "platform/ui/Selectables.h"

namespace services {

class ButtonReward : public platform::Component {
 public:
  ENGINE_TYPE(ButtonReward)
  bool activeOnEnable = true;
  platform::Handle<platform::ui::Button> _button;
  platform::Handle<platform::SceneObject> Loading;  // spinner while an ad is awaited
  platform::Handle<platform::SceneObject> Content;  // the button's normal face
  core::ADTYPE adType = core::ADTYPE::NONE;
  platform::ui::SceneEvent<> OnRewardSuccess;
  std::function<void()> OnRewardComplete;  // an extra action for the next payout only
  bool rewardLoading = false;
  bool disableCountdown = false;

  static void Describe(platform::content::Fields<ButtonReward>& f);

  // Click handler.
  void ShowReward();
  // The same with an extra action run after OnRewardSuccess when this press pays out.
  void ShowReward(std::function<void()> onSuccess);
  void SetAdsType(int kind) { adType = static_cast<core::ADTYPE>(kind); }
  void ClickSound();
  // The rewarded slot loaded, or the load wait is over.
  void OnRewardLoaded();
  // A view of this button's is in progress (from the show request to its end).
  bool requestPending() const { return requestPending_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Request();
  void Paid();
  void Ended();
  void RestoreFace();

  platform::Event<>::Token loadedToken_ = 0;
  bool loadedSubscribed_ = false;
  platform::ui::SceneEvent<>::Token clickToken_ = 0;
  bool clickSubscribed_ = false;
  bool requestPending_ = false;
};

}  // namespace services
