#pragma once
// The small countdown shown while an advertisement is being fetched.
#include "core/ui/PopupBase.h"
#include "platform/ui/Graphics.h"

namespace screens {

class UILoadingAds : public core::PopupBase {
 public:
  ENGINE_TYPE(UILoadingAds)
  platform::Handle<platform::ui::Text> txtTime;
  platform::Handle<platform::ui::Image> imgFill;
  float currentTime = 0;

  static void Describe(platform::content::Fields<UILoadingAds>& f) {
    DescribePopup(f);
    f.Add("txtTime", &UILoadingAds::txtTime).Add("imgFill", &UILoadingAds::imgFill);
  }
  void OnEnable() override;
  void OnUpdate() override;
};

}  // namespace screens
