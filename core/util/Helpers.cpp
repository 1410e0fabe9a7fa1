#include "core/util/Helpers.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/input/EventSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Format.h"

namespace core {

platform::Camera* Helpers::Camera() {
  if (!_camera) _camera = platform::Camera::main();
  return _camera.get();
}

const SharedWait& Helpers::GetWait(float time) { return waitDictionary.try_emplace(time, time).first->second; }

platform::Vector3 Helpers::GetWoldPositionOfCanvasElement(platform::RectTransform& elment, platform::Camera* uiCamera) {
  platform::Camera* camera = uiCamera != nullptr ? uiCamera : Camera();
  const platform::Vector3 position = elment.position();
  if (camera == nullptr) return position;
  const platform::Vector3 screen = camera->WorldToScreenPoint(position);
  const platform::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
  // Where the ray meets the element's plane.
  const platform::Vector3 normal = elment.forward();
  const float facing = platform::Vector3::Dot(ray.direction, normal);
  if (std::abs(facing) < 1e-6f) return position;
  return ray.GetPoint(platform::Vector3::Dot(position - ray.origin, normal) / facing);
}

platform::Vector2 Helpers::WorldToCanvas(platform::ui::Canvas& canvas, const platform::Vector3& world_position,
                                       platform::Camera* camera) {
  if (camera == nullptr) camera = Camera();
  const platform::RectTransform* rect = canvas.owner().rectTransform();
  if (camera == nullptr || rect == nullptr) return {};
  const platform::Vector3 screen = camera->WorldToScreenPoint(world_position);
  const platform::Vector2 viewport{screen.x / static_cast<float>(platform::Application::ScreenWidth()),
                                 screen.y / static_cast<float>(platform::Application::ScreenHeight())};
  const platform::Vector2 size = rect->size();
  return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
}

std::string Helpers::FormatSeconds(float elapsed) {
  const auto n = static_cast<int64_t>(elapsed * 100);
  return platform::StringFormat("{0:00}:{1:00}.{2:00}", {n / 6000, (n % 6000) / 100, n % 100});
}

std::string Helpers::FormatSecondsUI(float elapsed) {
  const auto n = static_cast<int64_t>(elapsed * 100);
  return platform::StringFormat("{0:00}:{1:00}", {n / 6000, (n % 6000) / 100});
}

std::string Helpers::FormatTimeSpanToHour(std::chrono::seconds timer) {
  const int64_t s = timer.count();
  return platform::StringFormat("{0:00}:{1:00}:{2:00}", {s / 3600, (s % 3600) / 60, s % 60});
}

std::string Helpers::FormatTimeSpanToMinute(std::chrono::seconds timer) {
  const int64_t s = timer.count();
  return platform::StringFormat("{0:00}:{1:00}:{2:00}", {(s % 86400) / 3600, (s % 3600) / 60, s % 60});
}

std::string Helpers::FormatDistance(float distance) { return platform::StringFormat("{0:00.00}km", {distance}); }

bool Helpers::isOverUI() { return platform::EventSystem::IsPointerOverUI(); }

void Helpers::BringChildIntoView(platform::RectTransform& child, platform::RectTransform& contentPanel,
                                 platform::RectTransform& viewport, platform::ui::ScrollRect& scrollRect,
                                 bool immediately, float duration) {
  const platform::Vector3 target{-(viewport.localPosition().x + child.localPosition().x),
                                 contentPanel.localPosition().y, 0};
  platform::Handle<platform::ui::ScrollRect> scroll(&scrollRect);
  auto clamp = [scroll] {
    platform::ui::ScrollRect* s = scroll.get();
    if (s == nullptr) return;
    const platform::Vector2 p = s->normalizedPosition();
    s->set_normalizedPosition({std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)});
  };
  if (contentPanel.owner().effectiveActive() && !immediately) {
    platform::Tweens::Kill(contentPanel, false);
    platform::Tweens::LocalMove(contentPanel, target, duration).OnUpdate(clamp);
  } else {
    contentPanel.set_localPosition(target);
    clamp();
  }
}

}  // namespace core
