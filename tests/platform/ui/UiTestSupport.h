#pragma once
// Small builders for user-interface trees in tests. The screen is 1000 x 500 pixels and the
// canvas is laid out in screen pixels, so a rect at anchored position (x, y) with the default
// centre anchors and pivot covers the screen point (500 + x, 250 + y).
#include "platform/app/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"

namespace ui_test {

inline engine::SceneObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
  engine::Application::SetScreenSize(1000, 500);
  auto* object = engine::SceneObject::Create(name, nullptr, true);
  object->Attach<engine::ui::Canvas>()->sortingOrder = sortingOrder;
  return object;
}

inline engine::SceneObject* MakeRect(const char* name, engine::SceneObject* parent, engine::Vector2 position,
                                     engine::Vector2 size) {
  auto* object = engine::SceneObject::Create(name, parent, true);
  object->rectTransform()->set_anchoredPosition(position);
  object->rectTransform()->set_sizeOffset(size);
  return object;
}

// A rect with an image, so the pointer can hit it.
inline engine::SceneObject* MakeImage(const char* name, engine::SceneObject* parent, engine::Vector2 position,
                                      engine::Vector2 size) {
  auto* object = MakeRect(name, parent, position, size);
  object->Attach<engine::ui::Image>();
  return object;
}

}  // namespace ui_test
