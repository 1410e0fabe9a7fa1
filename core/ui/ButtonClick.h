#pragma once
// A button that plays the click sound when pressed.
#include "platform/content/Fields.h"
#include "platform/ui/Selectables.h"

namespace core {

class ButtonClick : public platform::Component {
 public:
  ENGINE_TYPE(ButtonClick)
  platform::Handle<platform::ui::Button> mButton;
  void OnCreate() override;
};

}  // namespace core
