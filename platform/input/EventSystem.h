#pragma once
// The pointer's way into the user interface: a hit test over the canvases and the dispatch of
// pointer events (enter, exit, down, up, click, drag) to the widgets under each touch.
//
// The hit test walks the root canvases in draw order, each depth-first in hierarchy order, so a
// later sibling lies on top of an earlier one. A graphic is hit when it is a pointer target, active
// and enabled, contains the point, is not under a canvas group that lets the pointer through, and is
// inside every rect mask above it. Events go to the topmost hit: each kind to the first object from
// there upwards that handles it. A press that turns into a drag on another object (a list under a
// button) is no longer a click.
#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Pointer.h"

namespace platform {

struct RaycastHit {
  ui::Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
};

class EventSystem : public EngineSystem {
 public:
  static EventSystem& Get();

  // Every graphic under the screen point, topmost first.
  std::vector<RaycastHit> RaycastAll(const Vector2& screen);
  // The topmost object under the point, or nullptr.
  SceneObject* Raycast(const Vector2& screen);
  // Whether a widget lies under the point.
  bool IsOverUI(const Vector2& screen) { return Raycast(screen) != nullptr; }
  // Whether a widget lies under the pointer (the first touch, else the mouse).
  static bool IsPointerOverUI();

  // Sends the events of this frame's touches (called by the input at the start of each frame).
  void Process(const std::vector<Touch>& touches);

  // Pixels a press must move before it becomes a drag.
  float dragThreshold = 10;

 private:
  struct Pointer {
    ui::PointerInfo data;
    std::vector<Handle<SceneObject>> hovered;  // the hit object and its ancestors
    Handle<SceneObject> press;
    Handle<SceneObject> click;
    Handle<SceneObject> drag;
    bool pressed = false;
  };
  void Hover(Pointer& p, SceneObject* hit);
  void Down(Pointer& p, SceneObject* hit);
  void Moved(Pointer& p);
  void Up(Pointer& p, SceneObject* hit);

  std::map<int, Pointer> pointers_;
};

}  // namespace platform
