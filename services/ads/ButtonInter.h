#pragma once
// A scene button that shows an interstitial before its own action. The interstitial's placement
// text is the name of the button's scene object.
#include "platform/content/Fields.h"
#include "platform/ui/SceneEvent.h"
#include "platform/ui/Selectables.h"

namespace services {

class ButtonInter : public platform::Component {
 public:
  ENGINE_TYPE(ButtonInter)
  platform::Handle<platform::ui::Button> _button;
  platform::ui::SceneEvent<> OnInterSuccess;  // the button's action, after the interstitial step

  static void Describe(platform::content::Fields<ButtonInter>& f) {
    f.Add("_button", &ButtonInter::_button).Add("OnInterSuccess", &ButtonInter::OnInterSuccess);
  }

  // Click handler.
  void ShowInter();
  bool requestPending() const { return pending_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::ui::SceneEvent<>::Token clickToken_ = 0;
  bool clickSubscribed_ = false;
  bool pending_ = false;
};

}  // namespace services
