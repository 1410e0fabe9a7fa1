#include "core/ui/ButtonScaleHover.h"

#include "platform/tween/Tweens.h"

ENGINE_REGISTER(ButtonScaleHover)

void ButtonScaleHover::OnCreate() {
  auto* found = FindComponent<engine::ui::EventTrigger>();
  trigger = found != nullptr ? found : owner().Attach<engine::ui::EventTrigger>();
}

void ButtonScaleHover::OnEnable() {
  transform().set_localScale(engine::Vector3::one());
  engine::ui::EventTrigger* t = trigger.get();
  if (t == nullptr) return;
  engine::Handle<ButtonScaleHover> self(this);
  t->Add(engine::ui::EventTriggerType::PointerEnter, [self](const engine::ui::PointerInfo&) {
    if (ButtonScaleHover* b = self.get()) b->Grow();
  });
  t->Add(engine::ui::EventTriggerType::PointerExit, [self](const engine::ui::PointerInfo&) {
    if (ButtonScaleHover* b = self.get()) b->Shrink();
  });
}

void ButtonScaleHover::Grow() { engine::Tweens::Scale(transform(), 1.1f, 0.2f); }
void ButtonScaleHover::Shrink() { engine::Tweens::Scale(transform(), 1.0f, 0.2f); }

void ButtonScaleHover::OnDisable() {
  engine::Tweens::Kill(transform(), false);
  if (engine::ui::EventTrigger* t = trigger.get()) t->triggers.clear();
}
