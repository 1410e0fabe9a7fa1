#pragma once
// Scrolling a scroll view so that a point or an item of its content is centred where possible.
#include "platform/core/Routine.h"
#include "platform/ui/ScrollRect.h"

namespace core {

class ScrollViewFocus {
 public:
  // The normalised position that centres `focusPoint` (content-local, from the content's
  // bottom-left corner); an axis that does not scroll or whose content fits keeps its position.
  static platform::Vector2 CalculateFocusedScrollPosition(platform::ui::ScrollRect& scrollView,
                                                          platform::Vector2 focusPoint);
  static platform::Vector2 CalculateFocusedScrollPosition(platform::ui::ScrollRect& scrollView,
                                                        platform::RectTransform& item);
  static void FocusAtPoint(platform::ui::ScrollRect& scrollView, platform::Vector2 focusPoint);
  static void FocusOnItem(platform::ui::ScrollRect& scrollView, platform::RectTransform& item);
  // Eases (out-quad) to the target on the unscaled clock; `speed` is the share of the way per second.
  static platform::Routine LerpToScrollPositionCoroutine(platform::Handle<platform::ui::ScrollRect> scrollView,
                                                       platform::Vector2 targetNormalizedPos, float speed);
  static platform::Routine FocusAtPointCoroutine(platform::ui::ScrollRect& scrollView, platform::Vector2 focusPoint,
                                               float speed);
  static platform::Routine FocusOnItemCoroutine(platform::ui::ScrollRect& scrollView, platform::Transform& item,
                                                float speed);
};

}  // namespace core
