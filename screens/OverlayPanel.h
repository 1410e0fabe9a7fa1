#pragma once
// A notice or tutorial overlay of a screen that its own button closes.
#include "platform/content/Fields.h"

class OverlayPanel : public engine::Component {
 public:
  ENGINE_TYPE(OverlayPanel)
  void Close() { owner().SetActive(false); }
};
