#include "core/ui/UIToast.h"

ENGINE_REGISTER(UIToast)

engine::Handle<UIToast> UIToast::Instance;

void UIToast::OnCreate() {
  PopupBase::OnCreate();
  Instance = this;
}

void UIToast::Toast(const std::string& text, float durationAutoHide, const std::string& iconSprite) {
  if (engine::ui::Image* image = icon.get(); image != nullptr && !iconSprite.empty()) image->sprite = iconSprite;
  if (engine::ui::Text* label = message.get()) label->text = text;
  StopAllRoutines();
  engine::Handle<engine::AudioSource> sound = audioSource;
  Show(true, [sound] {
    if (engine::AudioSource* s = sound.get()) s->Play();
  });
  elapsedTime = durationAutoHide;
  StartRoutine(AutoHide());
}

engine::Routine UIToast::AutoHide() {
  co_await engine::WaitGameSeconds(elapsedTime);
  Hide(true);
}
