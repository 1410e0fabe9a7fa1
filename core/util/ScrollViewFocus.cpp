#include "core/util/ScrollViewFocus.h"

#include <algorithm>

#include "platform/core/Time.h"

engine::Vector2 ScrollViewFocus::CalculateFocusedScrollPosition(engine::ui::ScrollRect& scrollView,
                                                                engine::Vector2 focusPoint) {
  engine::Vector2 normalized = scrollView.normalizedPosition();
  engine::RectTransform* content = scrollView.content.get();
  if (content == nullptr) return normalized;
  const auto* parent = dynamic_cast<const engine::RectTransform*>(content->parent());
  const engine::Vector2 parentSize = parent != nullptr ? parent->size() : content->parentSize();
  const engine::Vector2 contentSize = content->size();
  const engine::Vector3 scale = content->localScale();
  const float scales[2] = {scale.x, scale.y};
  const bool scrolls[2] = {scrollView.horizontal, scrollView.vertical};
  for (int axis = 0; axis < 2; ++axis) {
    const float scaled = contentSize[axis] * scales[axis];
    if (!scrolls[axis] || scaled <= parentSize[axis]) continue;
    normalized[axis] = std::clamp(
        (focusPoint[axis] * scales[axis] - parentSize[axis] * 0.5f) / (scaled - parentSize[axis]), 0.0f, 1.0f);
  }
  return normalized;
}

engine::Vector2 ScrollViewFocus::CalculateFocusedScrollPosition(engine::ui::ScrollRect& scrollView,
                                                                engine::RectTransform& item) {
  engine::RectTransform* content = scrollView.content.get();
  if (content == nullptr) return scrollView.normalizedPosition();
  const engine::Vector2 centreLocal = item.rectMin() + item.size() * 0.5f;
  const engine::Vector3 world = item.TransformPoint({centreLocal.x, centreLocal.y, 0});
  const engine::Vector3 inContent = content->InverseTransformPoint(world);
  const engine::Vector2 size = content->size();
  const engine::Vector2 pivot = content->pivot();
  return CalculateFocusedScrollPosition(scrollView, {inContent.x + size.x * pivot.x, inContent.y + size.y * pivot.y});
}

void ScrollViewFocus::FocusAtPoint(engine::ui::ScrollRect& scrollView, engine::Vector2 focusPoint) {
  scrollView.set_normalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint));
}

void ScrollViewFocus::FocusOnItem(engine::ui::ScrollRect& scrollView, engine::RectTransform& item) {
  scrollView.set_normalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

engine::Routine ScrollViewFocus::LerpToScrollPositionCoroutine(engine::Handle<engine::ui::ScrollRect> scrollView,
                                                               engine::Vector2 targetNormalizedPos, float speed) {
  if (!scrollView) co_return;
  const engine::Vector2 start = scrollView->normalizedPosition();
  float t = 0;
  while (t < 1) {
    engine::ui::ScrollRect* view = scrollView.get();
    if (view == nullptr) co_return;
    const float eased = 1 - (1 - t) * (1 - t);
    view->set_normalizedPosition(start + (targetNormalizedPos - start) * eased);
    co_await engine::NextFrame();
    t += speed * engine::Time::realDeltaTime();
  }
  if (engine::ui::ScrollRect* view = scrollView.get()) view->set_normalizedPosition(targetNormalizedPos);
}

engine::Routine ScrollViewFocus::FocusAtPointCoroutine(engine::ui::ScrollRect& scrollView, engine::Vector2 focusPoint,
                                                       float speed) {
  return LerpToScrollPositionCoroutine(&scrollView, CalculateFocusedScrollPosition(scrollView, focusPoint), speed);
}

engine::Routine ScrollViewFocus::FocusOnItemCoroutine(engine::ui::ScrollRect& scrollView, engine::Transform& item,
                                                      float speed) {
  auto* rect = dynamic_cast<engine::RectTransform*>(&item);
  const engine::Vector2 target =
      rect != nullptr ? CalculateFocusedScrollPosition(scrollView, *rect) : scrollView.normalizedPosition();
  return LerpToScrollPositionCoroutine(&scrollView, target, speed);
}
