#pragma once
// A button that plays the click sound when pressed.
#include "platform/content/Fields.h"
#include "platform/ui/Selectables.h"

namespace Velto {

class ButtonClick : public engine::Component {
 public:
  ENGINE_TYPE(ButtonClick)
  engine::Handle<engine::ui::Button> mButton;
  void OnCreate() override;
};

}  // namespace Velto
