#pragma once
// What widgets receive from the pointer: the event data and the handler interface the event
// system looks for on the objects under the pointer.
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"

namespace platform::ui {

enum class PointerEventType { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerInfo {
  int pointerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // since the last event of this pointer
  Vector2 pressPosition;  // where the press began
  bool dragging = false;
  Handle<SceneObject> pointerEnter;  // the topmost object under the pointer
  Handle<SceneObject> pointerPress;  // the object that took the press
};

// Implemented by components that react to the pointer. The event system sends an event to the
// first object, from the one hit upwards, that has a component handling it, and there to every
// component of that object handling it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointer(PointerEventType type) const = 0;
  virtual void OnPointerEvent(PointerEventType type, PointerInfo& data) = 0;
};

// Implemented by components that can make every widget below them inert for a while (a screen
// that is closing, for instance).
class InteractionGate {
 public:
  virtual ~InteractionGate() = default;
  virtual bool AllowsInteraction() const = 0;
};

}  // namespace platform::ui
