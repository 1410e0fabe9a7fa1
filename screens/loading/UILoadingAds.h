#pragma once
// The small countdown shown while an advertisement is being fetched.
#include "core/ui/PopupBase.h"
#include "platform/ui/Graphics.h"

class UILoadingAds : public PopupBase {
 public:
  ENGINE_TYPE(UILoadingAds)
  engine::Handle<engine::ui::Text> txtTime;
  engine::Handle<engine::ui::Image> imgFill;
  float currentTime = 0;

  static void Describe(engine::content::Fields<UILoadingAds>& f) {
    DescribePopup(f);
    f.Add("txtTime", &UILoadingAds::txtTime).Add("imgFill", &UILoadingAds::imgFill);
  }
  void OnEnable() override;
  void OnUpdate() override;
};
