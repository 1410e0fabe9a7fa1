#include "core/util/Helpers.h"

#include <cmath>

#include "platform/input/EventSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Format.h"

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
  if (contentPanel.gameObject().activeInHierarchy() && !immediately) {
    engine::Tweens::Kill(contentPanel, false);
    engine::Tweens::LocalMove(contentPanel, target, duration).OnUpdate(clamp);
  } else {
    contentPanel.set_localPosition(target);
    clamp();
  }
}
