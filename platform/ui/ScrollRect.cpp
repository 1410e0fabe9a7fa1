#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace platform::ui {

ENGINE_REGISTER(ScrollRect)

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return owner().rectTransform();
}

Rect ScrollRect::ViewBounds() const {
  const RectTransform* view = viewRect();
  if (view == nullptr) return {};
  return Rect(view->rectMin(), view->size());
}

Rect ScrollRect::ContentBounds() const {
  const RectTransform* view = viewRect();
  const RectTransform* c = content.get();
  if (view == nullptr || c == nullptr) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Vector2 lo{1e30f, 1e30f};
  Vector2 hi{-1e30f, -1e30f};
  for (const Vector3& corner : corners) {
    const Vector3 p = view->InverseTransformPoint(corner);
    lo = Vector2::Min(lo, {p.x, p.y});
    hi = Vector2::Max(hi, {p.x, p.y});
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

float ScrollRect::Normalized(int axis) const {
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds();
  const float viewMin = view.min()[axis];
  const float contentMin = bounds.min()[axis];
  const float room = bounds.size()[axis] - view.size()[axis];
  if (room <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / room;
}

void ScrollRect::SetNormalized(int axis, float value) {
  if (content.get() == nullptr || viewRect() == nullptr) return;
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds();
  const float room = bounds.size()[axis] - view.size()[axis];
  const float wantedMin = view.min()[axis] - value * room;
  const float shift = wantedMin - bounds.min()[axis];
  if (std::abs(shift) < 0.001f) return;
  Vector2 delta;
  delta[axis] = shift;
  RectTransform& c = *content;
  const Vector3 world = viewRect()->TransformVector({delta.x, delta.y, 0});
  const Transform* parent = c.parent();
  const Vector3 local = parent != nullptr ? parent->InverseTransformVector(world) : world;
  c.set_anchoredPosition(c.anchoredPosition() + Vector2{local.x, local.y});
  onValueChanged.Invoke();
}

void ScrollRect::set_normalizedPosition(const Vector2& p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}

void ScrollRect::MoveContent(Vector2 delta) {
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  RectTransform* c = content.get();
  if (c == nullptr || viewRect() == nullptr) return;
  const Vector2 before = c->anchoredPosition();
  c->set_anchoredPosition(before + delta);
  // Keep the content covering the view (or pinned to its start when smaller).
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds();
  Vector2 fix;
  for (int axis = 0; axis < 2; ++axis) {
    const float room = bounds.size()[axis] - view.size()[axis];
    if (room <= 0) {
      // Smaller than the view: horizontal lists rest at the left, vertical ones at the top.
      fix[axis] = axis == 0 ? view.min()[0] - bounds.min()[0] : view.max()[1] - bounds.max()[1];
    } else if (bounds.min()[axis] > view.min()[axis]) {
      fix[axis] = view.min()[axis] - bounds.min()[axis];
    } else if (bounds.max()[axis] < view.max()[axis]) {
      fix[axis] = view.max()[axis] - bounds.max()[axis];
    }
  }
  if (!horizontal) fix.x = 0;
  if (!vertical) fix.y = 0;
  c->set_anchoredPosition(c->anchoredPosition() + fix);
  if (!(c->anchoredPosition() == before)) onValueChanged.Invoke();
}

bool ScrollRect::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::BeginDrag || type == PointerEventType::Drag || type == PointerEventType::EndDrag;
}

void ScrollRect::OnPointerEvent(PointerEventType type, PointerInfo& data) {
  if (!isActiveAndEnabled()) return;
  switch (type) {
    case PointerEventType::BeginDrag:
      dragging_ = true;
      break;
    case PointerEventType::Drag: {
      if (!dragging_) break;
      const RectTransform* view = viewRect();
      if (view == nullptr) break;
      const Vector2 now = ScreenToLocal(*view, data.position);
      const Vector2 before = ScreenToLocal(*view, data.position - data.delta);
      MoveContent(now - before);
      break;
    }
    case PointerEventType::EndDrag:
      dragging_ = false;
      break;
    default:
      break;
  }
}

}  // namespace platform::ui
