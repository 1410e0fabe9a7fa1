#include "core/ui/ButtonScaleHover.h"

#include "platform/tween/Tweens.h"

namespace core {

ENGINE_REGISTER(ButtonScaleHover)

void ButtonScaleHover::OnCreate() {
  auto* found = FindComponent<platform::ui::EventTrigger>();
  trigger = found != nullptr ? found : owner().Attach<platform::ui::EventTrigger>();
}

void ButtonScaleHover::OnEnable() {
  transform().set_localScale(platform::Vector3::one());
  platform::ui::EventTrigger* t = trigger.get();
  if (t == nullptr) return;
  platform::Handle<ButtonScaleHover> self(this);
  t->Add(platform::ui::EventTriggerType::PointerEnter, [self](const platform::ui::PointerInfo&) {
    if (ButtonScaleHover* b = self.get()) b->Grow();
  });
  t->Add(platform::ui::EventTriggerType::PointerExit, [self](const platform::ui::PointerInfo&) {
    if (ButtonScaleHover* b = self.get()) b->Shrink();
  });
}

void ButtonScaleHover::Grow() { platform::Tweens::Scale(transform(), 1.1f, 0.2f); }
void ButtonScaleHover::Shrink() { platform::Tweens::Scale(transform(), 1.0f, 0.2f); }

void ButtonScaleHover::OnDisable() {
  platform::Tweens::Kill(transform(), false);
  if (platform::ui::EventTrigger* t = trigger.get()) t->triggers.clear();
}

}  // namespace core
