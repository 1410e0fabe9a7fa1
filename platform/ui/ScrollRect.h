#pragma once
// A scroll view: a content rect moved inside a viewport by dragging or by its normalised position
// (0 at the left / bottom end of the content, 1 at the right / top end). Content is kept inside
// the viewport's bounds on the axes that scroll.
#include "platform/content/Fields.h"
#include "platform/math/Rect.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/SceneEvent.h"

namespace platform::ui {

class ScrollRect : public Component, public PointerHandler {
 public:
  ENGINE_TYPE(ScrollRect)
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // none: the scroll view's own rect
  bool horizontal = true;
  bool vertical = true;
  SceneEvent<> onValueChanged;
  static void Describe(content::Fields<ScrollRect>& f) {
    f.Add("content", &ScrollRect::content)
        .Add("viewport", &ScrollRect::viewport)
        .Add("horizontal", &ScrollRect::horizontal)
        .Add("vertical", &ScrollRect::vertical)
        .Add("onValueChanged", &ScrollRect::onValueChanged);
  }

  RectTransform* viewRect() const;
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void set_normalizedPosition(const Vector2& p);
  float horizontalNormalizedPosition() const { return Normalized(0); }
  void set_horizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  float verticalNormalizedPosition() const { return Normalized(1); }
  void set_verticalNormalizedPosition(float v) { SetNormalized(1, v); }
  bool dragging() const { return dragging_; }

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, PointerInfo& data) override;

  // Bounds of the content and of the view, in the viewport's local space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;

 private:
  float Normalized(int axis) const;
  void SetNormalized(int axis, float value);
  // Moves the content by `delta` (viewport units) and keeps it within the view.
  void MoveContent(Vector2 delta);
  bool dragging_ = false;
};

}  // namespace platform::ui
