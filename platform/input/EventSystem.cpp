#include "platform/input/EventSystem.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace engine {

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

void Send(SceneObject* object, PointerEventType type, ui::PointerEventData& data) {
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

struct Walk {
  Vector2 point;
  std::vector<RaycastHit>* hits;

  void Visit(SceneObject& object, bool hasClip, const Rect& clip) {
    if (!object.activeInHierarchy()) return;
    if (const auto* group = object.GetComponent<ui::CanvasGroup>();
        group && group->enabled() && !group->blocksRaycasts) {
      return;
    }
    const RectTransform* rect = object.rectTransform();
    Rect area;
    bool haveArea = false;
    Rect nextClip = clip;
    bool nextHasClip = hasClip;
    if (rect != nullptr) {
      if (const auto* mask = object.GetComponent<ui::RectMask2D>(); mask && mask->enabled()) {
        area = ui::ScreenRect(*rect);
        haveArea = true;
        nextClip = hasClip ? Rect::MinMaxRect(std::max(clip.xMin(), area.xMin()), std::max(clip.yMin(), area.yMin()),
                                              std::min(clip.xMax(), area.xMax()), std::min(clip.yMax(), area.yMax()))
                           : area;
        nextHasClip = true;
      }
      for (ui::Graphic* g : object.GetComponents<ui::Graphic>()) {
        if (!g->enabled() || !g->raycastTarget) continue;
        if (hasClip && !clip.Contains(point)) break;
        if (!haveArea) {
          area = ui::ScreenRect(*rect);
          haveArea = true;
        }
        if (area.Contains(point)) {
          hits->push_back({g, &object});
          break;
        }
      }
    }
    for (const auto& child : object.children()) Visit(*child, nextHasClip, nextClip);
  }
};

}  // namespace

EventSystem& EventSystem::Get() { return Engine::Current().System<EventSystem>(); }

std::vector<RaycastHit> EventSystem::RaycastAll(const Vector2& screen) {
  ui::CanvasSystem& canvases = ui::CanvasSystem::Get();
  canvases.EnsureUpdated();
  std::vector<RaycastHit> hits;
  Walk walk{screen, &hits};
  for (ui::Canvas* canvas : canvases.DrawOrder()) walk.Visit(canvas->gameObject(), false, {});
  std::reverse(hits.begin(), hits.end());
  return hits;
}

SceneObject* EventSystem::Raycast(const Vector2& screen) {
  const auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().object;
}

bool EventSystem::IsPointerOverUI() {
  const Vector2 at = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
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
  if (!p.data.dragging && (p.data.position - p.data.pressPosition).sqrMagnitude() >= dragThreshold * dragThreshold) {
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

}  // namespace engine
