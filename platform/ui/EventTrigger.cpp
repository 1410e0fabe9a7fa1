#include "platform/ui/EventTrigger.h"

#include <algorithm>

namespace platform::ui {

ENGINE_REGISTER(EventTrigger)

namespace {
constexpr const char* kNames[] = {"PointerEnter", "PointerExit", "PointerDown", "PointerUp",
                                  "PointerClick", "BeginDrag",   "Drag",        "EndDrag"};

EventTriggerType ToTrigger(PointerEventType type) {
  switch (type) {
    case PointerEventType::Enter:
      return EventTriggerType::PointerEnter;
    case PointerEventType::Exit:
      return EventTriggerType::PointerExit;
    case PointerEventType::Down:
      return EventTriggerType::PointerDown;
    case PointerEventType::Up:
      return EventTriggerType::PointerUp;
    case PointerEventType::Click:
      return EventTriggerType::PointerClick;
    case PointerEventType::BeginDrag:
      return EventTriggerType::BeginDrag;
    case PointerEventType::Drag:
      return EventTriggerType::Drag;
    case PointerEventType::EndDrag:
      return EventTriggerType::EndDrag;
  }
  return EventTriggerType::PointerClick;
}
}  // namespace

void EventTrigger::Entry::Describe(content::Fields<Entry>& f) {
  f.Custom("eventID", [](Entry& self, const content::Json& json, content::LoadContext& ctx) {
     if (json.is_number_integer()) {
       const int v = json.get<int>();
       if (v < 0 || v > 7) ctx.Fail("unknown pointer event");
       self.eventID = static_cast<EventTriggerType>(v);
       return;
     }
     if (!json.is_string()) ctx.Fail("expected a pointer event name");
     const std::string name = json.get<std::string>();
     const auto* it = std::find(std::begin(kNames), std::end(kNames), name);
     if (it == std::end(kNames)) ctx.Fail("unknown pointer event '" + name + "'");
     self.eventID = static_cast<EventTriggerType>(it - std::begin(kNames));
   }).Add("callback", &Entry::callback);
}

void EventTrigger::Add(EventTriggerType type, std::function<void(const PointerInfo&)> listener) {
  Entry& entry = triggers.emplace_back();
  entry.eventID = type;
  entry.callback.AddListener(std::move(listener));
}

bool EventTrigger::HandlesPointer(PointerEventType type) const {
  const EventTriggerType wanted = ToTrigger(type);
  return std::any_of(triggers.begin(), triggers.end(), [wanted](const Entry& e) { return e.eventID == wanted; });
}

void EventTrigger::OnPointerEvent(PointerEventType type, PointerInfo& data) {
  if (!isActiveAndEnabled()) return;
  const EventTriggerType wanted = ToTrigger(type);
  // Listeners may change the list (a button clearing its entries when it hides), so walk by index.
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (triggers[i].eventID != wanted) continue;
    const auto callback = triggers[i].callback;  // a copy survives the list being cleared
    callback.Invoke(data);
  }
}

}  // namespace platform::ui
