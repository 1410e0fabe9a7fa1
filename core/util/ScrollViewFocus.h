#pragma once
// Scrolling a scroll view so that a point or an item of its content is centred where possible.
#include "platform/core/Routine.h"
#include "platform/ui/ScrollRect.h"

class ScrollViewFocus {
 public:
  // The normalised position that centres `focusPoint` (content-local, from the content's
  // bottom-left corner); an axis that does not scroll or whose content fits keeps its position.
  static engine::Vector2 CalculateFocusedScrollPosition(engine::ui::ScrollRect& scrollView, engine::Vector2 focusPoint);
  static engine::Vector2 CalculateFocusedScrollPosition(engine::ui::ScrollRect& scrollView,
                                                        engine::RectTransform& item);
  static void FocusAtPoint(engine::ui::ScrollRect& scrollView, engine::Vector2 focusPoint);
  static void FocusOnItem(engine::ui::ScrollRect& scrollView, engine::RectTransform& item);
  // Eases (out-quad) to the target on the unscaled clock; `speed` is the share of the way per second.
  static engine::Routine LerpToScrollPositionCoroutine(engine::Handle<engine::ui::ScrollRect> scrollView,
                                                       engine::Vector2 targetNormalizedPos, float speed);
  static engine::Routine FocusAtPointCoroutine(engine::ui::ScrollRect& scrollView, engine::Vector2 focusPoint,
                                               float speed);
  static engine::Routine FocusOnItemCoroutine(engine::ui::ScrollRect& scrollView, engine::Transform& item, float speed);
};
