#pragma once
// A short message that shows itself and hides again after a while of game time.
#include <string>

#include "core/ui/PopupBase.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Graphics.h"

class UIToast : public PopupBase {
 public:
  ENGINE_TYPE(UIToast)
  static engine::Handle<UIToast> Instance;
  engine::Handle<engine::ui::Image> icon;
  engine::Handle<engine::ui::Text> message;
  engine::Handle<engine::AudioSource> audioSource;
  float elapsedTime = 0;
  static void Describe(engine::content::Fields<UIToast>& f) {
    DescribePopup(f);
    f.Add("icon", &UIToast::icon).Add("message", &UIToast::message).Add("audioSource", &UIToast::audioSource);
  }

  // Shows `text` for `durationAutoHide` seconds of game time; a toast still up is replaced.
  void Toast(const std::string& text, float durationAutoHide, const std::string& iconSprite = {});
  void OnCreate() override;

 private:
  engine::Routine AutoHide();
};
