#pragma once
// A short message that shows itself and hides again after a while of game time.
#include <string>

#include "core/ui/PopupBase.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Graphics.h"

namespace core {

class UIToast : public PopupBase {
 public:
  ENGINE_TYPE(UIToast)
  static platform::Handle<UIToast> Instance;
  platform::Handle<platform::ui::Image> icon;
  platform::Handle<platform::ui::Text> message;
  platform::Handle<platform::AudioSource> audioSource;
  float elapsedTime = 0;
  static void Describe(platform::content::Fields<UIToast>& f) {
    DescribePopup(f);
    f.Add("icon", &UIToast::icon).Add("message", &UIToast::message).Add("audioSource", &UIToast::audioSource);
  }

  // Shows `text` for `durationAutoHide` seconds of game time; a toast still up is replaced.
  void Toast(const std::string& text, float durationAutoHide, const std::string& iconSprite = {});
  void OnCreate() override;

 private:
  platform::Routine AutoHide();
};

}  // namespace core
