#include "core/util/Helpers.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/input/EventSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Format.h"

engine::Camera* Helpers::Camera() {
  if (!_camera) _camera = engine::Camera::main();
  return _camera.get();
}

const SharedWait& Helpers::GetWait(float time) { return waitDictionary.try_emplace(time, time).first->second; }

engine::Vector3 Helpers::GetWoldPositionOfCanvasElement(engine::RectTransform& elment, engine::Camera* uiCamera) {
  engine::Camera* camera = uiCamera != nullptr ? uiCamera : Camera();
  const engine::Vector3 position = elment.position();
  if (camera == nullptr) return position;
  const engine::Vector3 screen = camera->WorldToScreenPoint(position);
  const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
  // Where the ray meets the element's plane.
  const engine::Vector3 normal = elment.forward();
  const float facing = engine::Vector3::Dot(ray.direction, normal);
  if (std::abs(facing) < 1e-6f) return position;
  return ray.GetPoint(engine::Vector3::Dot(position - ray.origin, normal) / facing);
}

engine::Vector2 Helpers::WorldToCanvas(engine::ui::Canvas& canvas, const engine::Vector3& world_position,
                                       engine::Camera* camera) {
  if (camera == nullptr) camera = Camera();
  const engine::RectTransform* rect = canvas.owner().rectTransform();
  if (camera == nullptr || rect == nullptr) return {};
  const engine::Vector3 screen = camera->WorldToScreenPoint(world_position);
  const engine::Vector2 viewport{screen.x / static_cast<float>(engine::Application::ScreenWidth()),
                                 screen.y / static_cast<float>(engine::Application::ScreenHeight())};
  const engine::Vector2 size = rect->size();
  return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
}

std::string Helpers::FormatSeconds(float elapsed) {
  const auto n = static_cast<int64_t>(elapsed * 100);
  return engine::StringFormat("{0:00}:{1:00}.{2:00}", {n / 6000, (n % 6000) / 100, n % 100});
}

std::string Helpers::FormatSecondsUI(float elapsed) {
  const auto n = static_cast<int64_t>(elapsed * 100);
  return engine::StringFormat("{0:00}:{1:00}", {n / 6000, (n % 6000) / 100});
}

std::string Helpers::FormatTimeSpanToHour(std::chrono::seconds timer) {
  const int64_t s = timer.count();
  return engine::StringFormat("{0:00}:{1:00}:{2:00}", {s / 3600, (s % 3600) / 60, s % 60});
}

std::string Helpers::FormatTimeSpanToMinute(std::chrono::seconds timer) {
  const int64_t s = timer.count();
  return engine::StringFormat("{0:00}:{1:00}:{2:00}", {(s % 86400) / 3600, (s % 3600) / 60, s % 60});
}

std::string Helpers::FormatDistance(float distance) { return engine::StringFormat("{0:00.00}km", {distance}); }

bool Helpers::isOverUI() { return engine::EventSystem::IsPointerOverUI(); }

void Helpers::BringChildIntoView(engine::RectTransform& child, engine::RectTransform& contentPanel,
                                 engine::RectTransform& viewport, engine::ui::ScrollRect& scrollRect, bool immediately,
                                 float duration) {
  const engine::Vector3 target{-(viewport.localPosition().x + child.localPosition().x), contentPanel.localPosition().y,
                               0};
  engine::Handle<engine::ui::ScrollRect> scroll(&scrollRect);
  auto clamp = [scroll] {
    engine::ui::ScrollRect* s = scroll.get();
    if (s == nullptr) return;
    const engine::Vector2 p = s->normalizedPosition();
    s->set_normalizedPosition({std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)});
  };
  if (contentPanel.owner().effectiveActive() && !immediately) {
    engine::Tweens::Kill(contentPanel, false);
    engine::Tweens::LocalMove(contentPanel, target, duration).OnUpdate(clamp);
  } else {
    contentPanel.set_localPosition(target);
    clamp();
  }
}
