#include "platform/input/EventSystem.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/math/Matrix4x4.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentKinds.h"

namespace platform {

namespace {

using ui::PointerEventType;

bool HasHandler(const SceneObject& object, PointerEventType type) {
  for (const auto& c : object.components()) {
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    if (const auto* h = dynamic_cast<const ui::PointerHandler*>(c.get()); h && h->HandlesPointer(type)) return true;
  }
  return false;
}

// The first object from `from` upwards that handles `type`.
SceneObject* FindHandler(SceneObject* from, PointerEventType type) {
  for (SceneObject* o = from; o != nullptr; o = o->parent()) {
    if (HasHandler(*o, type)) return o;
  }
  return nullptr;
}

void Send(SceneObject* object, PointerEventType type, ui::PointerInfo& data) {
  if (object == nullptr || !object->alive()) return;
  std::vector<Handle<Component>> targets;
  for (const auto& c : object->components()) {
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    if (const auto* h = dynamic_cast<const ui::PointerHandler*>(c.get()); h && h->HandlesPointer(type)) {
      targets.emplace_back(c.get());
    }
  }
  for (const auto& target : targets) {
    if (Component* c = target.get()) dynamic_cast<ui::PointerHandler*>(c)->OnPointerEvent(type, data);
  }
}

Vector2 ScreenSize() {
  return {static_cast<float>(Application::ScreenWidth()), static_cast<float>(Application::ScreenHeight())};
}

// One object's place during the walk: its local space carried into its root canvas's space, and
// the rectangle its children are laid out in. Worked out once per object from its parent's, so a
// deep tree costs no more per widget than a flat one.
struct Frame {
  Matrix4x4 toCanvas = Matrix4x4::identity();
  bool rect = false;
  Vector2 size;  // of the rectangle (rect objects only)
  Vector2 pivot{0.5f, 0.5f};
};

Frame ChildFrame(const SceneObject& child, const Frame& parent) {
  // A rectangle outside any parent rectangle is laid out in the screen, as RectTransform does.
  const Vector2 parentSize = parent.rect ? parent.size : ScreenSize();
  const Vector2 parentPivot = parent.rect ? parent.pivot : Vector2{0.5f, 0.5f};
  const Transform& t = child.transform();
  Frame frame;
  Vector3 local;
  if (const RectTransform* rect = child.rectTransform()) {
    frame.rect = true;
    frame.size = rect->SizeIn(parentSize);
    frame.pivot = rect->pivot();
    local = rect->LocalPositionIn(parentSize, parentPivot);
  } else {
    local = t.localPosition();
  }
  frame.toCanvas = parent.toCanvas * Matrix4x4::TRS(local, t.localRotation(), t.localScale());
  return frame;
}

struct Walk {
  Vector2 point;
  std::vector<RaycastHit>* hits;
  ui::ComponentKinds<ui::Graphic, ui::CanvasGroup, ui::RectMask2D> kinds;
  // Canvas space to screen pixels: (p - canvasMin) * scale.
  Vector2 canvasMin;
  float scale = 1;

  // The root frame of a canvas, and the mapping of its space to the screen (see ui::ScreenRect).
  Frame Begin(const ui::Canvas& canvas) {
    Frame frame;
    if (const RectTransform* rect = canvas.owner().rectTransform()) {
      frame.rect = true;
      frame.size = rect->size();
      frame.pivot = rect->pivot();
      canvasMin = rect->rectMin();
      scale = canvas.scaleFactor();
    } else {
      // Without a rect the canvas's world units are pixels around the screen centre.
      for (const SceneObject* o = &canvas.owner(); o != nullptr; o = o->parent()) {
        const Transform& t = o->transform();
        frame.toCanvas = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale()) * frame.toCanvas;
      }
      canvasMin = ScreenSize() * -0.5f;
      scale = 1;
    }
    return frame;
  }

  // The screen rectangle covered by a rect object: the bounds of its corners.
  Rect ScreenArea(const Frame& frame) const {
    const Vector2 min{-frame.size.x * frame.pivot.x, -frame.size.y * frame.pivot.y};
    const Vector2 max = min + frame.size;
    const Vector3 corners[4] = {{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}};
    Vector2 lo{1e30f, 1e30f};
    Vector2 hi{-1e30f, -1e30f};
    for (const Vector3& corner : corners) {
      const Vector3 p = frame.toCanvas.MultiplyPoint3x4(corner);
      const Vector2 screen = (Vector2{p.x, p.y} - canvasMin) * scale;
      lo = Vector2::Min(lo, screen);
      hi = Vector2::Max(hi, screen);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
  }

  void Visit(SceneObject& object, const Frame& frame, bool hasClip, const Rect& clip) {
    if (!object.effectiveActive()) return;
    if (const auto* group = kinds.First<ui::CanvasGroup>(object); group && group->enabled() && !group->blocksRaycasts) {
      return;
    }
    Rect area;
    bool haveArea = false;
    Rect nextClip = clip;
    bool nextHasClip = hasClip;
    if (frame.rect) {
      if (const auto* mask = kinds.First<ui::RectMask2D>(object); mask && mask->enabled()) {
        area = ScreenArea(frame);
        haveArea = true;
        nextClip = hasClip ? Rect::MinMaxRect(std::max(clip.xMin(), area.xMin()), std::max(clip.yMin(), area.yMin()),
                                              std::min(clip.xMax(), area.xMax()), std::min(clip.yMax(), area.yMax()))
                           : area;
        nextHasClip = true;
      }
      for (const auto& c : object.components()) {
        ui::Graphic* g = c->alive() ? kinds.As<ui::Graphic>(*c) : nullptr;
        if (g == nullptr || !g->enabled() || !g->raycastTarget) continue;
        if (hasClip && !clip.Contains(point)) break;
        if (!haveArea) {
          area = ScreenArea(frame);
          haveArea = true;
        }
        if (area.Contains(point)) {
          hits->push_back({g, &object});
          break;
        }
      }
    }
    for (const auto& child : object.children()) {
      if (child->effectiveActive()) Visit(*child, ChildFrame(*child, frame), nextHasClip, nextClip);
    }
  }
};

}  // namespace

EventSystem& EventSystem::Get() { return Engine::Current().System<EventSystem>(); }

std::vector<RaycastHit> EventSystem::RaycastAll(const Vector2& screen) {
  ui::CanvasSystem& canvases = ui::CanvasSystem::Get();
  canvases.EnsureUpdated();
  std::vector<RaycastHit> hits;
  Walk walk{screen, &hits, {}};
  for (ui::Canvas* canvas : canvases.DrawOrder()) {
    const Frame root = walk.Begin(*canvas);
    walk.Visit(canvas->owner(), root, false, {});
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

SceneObject* EventSystem::Raycast(const Vector2& screen) {
  const auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().object;
}

bool EventSystem::IsPointerOverUI() {
  const Vector2 at = Input::touchTotal() > 0 ? Input::TouchAt(0).position : Input::mousePosition();
  return Get().IsOverUI(at);
}

void EventSystem::Hover(Pointer& p, SceneObject* hit) {
  std::vector<Handle<SceneObject>> chain;
  for (SceneObject* o = hit; o != nullptr; o = o->parent()) chain.emplace_back(o);
  auto contains = [](const std::vector<Handle<SceneObject>>& list, SceneObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Handle<SceneObject>& h) { return h.get() == o; });
  };
  const auto old = p.hovered;
  p.hovered = chain;
  p.data.pointerEnter = hit;
  for (const auto& h : old) {
    if (SceneObject* o = h.get(); o != nullptr && !contains(chain, o)) Send(o, PointerEventType::Exit, p.data);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (SceneObject* o = it->get(); o != nullptr && !contains(old, o)) Send(o, PointerEventType::Enter, p.data);
  }
}

void EventSystem::Down(Pointer& p, SceneObject* hit) {
  p.pressed = true;
  p.data.pressPosition = p.data.position;
  p.data.dragging = false;
  p.click = FindHandler(hit, PointerEventType::Click);
  SceneObject* press = FindHandler(hit, PointerEventType::Down);
  p.press = press != nullptr ? press : p.click.get();
  p.data.pointerPress = p.press;
  p.drag = FindHandler(hit, PointerEventType::Drag);
  if (press != nullptr) Send(press, PointerEventType::Down, p.data);
}

void EventSystem::Moved(Pointer& p) {
  SceneObject* drag = p.drag.get();
  if (drag == nullptr) return;
  if (!p.data.dragging && (p.data.position - p.data.pressPosition).lengthSquared() >= dragThreshold * dragThreshold) {
    p.data.dragging = true;
    Send(drag, PointerEventType::BeginDrag, p.data);
    // A drag taken by another object ends the press: no click follows.
    if (p.press.get() != nullptr && p.press.get() != drag) {
      Send(p.press.get(), PointerEventType::Up, p.data);
      p.press.reset();
      p.click.reset();
    }
  }
  if (p.data.dragging) Send(drag, PointerEventType::Drag, p.data);
}

void EventSystem::Up(Pointer& p, SceneObject* hit) {
  if (SceneObject* press = p.press.get()) Send(press, PointerEventType::Up, p.data);
  SceneObject* click = p.click.get();
  if (click != nullptr && FindHandler(hit, PointerEventType::Click) == click) {
    Send(click, PointerEventType::Click, p.data);
  }
  if (p.data.dragging) {
    if (SceneObject* drag = p.drag.get()) Send(drag, PointerEventType::EndDrag, p.data);
  }
  p.pressed = false;
  p.data.dragging = false;
  p.press.reset();
  p.click.reset();
  p.drag.reset();
  p.data.pointerPress.reset();
}

void EventSystem::Process(const std::vector<Touch>& touches) {
  if (touches.empty() && pointers_.empty()) return;
  for (const Touch& t : touches) {
    Pointer& p = pointers_[t.fingerId];
    p.data.pointerId = t.fingerId;
    p.data.delta = p.pressed ? t.deltaPosition : Vector2::zero();
    p.data.position = t.position;
    SceneObject* hit = Raycast(t.position);
    if (!p.pressed) {
      // A touch seen for the first time (possibly lifted in the same frame) presses first.
      Hover(p, hit);
      Down(p, hit);
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
    } else {
      Hover(p, hit);
      if (!(t.deltaPosition == Vector2::zero())) Moved(p);
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Up(p, hit);
      Hover(p, nullptr);  // a lifted finger leaves everything
    }
  }
  std::erase_if(pointers_, [&touches](const auto& entry) {
    return !entry.second.pressed &&
           std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
  });
}

}  // namespace platform
