#pragma once
// A key that works a widget as a finger would: pressing the key presses the widget, releasing
// it releases and clicks it. Lets a desktop player reach the on-screen buttons from the keyboard
// (and a gamepad, whose buttons a window maps onto keys).
#include <string>

#include "platform/content/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/Pointer.h"

namespace platform::ui {

class KeyShortcut : public Component {
 public:
  ENGINE_TYPE(KeyShortcut)
  std::string key;  // a key name: "Space", "Escape", "E", "F1", ...
  static void Describe(content::Fields<KeyShortcut>& f) { f.Add("key", &KeyShortcut::key); }

  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Send(PointerEventType type);
  void Release();
  bool held_ = false;
  // The code of `key`, looked up again only when the name changes.
  std::string codeOf_;
  KeyCode code_ = KeyCode::None;
};

}  // namespace platform::ui
