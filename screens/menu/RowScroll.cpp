#include "screens/menu/RowScroll.h"

#include "platform/tween/Tweens.h"

namespace screens {

void RowScroll::Append(platform::Tween& step, const platform::Object* owner) {
  auto* sequence = dynamic_cast<platform::Sequence*>(sequence_.get());
  if (sequence == nullptr || sequence->IsComplete()) {
    sequence = &platform::Tweens::CreateSequence();
    if (owner != nullptr) sequence->SetTarget(owner);
    sequence_ = *sequence;
  }
  sequence->Append(step);
}

void RowScroll::Next(platform::RectTransform* content, const platform::ui::ScrollRect* view,
                     const platform::Object* owner) {
  if (content == nullptr || view == nullptr || view->horizontalNormalizedPosition() >= 1) return;
  Append(platform::Tweens::AnchorPosX(*content, content->anchoredPosition().x - kStep, kStepTime), owner);
}

void RowScroll::Previous(platform::RectTransform* content, const platform::ui::ScrollRect* view,
                         const platform::Object* owner) {
  if (content == nullptr || view == nullptr || view->horizontalNormalizedPosition() <= 0) return;
  Append(platform::Tweens::AnchorPosX(*content, content->anchoredPosition().x + kStep, kStepTime), owner);
}

}  // namespace screens
