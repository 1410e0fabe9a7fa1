#include "core/util/ScrollViewFocus.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace core {

platform::Vector2 ScrollViewFocus::CalculateFocusedScrollPosition(platform::ui::ScrollRect& scrollView,
                                                                platform::Vector2 focusPoint) {
  platform::Vector2 normalized = scrollView.normalizedPosition();
  platform::RectTransform* content = scrollView.content.get();
  if (content == nullptr) return normalized;
  const auto* parent = dynamic_cast<const platform::RectTransform*>(content->parent());
  const platform::Vector2 parentSize = parent != nullptr ? parent->size() : content->parentSize();
  const platform::Vector2 contentSize = content->size();
  const platform::Vector3 scale = content->localScale();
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

platform::Vector2 ScrollViewFocus::CalculateFocusedScrollPosition(platform::ui::ScrollRect& scrollView,
                                                                platform::RectTransform& item) {
  platform::RectTransform* content = scrollView.content.get();
  if (content == nullptr) return scrollView.normalizedPosition();
  const platform::Vector2 centreLocal = item.rectMin() + item.size() * 0.5f;
  const platform::Vector3 world = item.TransformPoint({centreLocal.x, centreLocal.y, 0});
  const platform::Vector3 inContent = content->InverseTransformPoint(world);
  const platform::Vector2 size = content->size();
  const platform::Vector2 pivot = content->pivot();
  return CalculateFocusedScrollPosition(scrollView, {inContent.x + size.x * pivot.x, inContent.y + size.y * pivot.y});
}

void ScrollViewFocus::FocusAtPoint(platform::ui::ScrollRect& scrollView, platform::Vector2 focusPoint) {
  scrollView.set_normalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint));
}

void ScrollViewFocus::FocusOnItem(platform::ui::ScrollRect& scrollView, platform::RectTransform& item) {
  scrollView.set_normalizedPosition(CalculateFocusedScrollPosition(scrollView, item));
}

platform::Routine ScrollViewFocus::LerpToScrollPositionCoroutine(platform::Handle<platform::ui::ScrollRect> scrollView,
                                                               platform::Vector2 targetNormalizedPos, float speed) {
  if (!scrollView) co_return;
  const platform::Vector2 start = scrollView->normalizedPosition();
  float t = 0;
  while (t < 1) {
    platform::ui::ScrollRect* view = scrollView.get();
    if (view == nullptr) co_return;
    const float eased = 1 - (1 - t) * (1 - t);
    view->set_normalizedPosition(start + (targetNormalizedPos - start) * eased);
    co_await platform::NextFrame();
    t += speed * platform::Time::realDeltaTime();
  }
  if (platform::ui::ScrollRect* view = scrollView.get()) view->set_normalizedPosition(targetNormalizedPos);
}

platform::Routine ScrollViewFocus::FocusAtPointCoroutine(platform::ui::ScrollRect& scrollView,
                                                         platform::Vector2 focusPoint, float speed) {
  return LerpToScrollPositionCoroutine(&scrollView, CalculateFocusedScrollPosition(scrollView, focusPoint), speed);
}

platform::Routine ScrollViewFocus::FocusOnItemCoroutine(platform::ui::ScrollRect& scrollView, platform::Transform& item,
                                                      float speed) {
  auto* rect = dynamic_cast<platform::RectTransform*>(&item);
  const platform::Vector2 target =
      rect != nullptr ? CalculateFocusedScrollPosition(scrollView, *rect) : scrollView.normalizedPosition();
  return LerpToScrollPositionCoroutine(&scrollView, target, speed);
}

}  // namespace core
