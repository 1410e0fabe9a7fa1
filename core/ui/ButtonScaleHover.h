#pragma once
// A button that grows a little while the pointer is over it.
#include "platform/content/Fields.h"
#include "platform/ui/EventTrigger.h"

class ButtonScaleHover : public engine::Component {
 public:
  ENGINE_TYPE(ButtonScaleHover)
  engine::Handle<engine::ui::EventTrigger> trigger;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Grow();
  void Shrink();
};
