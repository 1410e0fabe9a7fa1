#pragma once
// A button that grows a little while the pointer is over it.
#include "platform/content/Fields.h"
#include "platform/ui/EventTrigger.h"

namespace core {

class ButtonScaleHover : public platform::Component {
 public:
  ENGINE_TYPE(ButtonScaleHover)
  platform::Handle<platform::ui::EventTrigger> trigger;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Grow();
  void Shrink();
};

}  // namespace core
