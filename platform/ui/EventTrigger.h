#pragma once
// Per-object pointer callbacks: a list of entries, each an event kind and the listeners to run.
// Entries are added in code or authored: {"eventID": "PointerDown", "callback": [<listeners>]}.
#include <functional>
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/SceneEvent.h"

namespace platform::ui {

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  BeginDrag = 5,
  Drag = 6,
  EndDrag = 7
};

class EventTrigger : public Component, public PointerHandler {
 public:
  ENGINE_TYPE(EventTrigger)
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    SceneEvent<const PointerInfo&> callback;
    static void Describe(content::Fields<Entry>& f);
  };
  std::vector<Entry> triggers;
  static void Describe(content::Fields<EventTrigger>& f) { f.Add("triggers", &EventTrigger::triggers); }

  // Adds an entry with one listener.
  void Add(EventTriggerType type, std::function<void(const PointerInfo&)> listener);

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, PointerInfo& data) override;
};

}  // namespace platform::ui
