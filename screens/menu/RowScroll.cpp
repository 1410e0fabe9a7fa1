#include "screens/menu/RowScroll.h"

#include "platform/tween/Tweens.h"

void RowScroll::Append(engine::Tween& step, const engine::Object* owner) {
  auto* sequence = dynamic_cast<engine::Sequence*>(sequence_.get());
  if (sequence == nullptr || sequence->IsComplete()) {
    sequence = &engine::Tweens::CreateSequence();
    if (owner != nullptr) sequence->SetTarget(owner);
    sequence_ = *sequence;
  }
  sequence->Append(step);
}

void RowScroll::Next(engine::RectTransform* content, const engine::ui::ScrollRect* view, const engine::Object* owner) {
  if (content == nullptr || view == nullptr || view->horizontalNormalizedPosition() >= 1) return;
  Append(engine::Tweens::AnchorPosX(*content, content->anchoredPosition().x - kStep, kStepTime), owner);
}

void RowScroll::Previous(engine::RectTransform* content, const engine::ui::ScrollRect* view,
                         const engine::Object* owner) {
  if (content == nullptr || view == nullptr || view->horizontalNormalizedPosition() <= 0) return;
  Append(engine::Tweens::AnchorPosX(*content, content->anchoredPosition().x + kStep, kStepTime), owner);
}
