#include "core/ui/UIToast.h"

namespace core {

ENGINE_REGISTER(UIToast)

platform::Handle<UIToast> UIToast::Instance;

void UIToast::OnCreate() {
  PopupBase::OnCreate();
  Instance = this;
}

void UIToast::Toast(const std::string& text, float durationAutoHide, const std::string& iconSprite) {
  if (platform::ui::Image* image = icon.get(); image != nullptr && !iconSprite.empty()) image->sprite = iconSprite;
  if (platform::ui::Text* label = message.get()) label->text = text;
  StopAllRoutines();
  platform::Handle<platform::AudioSource> sound = audioSource;
  Show(true, [sound] {
    if (platform::AudioSource* s = sound.get()) s->Play();
  });
  elapsedTime = durationAutoHide;
  StartRoutine(AutoHide());
}

platform::Routine UIToast::AutoHide() {
  co_await platform::WaitGameSeconds(elapsedTime);
  Hide(true);
}

}  // namespace core
