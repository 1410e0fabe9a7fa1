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
  if (key != codeOf_) {
    codeOf_ = key;
    code_ = KeyCodeFromName(key);
  }
  const KeyCode code = code_;
  if (code == KeyCode::None) return;
  const bool down = Input::KeyHeld(code);
  // A release (or a release and a new press) since the last frame ends the held press first.
  if (held_ && (Input::KeyReleased(code) || !down)) Release();
  if (!held_ && (Input::KeyPressed(code) || down)) {
    if (!InteractionAllowed(owner())) return;
    held_ = true;
    Send(PointerEventType::Down);
  }
  // A tap that began and ended between two frames is one whole press.
  if (held_ && !down) Release();
}

void KeyShortcut::Release() {
  held_ = false;
  Send(PointerEventType::Up);
  if (isActiveAndEnabled()) Send(PointerEventType::Click);
}

void KeyShortcut::OnDisable() {
  if (!held_) return;
  held_ = false;
  Send(PointerEventType::Up);
}

}  // namespace platform::ui
