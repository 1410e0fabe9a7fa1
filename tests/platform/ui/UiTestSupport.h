#pragma once
// Small builders for user-interface trees in tests. The screen is 1000 x 500 pixels and the
// canvas is laid out in screen pixels, so a rect at anchored position (x, y) with the default
// centre anchors and pivot covers the screen point (500 + x, 250 + y).
#include "platform/app/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"

namespace ui_test {

inline platform::SceneObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
  platform::Application::SetScreenSize(1000, 500);
  auto* object = platform::SceneObject::Create(name, nullptr, true);
  object->Attach<platform::ui::Canvas>()->sortingOrder = sortingOrder;
  return object;
}

inline platform::SceneObject* MakeRect(const char* name, platform::SceneObject* parent, platform::Vector2 position,
                                     platform::Vector2 size) {
  auto* object = platform::SceneObject::Create(name, parent, true);
  object->rectTransform()->set_anchoredPosition(position);
  object->rectTransform()->set_sizeOffset(size);
  return object;
}

// A rect with an image, so the pointer can hit it.
inline platform::SceneObject* MakeImage(const char* name, platform::SceneObject* parent, platform::Vector2 position,
                                      platform::Vector2 size) {
  auto* object = MakeRect(name, parent, position, size);
  object->Attach<platform::ui::Image>();
  return object;
}

}  // namespace ui_test
