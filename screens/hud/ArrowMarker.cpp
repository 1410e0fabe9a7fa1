#include "screens/hud/ArrowMarker.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/ui/Canvas.h"

ENGINE_REGISTER(ArrowMarker)

void ArrowMarker::Describe(engine::content::Fields<ArrowMarker>& f) {
  f.Add("current", &ArrowMarker::current)
      .Add("cam", &ArrowMarker::cam)
      .Add("img", &ArrowMarker::img)
      .Add("meterTxt", &ArrowMarker::meterTxt)
      .Add("target", &ArrowMarker::target)
      .Add("offset", &ArrowMarker::offset)
      .Add("meter", &ArrowMarker::meter);
}

void ArrowMarker::SetUp(engine::Transform* currentTrans, engine::Transform* targetV3, engine::Camera* camera) {
  current = currentTrans;
  target = targetV3;
  cam = camera;
}

engine::Vector2 ArrowMarker::Place(engine::Vector2 p, bool behind, engine::Vector2 marker, engine::Vector2 screen) {
  const float w = 0.65f * marker.x, h = 0.65f * marker.y;
  const float W = screen.x, H = screen.y;
  if (behind) p.x = p.x < static_cast<float>(static_cast<int>(W) / 2) ? W - w : w;
  // On a screen too small for the margins the far bound wins (never a range upside down).
  return {std::min(std::max(p.x, 2 * w), W - 2 * w), std::min(std::max(p.y, 2 * h), H - 2 * h)};
}

void ArrowMarker::OnPostUpdate() {
  engine::ui::Image* image = img.get();
  engine::Transform* car = current.get();
  engine::Transform* goal = target.get();
  engine::Camera* camera = cam.get();
  if (image == nullptr || car == nullptr || goal == nullptr || camera == nullptr) return;
  engine::RectTransform* rect = owner().rectTransform();
  const engine::RectTransform* imageRect = image->owner().rectTransform();
  if (rect == nullptr || imageRect == nullptr) return;
  const engine::Vector3 aim = goal->position() + offset;
  const engine::Vector3 projected = camera->WorldToScreenPoint(aim);
  const bool behind = engine::Vector3::Dot(goal->position() - car->position(), car->forward()) < 0;
  const engine::Rect shown = engine::ui::ScreenRect(*imageRect);
  const engine::Vector2 screen(static_cast<float>(engine::Application::ScreenWidth()),
                               static_cast<float>(engine::Application::ScreenHeight()));
  const engine::Vector2 at = Place({projected.x, projected.y}, behind, {shown.width, shown.height}, screen);
  // The marker's pivot goes to that screen point.
  const engine::RectTransform* parent =
      owner().parent() != nullptr ? owner().parent()->rectTransform() : nullptr;
  if (parent == nullptr) return;
  const engine::Vector2 local = engine::ui::ScreenToLocal(*parent, at);
  rect->set_position(parent->TransformPoint({local.x, local.y, 0}));
}
