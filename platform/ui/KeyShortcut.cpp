#include "platform/ui/KeyShortcut.h"

#include "platform/content/Content.h"
#include "platform/ui/Canvas.h"

namespace platform::ui {

ENGINE_REGISTER(KeyShortcut)

void KeyShortcut::Send(PointerEventType type) {
  PointerInfo info;
  info.pointerId = -1;
  info.pointerEnter = &owner();
  info.pointerPress = &owner();
  for (const Handle<Component>& c : [this] {
         std::vector<Handle<Component>> list;
         for (const auto& component : owner().components()) list.emplace_back(component.get());
         return list;
       }()) {
    auto* handler = dynamic_cast<PointerHandler*>(c.get());
    if (handler != nullptr && c->isActiveAndEnabled() && handler->HandlesPointer(type)) {
      Engine::Guard([&] { handler->OnPointerEvent(type, info); });
    }
  }
}

void KeyShortcut::OnUpdate() {
  const bool down = Input::KeyHeld(KeyCodeFromName(key)) && KeyCodeFromName(key) != KeyCode::None;
  if (down == held_) return;
  if (down && !InteractionAllowed(owner())) return;
  held_ = down;
  if (down) {
    Send(PointerEventType::Down);
  } else {
    Send(PointerEventType::Up);
    if (isActiveAndEnabled()) Send(PointerEventType::Click);
  }
}

void KeyShortcut::OnDisable() {
  if (!held_) return;
  held_ = false;
  Send(PointerEventType::Up);
}

}  // namespace platform::ui
